// Windows only: forms: modal runs played by the responder with the form's
// own result, the creation handler run by itself, the main form as owner,
// frames, staying on top, centring over the owner, pictures from files.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "ui/Application.h"
#include "ui/Files.h"
#include "ui/Form.h"
#include "ui/Picture.h"
#include "ui/RecordingResponder.h"
#include "ui/SpeedButton.h"
#include "ui/Text.h"

namespace {

// A dialog with two buttons, as the editor's dialogs have them.
class AskForm : public ui::Form {
 public:
  AskForm() {
    SetCaption("確定嗎");
    ok.OnClick = [this] { SetModalResult(ui::mrOk); };
    cancel.OnClick = [this] { Close(); };
    OnShow = [this] { events.push_back(InModalRun() ? "show modal" : "show"); };
    OnClose = [this](ui::CloseAction&) { events.push_back("close"); };
  }
  ui::SpeedButton ok{this, {10, 10, 60, 23}, "确定"};
  ui::SpeedButton cancel{this, {80, 10, 60, 23}, "取消"};
  std::vector<std::string> events;
};

class OtherForm : public ui::Form {};

TEST(ModalRun, TheResponderPlaysThePersonAndTheResultIsTheFormsOwn) {
  ui::RecordingResponder person;
  auto ask = ui::NewForm<AskForm>();
  OtherForm other;

  // A handler that closes the form ends the run with mrCancel, as the close box does.
  person.Answer<AskForm>([](AskForm& form) {
    form.events.push_back(form.InModalRun() ? "played in the run" : "played outside");
    form.cancel.Click();
  });
  EXPECT_EQ(ask->ShowModal(), ui::mrCancel);
  EXPECT_EQ(ask->events, (std::vector<std::string>{"show modal", "played in the run", "close"}));
  EXPECT_FALSE(ask->InModalRun());

  // A newer answer for the class goes first; a button that sets the result ends the run with it.
  person.Answer<AskForm>([](AskForm& form) { form.ok.Click(); });
  EXPECT_EQ(ask->ShowModal(), ui::mrOk);
  EXPECT_EQ(ask->ModalResult(), ui::mrOk);

  // Whatever the untyped play returns, the form's result counts; none is mrCancel.
  person.onModal = [](ui::Form&) { return ui::mrYes; };
  EXPECT_EQ(other.ShowModal(), ui::mrCancel);
  person.onModal = [](ui::Form& form) { form.SetModalResult(ui::mrNo); };
  EXPECT_EQ(other.ShowModal(), ui::mrNo);
  EXPECT_EQ(person.modalCaptions.size(), 4u);
  EXPECT_FALSE(ask->Visible());
}

class CreatedLater : public ui::Form {
 public:
  CreatedLater() {
    OnCreate = [this] { seenLast = last; };
  }
  std::string last = "set in the constructor";
  std::string seenLast;
  int created = 0;
};

TEST(FormCreate, TheCreationHandlerRunsByItselfOnceTheFormIsWhole) {
  auto made = ui::NewForm<CreatedLater>();
  EXPECT_EQ(made->seenLast, "set in the constructor");
  made->seenLast.clear();
  made->FireCreate();
  EXPECT_EQ(made->seenLast, "") << "once only";

  // A form made without a factory gets it at its first modal run (or show).
  ui::RecordingResponder person;
  CreatedLater direct;
  EXPECT_EQ(direct.seenLast, "");
  direct.ShowModal();
  EXPECT_EQ(direct.seenLast, "set in the constructor");
}

LONG_PTR Style(const ui::Form& form) {
  return GetWindowLongPtrW(form.Handle(), GWL_STYLE);
}

TEST(FormFrame, BorderlessStayOnTopAndResizableWithoutMinimiseOrMaximise) {
  ui::Form form;
  EXPECT_TRUE(Style(form) & WS_THICKFRAME);
  EXPECT_TRUE(Style(form) & WS_MAXIMIZEBOX);

  form.SetBorderStyle(ui::BorderStyle::None);
  form.SetClientSize(305, 167);
  EXPECT_TRUE(Style(form) & WS_POPUP);
  EXPECT_FALSE(Style(form) & (WS_CAPTION | WS_THICKFRAME));
  EXPECT_EQ(form.Width(), 305);
  EXPECT_EQ(form.ClientHeight(), 167);

  form.SetStayOnTop(true);
  EXPECT_TRUE(GetWindowLongPtrW(form.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  form.SetStayOnTop(false);
  EXPECT_FALSE(GetWindowLongPtrW(form.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);

  form.SetBorderStyle(ui::BorderStyle::Sizeable);
  form.SetBorderIcons(false, false);
  EXPECT_TRUE(Style(form) & (WS_CAPTION | WS_THICKFRAME));
  EXPECT_FALSE(Style(form) & (WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  EXPECT_TRUE(Style(form) & WS_SYSMENU) << "the close box stays";

  form.SetBorderIcons(true, true);
  form.SetResizable(false);
  EXPECT_FALSE(Style(form) & (WS_THICKFRAME | WS_MAXIMIZEBOX));
  EXPECT_TRUE(Style(form) & WS_MINIMIZEBOX);
}

TEST(FormPlace, CentredOverItsOwnerAtEveryShowAndKeptOnTheScreen) {
  ui::RecordingResponder person;
  ui::Form owner;
  owner.SetBounds({100, 100, 400, 300});
  ui::Form dialog;
  dialog.SetBounds({0, 0, 200, 100});
  dialog.SetOwnerForm(&owner);
  dialog.SetPosition(ui::FormPosition::OwnerFormCenter);
  dialog.ShowModal();
  EXPECT_EQ(dialog.Bounds(), (ui::Rect{200, 200, 200, 100}));

  // The person moved the dialog and the owner; the next run centres again.
  dialog.SetBounds({0, 0, 200, 100});
  owner.SetBounds({300, 50, 500, 200});
  dialog.ShowModal();
  EXPECT_EQ(dialog.Bounds(), (ui::Rect{450, 100, 200, 100}));

  // Near the screen's corner it stays whole on the screen.
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  owner.SetBounds({work.right - 150, work.bottom - 100, 300, 200});
  dialog.ShowModal();
  EXPECT_EQ(dialog.Bounds(), (ui::Rect{work.right - 200, work.bottom - 100, 200, 100}));
}

TEST(FormOwner, FormsAreOwnedByTheMainFormUnlessMadeOtherwise) {
  // The one test that makes a main form: it lives, hidden, to the end of the program.
  ui::Form& main = ui::App().CreateForm<ui::Form>();
  ASSERT_EQ(ui::App().MainForm(), &main);
  EXPECT_EQ(GetWindow(main.Handle(), GW_OWNER), nullptr);

  ui::Form popup;
  EXPECT_EQ(popup.OwnerForm(), &main);
  EXPECT_EQ(GetWindow(popup.Handle(), GW_OWNER), main.Handle());
  popup.SetOwnerForm(nullptr);
  EXPECT_EQ(GetWindow(popup.Handle(), GW_OWNER), nullptr);

  // A form that goes sets the forms it owns free, windows intact.
  auto owner = ui::NewForm<ui::Form>();
  ui::Form owned;
  owned.SetOwnerForm(owner.get());
  EXPECT_EQ(GetWindow(owned.Handle(), GW_OWNER), owner->Handle());
  owner.reset();
  EXPECT_EQ(owned.OwnerForm(), nullptr);
  EXPECT_TRUE(IsWindow(owned.Handle()));
}

// A bitmap file of 2 x 2 pixels, 24 bits, rows from the bottom padded to 4 bytes.
std::string TwoByTwoBitmap() {
  const uint8_t rows[] = {
      0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,  // bottom row: red, green (BGR)
      0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0,  // top row: blue, white
  };
  auto le32 = [](std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto le16 = [](std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
  };
  std::string file = "BM";
  le32(file, 14 + 40 + sizeof rows);
  le32(file, 0);
  le32(file, 14 + 40);
  le32(file, 40);
  le32(file, 2);
  le32(file, 2);
  le16(file, 1);
  le16(file, 24);
  for (uint32_t v : {0u, static_cast<uint32_t>(sizeof rows), 2835u, 2835u, 0u, 0u}) le32(file, v);
  file.append(reinterpret_cast<const char*>(rows), sizeof rows);
  return file;
}

// The colour drawn at a point when the picture is drawn on white.
COLORREF DrawnAt(const ui::Picture& picture, int x, int y) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, 4, 4);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, canvas);
  RECT all{0, 0, 4, 4};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  picture.Draw(dc, 0, 0);
  COLORREF colour = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteDC(dc);
  return colour;
}

TEST(PictureFile, ABitmapLoadsAndWhatIsNoPictureGivesThePlatformsError) {
  const std::filesystem::path dir = ui::ProgramFolder();
  const std::filesystem::path bitmap = dir / base::Big5Path("圖片.bmp");
  const std::filesystem::path text = dir / "not a picture.bmp";
  const std::filesystem::path cut = dir / "cut.bmp";
  ui::WriteFileBytes(bitmap, TwoByTwoBitmap());
  ui::WriteFileBytes(text, "1 mapa 10 20\r\n");
  ui::WriteFileBytes(cut, TwoByTwoBitmap().substr(0, 20));

  ui::Picture picture = ui::Picture::FromFile(bitmap);
  EXPECT_EQ(picture.Width(), 2);
  EXPECT_EQ(picture.Height(), 2);
  EXPECT_EQ(DrawnAt(picture, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(DrawnAt(picture, 1, 0), RGB(255, 255, 255));
  EXPECT_EQ(DrawnAt(picture, 0, 1), RGB(255, 0, 0));
  EXPECT_EQ(DrawnAt(picture, 1, 1), RGB(0, 255, 0));

  for (const std::filesystem::path& bad : {text, cut}) {
    try {
      ui::Picture::FromFile(bad);
      ADD_FAILURE() << bad << " loaded";
    } catch (const ui::EInvalidGraphic& e) {
      EXPECT_STREQ(e.what(), "Bitmap image is not valid") << bad;
    }
  }

  // Missing, or held open by someone else: the file cannot be opened.
  HANDLE held = CreateFileW(bitmap.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  for (const std::filesystem::path& closed : {bitmap, dir / "missing.bmp"}) {
    try {
      ui::Picture::FromFile(closed);
      ADD_FAILURE() << closed << " loaded";
    } catch (const base::EFOpenError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file " + base::PathText(closed));
    }
  }
  CloseHandle(held);
  for (const std::filesystem::path& name : {bitmap, text, cut}) DeleteFileW(name.c_str());
}

}  // namespace
