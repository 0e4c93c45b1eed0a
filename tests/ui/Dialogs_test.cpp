// Windows only: the save dialog's question before it replaces a file, and
// messages that name a file whose path holds characters Big5 lacks (a folder
// named "試用-Café-下载"), both as the responder is told and as a real
// message box shows them.
#include <gtest/gtest.h>
#include <windows.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "tests/common/ScratchFolder.h"
#include "ui/Application.h"
#include "ui/FileDialog.h"
#include "ui/Files.h"
#include "ui/RecordingResponder.h"
#include "ui/Text.h"

namespace {

namespace fs = std::filesystem;

const wchar_t kFolderName[] = L"試用-Café-下载";

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeScratchFolder("dialogs") / kFolderName;
    fs::create_directories(dir_);
  }
  void TearDown() override { RemoveScratchFolder(dir_.parent_path()); }

  fs::path dir_;
};

struct SaveCase {
  const char* what;
  // The answers of the dialog (a name in the folder, or nothing for Cancel)
  // and of the questions, in order.
  std::vector<std::optional<std::wstring>> typed;
  std::deque<int> answers;
  bool confirmed;
  std::wstring chosen;  // when confirmed
  size_t dialogs;
  size_t questions;
};

TEST_F(Dialogs, SavingOverAnExistingFileAsksFirstAndNoShowsTheDialogAgain) {
  ui::WriteFileBytes(dir_ / L"舊.zub", "old");
  ui::WriteFileBytes(dir_ / L"é.zub", "old");
  const SaveCase cases[] = {
      {"a new name", {L"新"}, {}, true, L"新.zub", 1, 0},
      {"an existing name, Yes", {L"舊"}, {ui::mrYes}, true, L"舊.zub", 1, 1},
      {"No, then a new name", {L"舊", L"新"}, {ui::mrNo}, true, L"新.zub", 2, 1},
      {"No, then Cancel", {L"舊", std::nullopt}, {ui::mrNo}, false, L"", 2, 1},
      {"No, then the same name and Yes",
       {L"舊", L"舊"},
       {ui::mrNo, ui::mrYes},
       true,
       L"舊.zub",
       2,
       2},
      {"a name Big5 lacks, Yes", {L"é"}, {ui::mrYes}, true, L"é.zub", 1, 1},
      {"Cancel at once", {std::nullopt}, {}, false, L"", 1, 0},
  };
  for (const SaveCase& c : cases) {
    ui::RecordingResponder person;
    for (const auto& typed : c.typed) {
      person.fileDialogAnswers.push_back(typed ? std::optional<fs::path>(*typed) : std::nullopt);
    }
    person.messageBoxAnswers = c.answers;
    ui::SaveDialog dialog;
    dialog.SetDefaultExt("zub");
    dialog.SetInitialDir(dir_);
    dialog.SetFileName(L"提議.zub");
    ASSERT_EQ(dialog.Execute(), c.confirmed) << c.what;
    EXPECT_EQ(dialog.FileName(), c.confirmed ? dir_ / c.chosen : fs::path(L"提議.zub")) << c.what;
    ASSERT_EQ(person.fileDialogs.size(), c.dialogs) << c.what;
    ASSERT_EQ(person.messageBoxes.size(), c.questions) << c.what;
    for (const ui::MessageBoxCall& question : person.messageBoxes) {
      EXPECT_EQ(question.caption, "注意") << c.what;
      EXPECT_EQ(question.buttons, ui::MsgButtons::YesNo) << c.what;
      EXPECT_EQ(question.icon, ui::MsgIcon::Warning) << c.what;
    }
    if (c.questions > 0) {
      const fs::path asked = dir_ / c.typed[0].value();
      const std::wstring name = asked.filename().native() + L".zub";
      EXPECT_EQ(person.messageBoxes[0].screenText, L"「" + name + L"」已存在。\n要取代它嗎？")
          << c.what;
      EXPECT_EQ(person.messageBoxes[0].text,
                "「" + base::PathText(name) + "」已存在。\n要取代它嗎？")
          << c.what;
    }
    // After a No the dialog opens again on the name in question, in its folder.
    if (c.dialogs > 1 && c.questions > 0) {
      EXPECT_EQ(person.fileDialogs[1].initialDir, dir_) << c.what;
      EXPECT_EQ(person.fileDialogs[1].fileName, fs::path(c.typed[0].value() + L".zub")) << c.what;
    }
  }
  EXPECT_EQ(ui::ReadFileBytes(dir_ / L"舊.zub"), "old");
}

