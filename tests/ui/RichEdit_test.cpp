// Windows only: the rich edit wrapper on a real (hidden) form: lines as the
// editor counts them, coloured runs from one stream, positions in the
// control's units, colours of a selection.
#include "ui/RichEdit.h"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it builds on.
#include <richedit.h>

#include <string>
#include <vector>

#include "ui/Form.h"

namespace {

constexpr ui::Color kRed = ui::Rgb(255, 0, 0);
constexpr ui::Color kGreen = ui::Rgb(0, 128, 0);

class RichEditTest : public ::testing::Test {
 protected:
  void SetUp() override { form.SetClientSize(400, 300); }
  ui::Form form;
  ui::RichEdit edit{&form, {0, 0, 400, 300}};
};

TEST_F(RichEditTest, AFinalLineBreakOpensNoFurtherLine) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\r\n\r\n", {"a", ""}},
      {"\r\n", {""}},
      {"自動戰斗\r\n那么飛\r\n", {"自動戰斗", "那么飛"}},
  };
  for (const Case& c : cases) {
    edit.SetText(c.text);
    EXPECT_EQ(edit.Lines(), c.lines) << "text [" << c.text << "]";
    EXPECT_EQ(edit.LineCount(), static_cast<int>(c.lines.size())) << "text [" << c.text << "]";
    EXPECT_EQ(edit.Text(), c.text) << "text [" << c.text << "]";
    for (size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(edit.Line(static_cast<int>(i)), c.lines[i]) << "text [" << c.text << "]";
    }
  }
}

TEST_F(RichEditTest, LinesAreAddedReplacedAndDeletedInPlace) {
  edit.AddLine("10   自動戰斗");
  edit.AddLine("20   飛");
  EXPECT_EQ(edit.Text(), "10   自動戰斗\r\n20   飛\r\n");
  edit.SetText("a\r\nb");  // an unfinished last line: the next one starts anew
  edit.AddLine("c");
  EXPECT_EQ(edit.Lines(), (std::vector<std::string>{"a", "b", "c"}));
  edit.ReplaceLine(1, "那么飛");
  EXPECT_EQ(edit.Lines(), (std::vector<std::string>{"a", "那么飛", "c"}));
  edit.DeleteLine(2);
  EXPECT_EQ(edit.Text(), "a\r\n那么飛\r\n");
  edit.DeleteLine(0);
  EXPECT_EQ(edit.Text(), "那么飛\r\n");
}

TEST_F(RichEditTest, RunsStreamInWithTheirColoursAndKeepTheFinalBreak) {
  edit.SetRuns({{"10   ", kRed},
                {"自動戰斗{a}\\\r\n", kGreen},
                {"     ", kRed},
                {"* 注釋\r\n", ui::kBlack}});
  EXPECT_EQ(edit.Lines(), (std::vector<std::string>{"10   自動戰斗{a}\\", "     * 注釋"}));
  EXPECT_EQ(edit.Text(), "10   自動戰斗{a}\\\r\n     * 注釋\r\n");
  EXPECT_EQ(edit.ColorsAt(0).text, ui::ToColorRef(kRed));
  EXPECT_EQ(edit.ColorsAt(5).text, ui::ToColorRef(kGreen));  // the first Chinese character
  EXPECT_EQ(edit.ColorsAt(edit.LineStart(1) + 5).text, ui::ToColorRef(ui::kBlack));
  // The run appended afterwards follows the final break on a line of its own.
  edit.AppendRun("20   ", kRed);
  edit.AppendRun("飛\r\n", kGreen);
  EXPECT_EQ(edit.LineCount(), 3);
  EXPECT_EQ(edit.Line(2), "20   飛");
  EXPECT_EQ(edit.ColorsAt(edit.LineStart(2) + 5).text, ui::ToColorRef(kGreen));
}

