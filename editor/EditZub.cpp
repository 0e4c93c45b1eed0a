// Windows only: the advanced editor's window: its layout, creation and
// destruction.
#include "editor/EditZub.h"

#include <utility>
#include <vector>

#include "editor/Glyphs.h"
#include "editor/ScriptView.h"
#include "ui/Files.h"
#include "ui/Hints.h"
#include "ui/Picture.h"

namespace editor {

// FormCreate shows this in lbltgt, the word-wrapped label above memotg, sized to two lines of
// text.
const std::string TriggerHelpText =
    "触發器用來根据指定的條件激活腳本。一旦條件滿足，就啟動腳本并按你指定的起始行開始執行。每個腳本"
    "可"
    "以有多個触發器。可以在左側[條件]列表中點擊右鍵生成触發器。 ";
// Each FormCreate sets this to setting\default\scrhelp.txt under the program folder, or clears it
// when that file does not exist, so an empty path means there is no help file.
std::filesystem::path HelpFileName;
// The constructor sets this, and the destructor clears it only while it still points at that
// window.
TFrmEditZub* FrmEditZub = nullptr;

namespace {

constexpr char kScriptFilter[] = "Velmora腳本(*.zub)|*.zub";
constexpr ui::Color kSilver = ui::Rgb(192, 192, 192);

// Shown in Memo1 under the command grids; ScriptFileText joins these rows, blank ones included,
// into the memo's text.
const std::vector<std::string> kOpeningHelp = {
    "操作指要：",
    "",
    "第1步 雙擊左邊表格中命令行,就會",
    "形成一行空語句自動填加到腳本。",
    "",
    "第2步 然后在[快速指定參數]選擇地",
    "圖名,NPC名或物品名或直接修改正文",
    "",
    "ok,就這樣，依次類推。",
    "",
    "",
    "高級操作：",
    "1.以 * 開頭的語句是注釋，不能用",
    "于執行。",
    "2.最好先用Velm主程序上的自動錄制",
    "功能生成主要語句。然后在此處适當",
    "修改。參見 script目錄下的《精煉",
    "示例》",
    "3.怎樣插入一行語句？目前尚不能自",
    "動插入。你需要先用上面的辦法在最",
    "后生成一行語句，然后手動將它剪切",
    "插入。注意修改行號。",
};

// Help for the condition page, shown in the read-only Memo2 beside the three state check boxes.
const std::vector<std::string> kConditionHelp = {
    "腳本執行過程中可以根据血量、負重、物品數量",
    "情況有條件的執行。操作方法：",
    "",
    "在左側[條件]指令列表中雙擊選擇一個\"如果..\".",
    "此后的各腳本語句將以該條件為前提執行",
    "(都是以\"那么.\"開頭)",
    "",
    "如果要恢复正常狀態，請點擊右側的“進入正常",
    "狀態”選項。",
};

// The message memo's first text; the [>] it names is btnexec, which carries CheckGlyph.
constexpr char kFirstMessage[] =
    "點擊最頂上 檢查語法 [>] 小按鈕，可檢查腳本是否正确。并在此處羅列腳本中的錯誤。";

// The toolbar's pictures, 16 x 16, one character a pixel.
const std::vector<std::pair<char, uint32_t>> kPalette = {
    {'K', 0xFF27384A}, {'B', 0xFF2F6DB5}, {'G', 0xFF2E9E4F}, {'g', 0xFF1B6B33}};

// The check button: a green arrow, the "[>]" the message memo speaks of.
ui::Picture CheckGlyph() {
  // Each character is one pixel looked up in kPalette: 'g' draws the arrow's outline and 'G' its
  // fill.
  return ui::Picture::FromCharGrid(
      {"................", "...gg...........", "...gGg..........", "...gGGg.........",
       "...gGGGg........", "...gGGGGg.......", "...gGGGGGg......", "...gGGGGGGg.....",
       "...gGGGGGg......", "...gGGGGg.......", "...gGGGg........", "...gGGg.........",
       "...gGg..........", "...gg..........."},
      kPalette);
}

// Numbering: lines with a label column.
ui::Picture NumberGlyph() {
  // Each drawn row pairs a short 'B' mark with a 'K' bar of varying length, one line and its label
  // apiece.
  return ui::Picture::FromCharGrid(
      {"................", ".BB.KKKKKKKKKK..", "................", ".BB.KKKKKKK.....",
       "................", ".BB.KKKKKKKKK...", "................", ".BB.KKKKKK......",
       "................", ".BB.KKKKKKKKKK.."},
      kPalette);
}

// The toolbar buttons are built without captions, so the picture and this hint are all that
// identify them.
void PlaceGlyphButton(ui::SpeedButton& button, const ui::Picture& glyph, const std::string& hint) {
  button.SetGlyph(glyph);
  ui::SetHint(button, hint);
}

}  // namespace

// The initialiser list names parents before their children. The last entries add pmIf's items in
// menu order: the two statement joins, a separator (N5), then the three trigger entries.
TFrmEditZub::TFrmEditZub()
    : Panel1(this, {0, 0, 723, 34}),
      btnsave(&Panel1, {6, 5, 25, 25}),
      btnopen(&Panel1, {33, 5, 25, 25}),
      btnexec(&Panel1, {66, 5, 25, 25}),
      SpeedButton1(&Panel1, {99, 5, 25, 25}),
      Panel2(this, {0, 34, 217, 484}),
      Splitter1(&Panel2, {0, 0, 217, 2}),
      Memo1(&Panel2, {0, 327, 217, 157}, ui::ScrollBars::Vertical),
      pgct(&Panel2, {0, 2, 217, 325}),
      pgwalk(&pgct, "行走"),
      WalkGrid(&pgwalk, {0, 0, 209, 297}),
      pgdlg(&pgct, "對話"),
      DlgGrid(&pgdlg, {0, 0, 209, 297}),
      pgif(&pgct, "條件"),
      ifGrid(&pgif, {0, 0, 209, 297}),
      pgctrl(&pgct, "控制"),
      ctrlGrid(&pgctrl, {0, 0, 209, 297}),
      pgother(&pgct, "其它"),
      OtherGrid(&pgother, {0, 0, 209, 297}),
      Splitter2(this, {217, 34, 3, 484}),
      pnlscr(this, {220, 34, 503, 484}),
      Panel5(&pnlscr, {0, 0, 503, 145}),
      pt2(&Panel5, {0, 0, 503, 145}),
      pagefast(&pt2, "快速指定參數"),
      btnmap(&pagefast, {8, 8, 75, 22}, "選擇地圖"),
      EdtMapName(&pagefast, {88, 9, 150, 20}, "雙擊選地圖"),
      lblmaprem(&pagefast, {246, 12, 185, 15}),
      Label3(&pagefast, {8, 43, 60, 15}, "選擇 NPC"),
      edtname(&pagefast, {72, 39, 166, 20}, ui::ComboStyle::ListWithText),
      Label5(&pagefast, {246, 43, 60, 15}, "選擇物品"),
      cbItemName(&pagefast, {306, 39, 180, 20}, ui::ComboStyle::ListWithText),
      Label1(&pagefast, {340, 12, 10, 15}, "X"),
      edtx(&pagefast, {352, 9, 40, 20}, "0"),
      Label2(&pagefast, {400, 12, 10, 15}, "Y"),
      edty(&pagefast, {412, 9, 40, 20}, "0"),
      Bevel1(&pagefast, {4, 72, 487, 2}),
      btnAddLine(&pagefast, {8, 82, 100, 22}, "自動追加行號"),
      ClearRem(&pagefast, {114, 82, 100, 22}, "去除所有注釋"),
      btnClearLineNo(&pagefast, {220, 82, 100, 22}, "去除所有行號"),
      pageif(&pt2, "自定義執行條件"),
      Memo2(&pageif, {0, 0, 292, 117}),
      Shape1(&pageif, {298, 17, 192, 21}),
      Shape2(&pageif, {298, 55, 192, 21}),
      Shape3(&pageif, {298, 93, 192, 21}),
      Label6(&pageif, {302, 2, 0, 0}, "if ____  then "),
      Label7(&pageif, {302, 40, 0, 0}, "else"),
      Label8(&pageif, {302, 78, 0, 0}, "endif"),
      chkif(&pageif, {302, 19, 184, 17}, "各語句進入\"那么..\"狀態"),
      chkelse(&pageif, {302, 57, 184, 17}, "各語句進入\"否則..\"狀態"),
      chknormal(&pageif, {302, 95, 184, 17}, "各語句進入正常狀態"),
      pagetgt(&pt2, "自定義触發器"),
      lbltgt(&pagetgt, {0, 0, 495, 28}),
      memotg(&pagetgt, {0, 28, 495, 89}, ui::ScrollBars::Both),
      pagetxt(&pt2, "臨時載入文本"),
      Panel3(&pagetxt, {0, 0, 495, 25}),
      btnopentmp(&Panel3, {2, 1, 23, 23}),
      memotxt(&pagetxt, {0, 25, 495, 92}, ui::ScrollBars::Both),
      Splitter3(&pnlscr, {0, 145, 503, 3}),
      Panel4(&pnlscr, {0, 446, 503, 38}),
      MemoMess(&Panel4, {0, 0, 503, 38}, ui::ScrollBars::Vertical),
      ScrMemo1(&pnlscr, {0, 148, 503, 298}, ui::ScrollBars::Both),
      N3(pmIf.AddItem("并且...")),
      N4(pmIf.AddItem("或者...")),
      N5(pmIf.AddSeparator()),
      pmif_tg(pmIf.AddItem("根据當前條件生成触發器")),
      N1(pmIf.AddItem("并且...(用于触發器)")),
      N2(pmIf.AddItem("或者...(用于触發器)")) {
  FrmEditZub = this;
  SetCaption("Velm腳本 高級編輯");
  SetFont(ui::Font{});  // 新細明體, height -12, Big5 character set
  SetBounds({0, 0, 731, 545});
  SetPosition(ui::FormPosition::ScreenCenter);

  Panel1.SetAlign(ui::Align::Top);
  PlaceGlyphButton(btnsave, SaveGlyph(), "保存");
  PlaceGlyphButton(btnopen, OpenGlyph(), "讀取");
  PlaceGlyphButton(btnexec, CheckGlyph(), "語法檢查");
  PlaceGlyphButton(SpeedButton1, NumberGlyph(), "自動追加行號");
  // It gets a picture and a hint but stays hidden, and no click handler is bound here. btnAddLine
  // on the quick parameter page carries the same caption.
  SpeedButton1.Hide();
  btnsave.OnClick = [this] { btnsaveClick(); };
  btnopen.OnClick = [this] { btnopenClick(); };
  btnexec.OnClick = [this] { btnexecClick(); };

  Panel2.SetAlign(ui::Align::Left);
  Splitter1.SetAlign(ui::Align::Top);
  Memo1.SetAlign(ui::Align::Bottom);
  Memo1.SetText(ScriptFileText(kOpeningHelp));
  pgct.SetAlign(ui::Align::Client);
  // Five tabs of 40 pixels fit the column side by side.
  SetWindowLongPtrW(pgct.Handle(), GWL_STYLE,
                    GetWindowLongPtrW(pgct.Handle(), GWL_STYLE) | TCS_FIXEDWIDTH);
  // TCS_FIXEDWIDTH has to be set first, because TCM_SETITEMSIZE changes the tab width only on a
  // fixed-width tab control. Without the style, each tab keeps the width of its caption.
  SendMessageW(pgct.Handle(), TCM_SETITEMSIZE, 0, MAKELPARAM(40, 18));
  for (ui::StringGrid* grid : {&WalkGrid, &DlgGrid, &ifGrid, &ctrlGrid, &OtherGrid}) {
    grid->SetAlign(ui::Align::Client);
    // Every one of the five palette grids, one per tab, gets the same two column widths.
    grid->SetColWidth(0, 200);
    grid->SetColWidth(1, 68);
  }
  // Only the condition grid gets the menu of joins and trigger entries built in the initialiser
  // list.
  ifGrid.SetPopupMenu(&pmIf);
  // The editor opens on the 控制 tab of the command palette.
  pgct.SetActivePage(&pgctrl);

  Splitter2.SetAlign(ui::Align::Left);
  pnlscr.SetAlign(ui::Align::Client);
  Panel5.SetAlign(ui::Align::Top);
  pt2.SetAlign(ui::Align::Client);
  Splitter3.SetAlign(ui::Align::Top);
  Panel4.SetAlign(ui::Align::Bottom);
  MemoMess.SetAlign(ui::Align::Client);
  MemoMess.SetText(std::string(kFirstMessage) + "\r\n");
  ScrMemo1.SetAlign(ui::Align::Client);
  SetActiveControl(&ScrMemo1);  // the person opens the editor to write the script
  ScrMemo1.OnKeyDown = [this](WORD& key, ui::ShiftState shift) { ScrMemo1KeyDown(key, shift); };

  EdtMapName.SetReadOnly(true);
  // Made with an empty caption, the label sized itself to nothing: it gets
  // its fixed width back for the map caption.
  lblmaprem.SetAutoSize(false);
  lblmaprem.SetWidth(185);
  for (ui::ComboBox* list : {&edtname, &cbItemName}) list->SetDropDownCount(16);
  // The X and Y boxes of the quick parameter page start hidden, together with their labels.
  Label1.Hide();
  edtx.Hide();
  Label2.Hide();
  edty.Hide();

  Memo2.SetText(ScriptFileText(kConditionHelp));
  Memo2.SetReadOnly(true);
  // The button-face colour, read-only state and arrow cursor make the help memo read as a panel
  // rather than a field.
  Memo2.SetColor(ui::kBtnFace);
  Memo2.SetCursor(IDC_ARROW);
  // Each shape sits behind one state check box and gets that box's colour, set just below, inside
  // a dotted grey frame.
  const std::pair<ui::Shape*, ui::Color> legend[] = {
      {&Shape1, ui::Rgb(236, 233, 206)}, {&Shape2, ui::Rgb(188, 188, 222)}, {&Shape3, kSilver}};
  for (auto [shape, color] : legend) {
    shape->SetPen(ui::Rgb(128, 128, 128), 1, ui::PenStyle::Dot);
    shape->SetFill(color);
  }
  chkif.SetColor(ui::Rgb(236, 233, 206));
  chkelse.SetColor(ui::Rgb(188, 188, 222));
  chknormal.SetColor(kSilver);
  // Scripts start in the normal state, so that box is the one ticked.
  chknormal.SetChecked(true);

  lbltgt.SetAutoSize(false);
  // Two whole lines of its font: the help wraps once.
  lbltgt.SetBounds({0, 0, 495, 28});
  lbltgt.SetWordWrap(true);
  lbltgt.SetAlign(ui::Align::Top);
  memotg.SetAlign(ui::Align::Client);

  Panel3.SetAlign(ui::Align::Top);
  PlaceGlyphButton(btnopentmp, OpenGlyph(), "打開另一個文本或腳本");
  btnopentmp.OnClick = [this] { btnopentmpClick(); };
  memotxt.SetAlign(ui::Align::Client);
  memotxt.OnKeyDown = [this](WORD& key, ui::ShiftState shift) { memotxtKeyDown(key, shift); };
  // The parameter area opens on the trigger tab, where memotg shows the trigger lines the main
  // window later takes back.
  pt2.SetActivePage(&pagetgt);

  for (ui::FileDialog* dialog :
       {static_cast<ui::FileDialog*>(&SaveDialog1), static_cast<ui::FileDialog*>(&OpenDialog1)}) {
    dialog->SetDefaultExt("zub");
    dialog->SetFilter(kScriptFilter);
  }
  // The temporary-text dialog lists scripts and plain text together and, unlike the two script
  // dialogs, gets no default extension.
  OpenDialog2.SetFilter("腳本 (或文本文件)|*.zub;*.txt");

  // Event wiring comes only after every control above has its layout and settings.
  BindPaletteEvents();
  SetUpQuickParameters();
  BindConditionEvents();
  BindLineToolEvents();

  OnCreate = [this] { FormCreate(); };
  OnDestroy = [this] { FormDestroy(); };
}

// The global pointer is cleared only when it still names this window, so a pointer to another
// editor window is left alone.
TFrmEditZub::~TFrmEditZub() {
  if (FrmEditZub == this) FrmEditZub = nullptr;
}

void TFrmEditZub::FormCreate() {
  // Fills the five palette grids, then empties ScriptBuffer.
  FillCommandGrids();
  ScriptBuffer.clear();
  lbltgt.SetCaption(TriggerHelpText);
  const std::filesystem::path exeDir = ui::ProgramFolder();
  // Both script dialogs open in the script folder under the program folder.
  SaveDialog1.SetInitialDir(exeDir / "script\\");
  OpenDialog1.SetInitialDir(exeDir / "script\\");
  HelpFileName = exeDir / "setting\\default\\scrhelp.txt";
  if (!ui::FileExists(HelpFileName)) HelpFileName.clear();
}

void TFrmEditZub::FormDestroy() {
  // The buffered script lines go as the window is destroyed.
  ScriptBuffer.clear();
}

}  // namespace editor
