// Windows only: the editor's main window.
#include "editor/EditMain.h"

#include <filesystem>
#include <vector>

#include "editor/EditZub.h"
#include "editor/Glyphs.h"
#include "editor/NpcList.h"
#include "editor/ScriptView.h"
#include "editor/TurnZub.h"
#include "editor/WizardLines.h"
#include "ui/Application.h"
#include "ui/Files.h"
#include "ui/MessageBox.h"
#include "ui/Text.h"

namespace editor {

std::filesystem::path ExeDir;
std::string LastNpc;
TFrmMain* FrmMain = nullptr;

namespace {

constexpr ui::Color kBlueBack = ui::Rgb(0, 128, 192);
constexpr ui::Color kWizardBack = ui::Rgb(234, 241, 242);
constexpr ui::Color kBarBack = ui::Rgb(231, 228, 226);
constexpr char kScriptFilter[] = "Velmora腳本(*.zub)|*.zub";

// The banner: a light sky fading to white, with a thin rule at its foot.
ui::Picture BannerPicture() {
  constexpr int kWidth = 448;
  constexpr int kHeight = 46;
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      int t = x * 255 / (kWidth - 1);
      int r = 150 + (245 - 150) * t / 255;
      int g = 200 + (250 - 200) * t / 255;
      int b = 232 + (253 - 232) * t / 255;
      // Faint diagonal bands on the right half.
      if (x > kWidth / 2 && ((x + y) / 6) % 4 == 0) {
        r -= 10;
        g -= 6;
        b -= 2;
      }
      if (y >= kHeight - 2) r = 0, g = 128, b = 192;
      pixels[static_cast<size_t>(y) * kWidth + x] = 0xFF000000u | (static_cast<uint32_t>(r) << 16) |
                                                    (static_cast<uint32_t>(g) << 8) |
                                                    static_cast<uint32_t>(b);
    }
  }
  return ui::Picture::FromPixels(kWidth, kHeight, pixels);
}

ui::Font WithColor(ui::Font font, ui::Color color) {
  font.color = color;
  return font;
}

}  // namespace

TFrmMain::TFrmMain()
    : Panel2(this, {0, 0, 437, 46}),
      Image2(&Panel2, {0, 0, 437, 46}),
      lbltitle(&Panel2, {14, 14, 0, 0}, "自動戰斗腳本"),
      PageControl1(this, {0, 46, 437, 355}, ui::TabPosition::Bottom),
      TabSheet1(&PageControl1, "自動戰斗"),
      Panel3(&TabSheet1, {0, 304, 429, 25}),
      btnlook(&Panel3, {4, 1, 92, 23}, "高級腳本"),
      btnsave(&Panel3, {100, 1, 66, 23}, "保存"),
      btnopen(&Panel3, {170, 1, 66, 23}, "讀取"),
      SpeedButton1(&Panel3, {240, 1, 66, 23}, "清空"),
      Panel1(&TabSheet1, {0, 0, 429, 304}),
      pnlcity(&Panel1, {0, 18, 429, 88}),
      lblcity(&pnlcity, {8, 8, 0, 0}, "回城"),
      lblmaprem(&Panel1, {8, 246, 0, 0}),
      page2(&PageControl1, "瀏覽腳本"),
      Label3(&page2, {0, 0, 429, 16}, "可手動修改，但一定要注意符合原有語法格式"),
      Memo1(&page2, {0, 16, 429, 313}, ui::ScrollBars::Both),
      edtPrg(this, {0, 401, 437, 69}, ui::ScrollBars::Both) {
  FrmMain = this;

  SetCaption("Velmora腳本編輯器 1.51");
  SetFont(ui::Font{});  // 新細明體, height -12, Big5 character set
  SetColor(kBlueBack);
  SetBounds({0, 0, 445, 504});
  SetMaxWidth(448);
  SetPosition(ui::FormPosition::ScreenCenter);

  Panel2.SetAlign(ui::Align::Top);
  Image2.SetAlign(ui::Align::Client);
  Image2.SetStretch(true);
  Image2.SetPicture(BannerPicture());
  ui::Font titleFont;
  titleFont.height = -16;
  titleFont.bold = true;
  titleFont.color = ui::Rgb(0, 64, 128);
  lbltitle.SetFont(titleFont);
  lbltitle.SetTransparent(true);

  PageControl1.SetAlign(ui::Align::Top);
  PageControl1.OnChange = [this] { PageControl1Change(); };

  // The bottom bar belongs to the wizard page and hides with it.
  Panel3.SetAlign(ui::Align::Bottom);
  Panel3.SetColor(kBarBack);
  Panel3.SetBevel(ui::Bevel::Raised);
  btnlook.SetGlyph(AdvancedGlyph());
  btnsave.SetGlyph(SaveGlyph());
  btnopen.SetGlyph(OpenGlyph());
  SpeedButton1.SetGlyph(ClearGlyph());
  btnlook.OnClick = [this] { btnlookClick(); };
  btnsave.OnClick = [this] { btnsaveClick(); };
  btnopen.OnClick = [this] { btnopenClick(); };
  SpeedButton1.OnClick = [this] { SpeedButton1Click(); };

  Panel1.SetAlign(ui::Align::Client);
  Panel1.SetColor(kWizardBack);
  pnlcity.SetColor(kWizardBack);

  Label3.SetAlign(ui::Align::Top);
  Memo1.SetAlign(ui::Align::Client);
  Memo1.SetColor(kBlueBack);
  Memo1.SetFont(WithColor(ui::Font{}, ui::kWhite));
  Memo1.OnExit = [this] { Memo1Exit(); };

  edtPrg.SetAlign(ui::Align::Client);
  edtPrg.SetColor(ui::Rgb(234, 241, 242));

  for (ui::FileDialog* dialog :
       {static_cast<ui::FileDialog*>(&SaveDialog1), static_cast<ui::FileDialog*>(&OpenDialog1)}) {
    dialog->SetDefaultExt("zub");
    dialog->SetFilter(kScriptFilter);
  }

  CreateWizardPage();
  PageControl1.SetActivePage(&TabSheet1);
  OnClose = [this](ui::CloseAction& action) { FormClose(action); };
  OnCreate = [this] { FormCreate(); };
  FireCreate();
}

