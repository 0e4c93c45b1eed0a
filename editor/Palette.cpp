/*
 * Holds the five command grids as parallel per-row tables (palette text, insertion template, help
 * key), binds each grid's tables in kGrids, and serves them by page along with each page's usage
 * note and the help-section reader. A caller picks a grid with PaletteGrid, shows its Texts,
 * inserts its Templates on a double-click, and turns a HelpKeys entry into a key with HelpKeyText,
 * which ReadHelpSection then looks for among the help file's header lines. Entry k of a grid's
 * three tables all belong to grid row k. A row added to one table must go at the same index in the
 * other two and be counted in that grid's row count.
 */
#include "editor/Palette.h"

#include <stdexcept>

#include "base/TextLines.h"
#include "editor/TurnZub.h"

namespace editor {

// Row 0 of every table stands for the grid's header row and holds no command.
// The palette texts are examples for the reader ("如果HP<=10%" shown,
// "如果HP<=0%" inserted); the blanks inside them are part of the texts.
const std::array<std::string_view, WalkGridRowCount> WalkGridTexts = {
    "",
    "走到地圖[地圖名]",
    "走到地圖坐標[地圖名,x坐標,y坐標]",
    "回到[地圖名]",
};
// Templates are what a double-click inserts. Where the palette text shows a sample argument, the
// template leaves a placeholder or a plain default.
const std::array<std::string_view, WalkGridRowCount> WalkGridTemplates = {
    "",
    "走到地圖[%map%]%maprem%",
    "走到地圖坐標[%map%,0,0]%maprem%",
    "回到[%map%]%maprem%",
};
// Entry k is the help key of row k. Row 0 holds -1, which HelpKeyText rejects with out_of_range,
// so callers must not ask help for the header row. For example, row 2 has key 10, so its help is
// found with CommandTemplates[10].
const std::array<int32_t, WalkGridRowCount> WalkGridHelpKeys = {
    -1,
    8,
    10,
    0,
};

const std::array<std::string_view, DlgGridRowCount> DlgGridTexts = {
    "",
    "找到最近的 NPC名稱 ",
    "找到NPC[NPC名稱](x坐標,y坐標)",
    "對話后選擇第 N 項服務",
    "自動賣物",
    "賣掉1個物品",
    "購買1個物品",
    "買夠10個物品",
    "自動存物",
    "存入1個物品",
    "取出1個物品",
    "取夠10個物品",
    "与該NPC對話",
    "點擊[下面]按鈕",
    "選擇[選項文字內容]",
    "選擇第[ N ]項",
    "點擊[确定]按鈕",
    "點擊[取消]按鈕",
    "點擊[購買]按鈕",
    "點擊[出售]按鈕",
    "輸入數量[N]",
    "關閉倉庫列表",
    "關閉NPC對話框",
    "選擇制造[物品名]",
    "在列表中選擇[物品名]",
};
const std::array<std::string_view, DlgGridRowCount> DlgGridTemplates = {
    "",
    "找到最近的%npc%",
    "找到NPC[%npc%](%x%,%y%)",
    "對話后選擇第0項服務",
    "自動賣物",
    "賣掉1個%item%",
    "購買1個%item%",
    "買夠10個%item%",
    "自動存物",
    "存入1個%item%",
    "取出1個%item%",
    "取夠10個%item%",
    "与該NPC對話",
    "點擊[下面]按鈕",
    "選擇[]",
    "選擇第[0]項",
    "點擊[确定]按鈕",
    "點擊[取消]按鈕",
    "點擊[購買]按鈕",
    "點擊[出售]按鈕",
    "輸入數量[1]",
    "關閉倉庫列表",
    "關閉NPC對話框",
    "選擇制造[%item%]",
    "在列表中選擇[%item%]",
};
// One key per row, 25 in all, to match DlgGridRowCount. For example, entry 3 (key 3) belongs to
// the row inserting "對話后選擇第0項服務".
const std::array<int32_t, DlgGridRowCount> DlgGridHelpKeys = {
    -1, 1, 12, 3, 4, 35, 5, 36, 6, 34, 7, 37, 13, 14, 15, 16, 17, 18, 38, 39, 40, 19, 20, 51, 74,
};

const std::array<std::string_view, ifGridRowCount> ifGridTexts = {
    "",
    "如果HP<=10%",
    "如果SP<=10%",
    "如果負重>=50%",
    "如果物品[ ]的數量<=0個",
    "如果當前精練裝備的屬性值>=4",
    "如果NPC當前的話中包含[ ]字眼",
    "如果系統變量[ ]的值 >= ",
    "如果小車總數量>=90%",
    "如果小車總重量>=90%",
    "如果倉庫中數量>=99",
    "如果當前地圖名不是[]",
    "如果收到[xxx]發來[]消息時",
};
// Row 5 inserts the comparison without a value, and row 11 inserts the operator "<>" where the
// palette text spells it out, so the user completes or reads these statements differently from the
// shown sample.
const std::array<std::string_view, ifGridRowCount> ifGridTemplates = {
    "",
    "如果HP<=0%",
    "如果SP<=0%",
    "如果負重>=50%",
    "如果物品[%item%]的數量<=0個",
    "如果當前精練裝備的屬性值>=",
    "如果NPC當前的話中包含[]字眼",
    "如果系統變量[k1]的值>=",
    "如果小車總數量>=90%",
    "如果小車總重量>=90%",
    "如果倉庫中數量>=99",
    "如果當前地圖名<>[%map%]%maprem%",
    "如果收到[]發來[]消息時",
};
const std::array<int32_t, ifGridRowCount> ifGridHelpKeys = {
    -1, 23, 24, 25, 26, 33, 22, 27, 52, 53, 54, 56, 62,
};

const std::array<std::string_view, ctrlGridRowCount> ctrlGridTexts = {
    "",
    "跳轉到第[  ]行",
    "結束腳本運行",
    "下線",
    "系統變量賦值 let k1=0",
    "系統變量增1  inc(k1)",
    "系統變量減1  dec(k1)",
    "啟用所有触發器",
    "禁用所有触發器",
    "啟用第[]個触發器",
    "禁用第[]個触發器",
    "關閉程序",
};
// The variable rows insert only the statement ("let k1=" and the like), without the description
// the palette text puts before it, and leave the assigned value for the user to type.
const std::array<std::string_view, ctrlGridRowCount> ctrlGridTemplates = {
    "",
    "跳轉到第[]行",
    "結束腳本運行",
    "下線",
    "let k1=",
    "inc(k1)",
    "dec(k1)",
    "啟用所有触發器",
    "禁用所有触發器",
    "啟用第[]個触發器",
    "禁用第[]個触發器",
    "關閉程序",
};
const std::array<int32_t, ctrlGridRowCount> ctrlGridHelpKeys = {
    -1, 21, 31, 32, 28, 29, 30, 57, 58, 59, 60, 64,
};

const std::array<std::string_view, OtherGridRowCount> OtherGridTexts = {
    "",
    "自動戰斗",
    "自動揀物",
    "停止戰斗",
    "停止揀物",
    "換上裝備[ ]",
    "卸下裝備[ ]",
    "裝備[ ]到[N]號位置",
    "卸下[N]號位置的裝備",
    "等待[N]毫秒",
    "設置定點戰斗[地圖名,x,y]作戰半徑[r]",
    "取消定點戰斗",
    "使用物品[]",
    "飛",
    "給[]發送[]消息",
    "設置等待[]的[]消息",
    "設置商店名[]",
    "設置擺攤物品:",
    "擺攤物品[][1]個,售价[]",
    "結束擺攤設置",
    "開始擺攤",
    "收攤",
    "瞬間移動到[地圖名] //法師用",
    "把自己傳送到[地圖名] //法師用",
    "從小車中取出[1]個[]",
    "使用技能[技能名,等級,對象名]",
};
// Row 10 inserts a default radius of 30 and map coordinates 0,0 around the %map% placeholder. Row
// 25 leaves the three skill arguments empty.
const std::array<std::string_view, OtherGridRowCount> OtherGridTemplates = {
    "",
    "自動戰斗",
    "自動揀物",
    "停止戰斗",
    "停止揀物",
    "換上裝備[]",
    "卸下裝備[]",
    "裝備[]到[3]號位置",
    "卸下[3]號位置的裝備",
    "等待[1000]毫秒",
    "設置定點戰斗[%map%,0,0]作戰半徑30",
    "取消定點戰斗",
    "使用物品[%item%]",
    "飛",
    "給[]發送[]消息",
    "設置等待[]的[]消息",
    "設置商店名[]",
    "設置擺攤物品:",
    "擺攤物品[][1]個,售价[]",
    "結束擺攤設置",
    "開始擺攤",
    "收攤",
    "瞬間移動到[%map%]%maprem%",
    "把自己傳送到[%map%]%maprem%",
    "從小車中取出[1]個[%item%]",
    "使用技能[,,]",
};
// Two lines of 13 keys each, 26 in all, matching OtherGridRowCount.
const std::array<int32_t, OtherGridRowCount> OtherGridHelpKeys = {
    -1, 9,  11, 49, 50, 41, 42, 43, 44, 45, 46, 55, 47,
    48, 61, 63, 65, 66, 67, 68, 69, 70, 71, 72, 73, 75,
};

namespace {

// PaletteGrid indexes this array by the PalettePage value, so entry order must follow the
// enumerators. Only the walk grid has a header text. The spans refer to the namespace-scope tables
// above, which live for the whole program.
const std::array<PaletteGridData, PalettePageCount> kGrids = {{
    {WalkGridHeader, WalkGridTexts, WalkGridTemplates, WalkGridHelpKeys},
    {"", DlgGridTexts, DlgGridTemplates, DlgGridHelpKeys},
    {"", ifGridTexts, ifGridTemplates, ifGridHelpKeys},
    {"", ctrlGridTexts, ctrlGridTemplates, ctrlGridHelpKeys},
    {"", OtherGridTexts, OtherGridTemplates, OtherGridHelpKeys},
}};

// The usage notes are whole sentences: the help memo wraps them.
constexpr std::array<std::string_view, 11> kWalkPageHelp = {
    "操作指要：",
    "",
    "第1步 雙擊左邊表格中命令行,就會形成一行空語句自動填加到腳本。",
    "",
    "第2步 然后在[快速指定參數]選擇地圖名,NPC名或物品名或直接修改語句",
    "",
    "",
    "高級操作",
    "1.以 * 開頭的語句是注釋，不能用于執行。",
    "2.最好先用Velm主程序上的自動錄制功能生成主要語句。然后在此處适當修改。參見 "
    "script目錄下的《精煉示例》",
    "3.怎樣插入一行語句？目前尚不能自動插入。你需要先用上面的辦法在最后生成一行語句，"
    "然后手動將它剪切插入。注意修改行號。",
};
// Empty entries become empty memo lines, as in the walk note. Adjacent literals, as in
// kWalkPageHelp, join into a single entry.
constexpr std::array<std::string_view, 6> kDlgPageHelp = {
    "",
    "強烈建議您在Velm程序中用自動錄制功能生成對話過程",
    "",
    "手動編程注意：",
    "找到最近的[  ]功能，只能找到 npcs.ini中包含的NPC，也就是簡易版腳本中下拉框中羅列出來的NPC",
    "npcs.ini中缺乏的商人，可用 找到NPC[ ](x,y) 命令",
};
constexpr std::array<std::string_view, 1> kIfPageHelp = {
    "各條件允許以下几种比較：=,>,<,>=,<=,<> 可以根据你的需要修改比較符。",
};
constexpr std::array<std::string_view, 1> kCtrlPageHelp = {
    "跳轉的行號[]必須以每行前的標號 如 10、20 ...為准，而不是行數。 "
    "各行的行號之所以間隔10，是為了方便插入一行語句。如標號為20、30之間可以插入一標為22的行號。",
};

// Ends the reading of the help file once its section is complete.
struct SectionComplete {};

}  // namespace

const PaletteGridData& PaletteGrid(PalettePage page) {
  // at() throws std::out_of_range for a page value cast from outside 0 to 4, instead of reading
  // past the array.
  return kGrids.at(static_cast<size_t>(page));
}

std::span<const std::string_view> PageHelpLines(PalettePage page) {
  // The "other" page, and any value outside the enumerators, falls through to an empty span.
  switch (page) {
    case PalettePage::Walk:
      return kWalkPageHelp;
    case PalettePage::Dlg:
      return kDlgPageHelp;
    case PalettePage::If:
      return kIfPageHelp;
    case PalettePage::Ctrl:
      return kCtrlPageHelp;
    case PalettePage::Other:
      break;
  }
  return {};
}

std::string_view HelpKeyText(int32_t helpKey) {
  // Row 0's -1, and any key past the command template table, throw here, so a bad help key never
  // indexes CommandTemplates.
  if (helpKey < 0 || helpKey >= CommandTemplateCount) throw std::out_of_range("help key");
  return CommandTemplates[static_cast<size_t>(helpKey)];
}

void ReadHelpSection(const std::filesystem::path& path, std::string_view key,
                     const std::function<void(std::string_view line)>& onLine) {
  // Stays false until a header holding the key is met. Once it is true, the next header of any
  // kind ends the reading.
  bool copying = false;
  try {
    // Throwing from the callback is how reading stops at the section's end. Only SectionComplete
    // is caught, so base::FileError still reaches the caller. For example, with the lines "'a",
    // "x", "'key", "y", "'b": x is skipped, "'key" starts copying, y is passed on, and "'b" ends
    // the read.
    base::ReadTextLines(path, [&](std::string_view line) {
      if (line.empty()) return;
      if (line[0] == '\'') {
        if (copying) throw SectionComplete{};
        // A header is tested for the key only while not copying, so the first matching header wins
        // and later matches are never reached.
        copying = line.find(key) != std::string_view::npos;
        return;
      }
      if (copying) onLine(line);
    });
  } catch (const SectionComplete&) {
    // The rest of the file belongs to other commands.
  }
}

}  // namespace editor
