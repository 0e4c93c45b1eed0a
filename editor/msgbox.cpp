// Windows only: the notice popup.
#include "editor/msgbox.h"

#include <memory>

#include "editor/FormText.h"
#include "ui/ResourcePicture.h"

namespace editor {

TFrmMsg* FrmMsg = nullptr;

namespace {
constexpr ui::Color kSkyBlue = ui::Rgb(166, 202, 240);
}  // namespace

TFrmMsg::TFrmMsg()
    : Shape1(this, {0, 0, 305, 167}),
      Image1(this, {8, 24, 285, 138}),
      Label1(this, {48, 38, 233, 115}),
      btnok(this, {208, 126, 57, 22}),
      Label2(this, {2, 2, 302, 15}),
      SpeedButton1(this, {286, 0, 17, 16}, "X") {
  if (!FrmMsg) FrmMsg = this;
  SetFont(ui::Font{});  // 新細明體, height -12, Big5 character set
  // No border and no caption: the person can neither move nor resize it;
  // it stays above every other window.
  SetBorderStyle(ui::BorderStyle::None);
  SetStayOnTop(true);
  // Left open after one use of the advanced editor, its buttons still close
  // it while the next one runs modally.
  SetUsableInModalRuns(true);
  // The person goes on typing in the advanced editor while it is up.
  SetTakesFocus(false);
  SetClientSize(305, 167);
  SetPosition(ui::FormPosition::ScreenCenter);

  Shape1.SetPen(kSkyBlue, 2);
  Shape1.SetFill(std::nullopt);
  Image1.SetPicture(ui::LoadResourcePicture(L"MSGBACK"));
  // Fixed sizes: the bounds as laid out, whatever the text.
  Label1.SetAutoSize(false);
  Label1.SetBounds({48, 38, 233, 115});
  Label1.SetTransparent(true);
  Label1.SetWordWrap(true);
  btnok.OnClick = [this] { btnokClick(); };
  Label2.SetAutoSize(false);
  Label2.SetBounds({2, 2, 302, 15});
  Label2.SetColor(kSkyBlue);
  ui::Font title;
  title.color = ui::SystemColor(COLOR_ACTIVECAPTION);
  Label2.SetFont(title);
  SpeedButton1.OnClick = [this] { SpeedButton1Click(); };

  OnCreate = [this] { FormCreate(); };
}

TFrmMsg::~TFrmMsg() {
  if (FrmMsg == this) FrmMsg = nullptr;
}

void TFrmMsg::FormCreate() {
  Label2.SetCaption(std::string(UiTexts[0]));
  btnok.SetCaption(std::string(UiTexts[1]));
}

void TFrmMsg::btnokClick() {
  Close();
}

void TFrmMsg::SpeedButton1Click() {
  Close();
}

void TFrmMsg::BringToFront() {
  Show();
  // Shown already: only to the front again.
  SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

TFrmMsg& NoticePopup() {
  // Created on demand when start-up made none (a test); kept to the end.
  static ui::FormPtr<TFrmMsg> own;
  if (!FrmMsg) {
    own = ui::NewForm<TFrmMsg>();
    FrmMsg = own.get();
  }
  return *FrmMsg;
}

}  // namespace editor