TEST_F(RichEditTest, PositionsCountABreakAndADoubleByteCharacterAsOne) {
  edit.SetText("自動戰斗\r\nab\r\n飛飛飛\r\n");
  EXPECT_EQ(edit.LineStart(0), 0);
  EXPECT_EQ(edit.LineStart(1), 5);
  EXPECT_EQ(edit.LineStart(2), 8);
  EXPECT_EQ(edit.LineLength(2), 3);
  edit.SetSelection(edit.LineStart(1), edit.LineLength(1));
  edit.SetSelectionColors(ui::kWhite, ui::Rgb(255, 0, 0));
  EXPECT_EQ(edit.ColorsAt(5).text, ui::ToColorRef(ui::kWhite));
  EXPECT_EQ(edit.ColorsAt(6).back, ui::ToColorRef(ui::Rgb(255, 0, 0)));
  EXPECT_EQ(edit.ColorsAt(4).back, ui::RichEdit::kAutoBack);  // the line before stays as it was
  EXPECT_EQ(edit.ColorsAt(8).back, ui::RichEdit::kAutoBack);  // and the line after
  EXPECT_EQ(edit.SelStart(), 5);
  EXPECT_EQ(edit.SelLength(), 2);
}

TEST_F(RichEditTest, ThousandsOfLinesLoadWhole) {
  std::vector<ui::RichEdit::Run> runs;
  for (int i = 1; i <= 3000; ++i) {
    runs.push_back({std::to_string(i * 10) + " ", kRed});
    runs.push_back({"自動戰斗\r\n", kGreen});
  }
  edit.SetRuns(runs);
  ASSERT_EQ(edit.LineCount(), 3000);
  EXPECT_EQ(edit.Line(2999), "30000 自動戰斗");
  edit.SetText(edit.Text());  // a refill after a big one stays correct
  EXPECT_EQ(edit.LineCount(), 3000);
}

TEST_F(RichEditTest, ARefillKeepsPlaceFocusAndEvents) {
  form.Show();
  edit.SetText("a\r\nb\r\n");
  edit.SetFocus();
  int keys = 0;
  edit.OnKeyDown = [&](WORD& key, ui::ShiftState) { keys += key == 'X'; };
  // A control holding text is refilled through a new window.
  edit.SetRuns({{"10   ", kRed}, {"飛\r\n", kGreen}});
  EXPECT_TRUE(IsWindow(edit.Handle()));
  EXPECT_EQ(GetParent(edit.Handle()), form.Handle());
  EXPECT_TRUE(edit.Focused());
  RECT r{};
  GetWindowRect(edit.Handle(), &r);
  EXPECT_EQ(r.right - r.left, 400);
  EXPECT_EQ(ui::Control::FromHandle(edit.Handle()), &edit);
  SendMessageW(edit.Handle(), WM_KEYDOWN, 'X', 1);
  EXPECT_EQ(keys, 1);
  EXPECT_EQ(edit.Lines(), (std::vector<std::string>{"10   飛"}));
  form.Hide();
}

// Scrolling the caret into view moves by whole rows: the caret's line is
// whole and so is the row at the top, wherever the caret comes from. The
// caret after the final line break stands on no line of the text: the last
// line is the one brought into view.
TEST_F(RichEditTest, TheCaretIsScrolledIntoViewByWholeRows) {
  std::vector<ui::RichEdit::Run> runs;
  for (int i = 1; i <= 300; ++i) runs.push_back({std::to_string(i * 10) + " 自動戰斗\r\n", kGreen});
  edit.SetRuns(runs);
  form.Show();
  auto top = [&](int position) {
    POINTL at{};
    SendMessageW(edit.Handle(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), position);
    return static_cast<int>(at.y);
  };
  RECT area{};
  SendMessageW(edit.Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  const int rowHeight = top(edit.LineStart(1)) - top(edit.LineStart(0));
  ASSERT_GT(rowHeight, 0);
  const int end = edit.LineStart(299) + edit.LineLength(299) + 1;
  struct Case {
    const char* name;
    int caret;  // a position
    int line;   // the line that must show whole
  };
  const Case cases[] = {
      {"far down", edit.LineStart(250), 250},
      {"up, above the view", edit.LineStart(100), 100},
      {"down a little", edit.LineStart(125), 125},
      {"the last line", edit.LineStart(299), 299},
      {"back to the top", 3, 0},
      {"after the final line break", end, 299},
      {"inside the view", edit.LineStart(290), 290},
  };
  for (const Case& c : cases) {
    edit.SetSelection(c.caret, 0);
    edit.ScrollCaret();
    int first = edit.FirstVisibleLine();
    EXPECT_EQ(top(edit.LineStart(first)), area.top) << c.name << ": the top row is cut";
    int lineTop = top(edit.LineStart(c.line));
    EXPECT_GE(lineTop, area.top) << c.name;
    EXPECT_LE(lineTop + rowHeight, area.bottom) << c.name;
  }
  form.Hide();
}

}  // namespace