// Opening an existing file is what the open dialog is for.
TEST_F(Dialogs, TheOpenDialogAsksNothing) {
  ui::WriteFileBytes(dir_ / L"舊.zub", "old");
  ui::RecordingResponder person;
  person.fileDialogAnswers = {fs::path(L"舊")};
  ui::OpenDialog dialog;
  dialog.SetDefaultExt("zub");
  dialog.SetInitialDir(dir_);
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), dir_ / L"舊.zub");
  EXPECT_TRUE(person.messageBoxes.empty());
}

// A file error reaches the default error box with the path as the system
// names it; its Big5 message (with "?" for what Big5 lacks) stays for the rest.
TEST_F(Dialogs, TheErrorBoxShowsAFileErrorsPathAsTheSystemNamesIt) {
  const fs::path missing = dir_ / L"無" / L"a.zub";
  const fs::path blocked = dir_ / L"下载.zub";
  ui::WriteFileBytes(blocked, "old");
  SetFileAttributesW(blocked.c_str(), FILE_ATTRIBUTE_READONLY);
  struct Case {
    const char* what;
    std::function<void()> fail;
    std::wstring shown;
  } cases[] = {
      {"create in a missing folder", [&] { ui::WriteFileBytes(missing, "x"); },
       L"Cannot create file " + missing.native()},
      {"create over a read-only file", [&] { ui::WriteFileBytes(blocked, "x"); },
       L"Cannot create file " + blocked.native()},
      {"open a missing file", [&] { ui::ReadFileBytes(missing); },
       L"Cannot open file " + missing.native()},
  };
  for (const Case& c : cases) {
    ui::RecordingResponder person;
    ui::CallHandler(c.fail);
    ASSERT_EQ(person.messageBoxes.size(), 1u) << c.what;
    const ui::MessageBoxCall& box = person.messageBoxes[0];
    EXPECT_EQ(box.screenText, c.shown) << c.what;
    EXPECT_EQ(box.text, ui::Narrow(c.shown)) << c.what;
    EXPECT_NE(box.text.find("Caf?-"), std::string::npos) << c.what;
    EXPECT_EQ(box.icon, ui::MsgIcon::Error) << c.what;
  }
  SetFileAttributesW(blocked.c_str(), FILE_ATTRIBUTE_NORMAL);

  // Any other error shows its message as it stands.
  ui::RecordingResponder person;
  ui::CallHandler([] { throw base::Error("語句錯誤"); });
  ASSERT_EQ(person.messageBoxes.size(), 1u);
  EXPECT_EQ(person.messageBoxes[0].text, "語句錯誤");
  EXPECT_TRUE(person.messageBoxes[0].screenText.empty());
}

// What a real message box shows: its texts read back from its window while it
// is open, then closed with its OK button.
std::vector<std::wstring> shownTexts;

BOOL CALLBACK CollectText(HWND child, LPARAM) {
  std::wstring text = ui::WindowTextWide(child);
  if (!text.empty()) shownTexts.push_back(text);
  return TRUE;
}

BOOL CALLBACK ReadAndCloseBox(HWND window, LPARAM) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (std::wstring(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
  EnumChildWindows(window, CollectText, 0);
  PostMessageW(window, WM_COMMAND, IDOK, 0);
  return FALSE;
}

void CALLBACK WatchForBox(HWND, UINT, UINT_PTR timer, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), ReadAndCloseBox, 0);
  if (!shownTexts.empty()) KillTimer(nullptr, timer);
}

TEST_F(Dialogs, ARealErrorBoxShowsThePathAsTheSystemNamesIt) {
  const fs::path missing = dir_ / L"無" / L"a.zub";
  shownTexts.clear();
  UINT_PTR timer = SetTimer(nullptr, 0, 100, WatchForBox);
  ui::CallHandler(std::function<void()>([&] { ui::WriteFileBytes(missing, "x"); }));
  KillTimer(nullptr, timer);
  const std::wstring expected = L"Cannot create file " + missing.native();
  bool found = false;
  for (const std::wstring& text : shownTexts) found = found || text == expected;
  EXPECT_TRUE(found) << "texts shown: " << shownTexts.size() << ", the first "
                     << (shownTexts.empty() ? "" : ui::Narrow(shownTexts[0]));
}

}  // namespace