TFrmMain::~TFrmMain() {
  if (FrmMain == this) FrmMain = nullptr;
}

void TFrmMain::FormCreate() {
  ExeDir = ui::ProgramFolder();
  ScriptDir = ExeDir / "Script";
  SetNpcsIniPath(NpcsIniPathFor(ExeDir));
  if (!LoadNpcTable(NpcsIniPath())) {
    ui::MsgBox("找不到相關npcs.ini", "异常", ui::MsgIcon::Error);
  }
  if (!ui::DirectoryExists(ScriptDir)) ui::CreateDir(ScriptDir);  // a failure is not reported
  SaveDialog1.SetInitialDir(ScriptDir);
  OpenDialog1.SetInitialDir(ScriptDir);
}

bool TFrmMain::ValidateScript() {
  for (const std::string& line : edtPrg.Lines()) {
    TScriptClause clause;
    if (!ParseScriptLine(line, clause)) {
      ui::MsgBox(GetParseError() + "\r" + line, "語句錯誤", ui::MsgIcon::Warning);
      return false;
    }
  }
  return true;
}

bool TFrmMain::ScriptModified() const {
  if (edtPrg.Lines() != cleanLines_) return true;
  // Edits on the browse page reach the script memo only when it loses the
  // focus, which a close by the keyboard need not make it do.
  return PageControl1.ActivePage() == &page2 && Memo1.Lines() != cleanLines_;
}

bool TFrmMain::MayDiscardChanges() {
  return !ScriptModified() || ConfirmDiscardChanges();
}

void TFrmMain::FormClose(ui::CloseAction& action) {
  if (!MayDiscardChanges()) action = ui::CloseAction::None;
}

void TFrmMain::btnsaveClick() {
  if (edtPrg.LineCount() == 0) return;
  if (!ValidateScript()) return;
  // The blink: the button goes away for one pass of the message loop.
  btnsave.Hide();
  ui::App().ProcessMessages();
  btnsave.Show();
  SaveName = ProposedSaveName(lblmaprem.Caption());
  SaveDialog1.SetFileName(base::Big5Path(SaveName));
  if (!SaveDialog1.Execute()) return;
  ui::WriteFileBytes(SaveDialog1.FileName(), edtPrg.Text());
  cleanLines_ = edtPrg.Lines();
}

void TFrmMain::btnopenClick() {
  if (!MayDiscardChanges()) return;
  if (!OpenDialog1.Execute()) return;
  // Read whole before the memo is touched: a file that cannot be read
  // leaves the script as it was.
  std::string content = ui::ReadFileBytes(OpenDialog1.FileName());
  edtPrg.SetText(ui::AdjustLineBreaks(content));
  cleanLines_ = edtPrg.Lines();
}

void TFrmMain::SpeedButton1Click() {
  LastNpc.clear();
  edtPrg.Clear();
  SetCityStepEnabled(true);
}

void TFrmMain::PageControl1Change() {
  if (PageControl1.ActivePage() == &page2) Memo1.SetText(edtPrg.Text());
}

void TFrmMain::Memo1Exit() {
  edtPrg.SetText(Memo1.Text());
}

void TFrmMain::btnlookClick() {
  OpenAdvancedEditor();
}

void TFrmMain::OpenAdvancedEditor() {
  // Freed on every way out; a failure before the hand-back leaves the
  // script as it was.
  ui::FormPtr<TFrmEditZub> editor = ui::NewForm<TFrmEditZub>();
  const std::vector<std::string> handedOver = edtPrg.Lines();
  editor->ScriptBuffer = handedOver;
  editor->LoadScriptLines(editor->ScriptBuffer);
  editor->ShowModal();
  // What the editor shows, not its line list: work typed or inserted after
  // its last check, save or tool is not lost. A script the editor left as it
  // came keeps its trigger lines where the user put them.
  edtPrg.SetText(
      ScriptFileText(HandBackLines(handedOver, editor->memotg.Lines(), editor->ScrMemo1.Lines())));
  // A script the editor saved or opened, and left so, is in a file already.
  if (editor->ScriptInFile()) cleanLines_ = edtPrg.Lines();
}

void TFrmMain::SetCityStepEnabled(bool enabled) {
  lblcity.SetEnabled(enabled);
  pnlcity.SetEnabled(enabled);
}

}  // namespace editor
