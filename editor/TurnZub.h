// The script language of *.zub files and its line checker.
//
// A script line is blank, a comment ("*" first), a statement or a trigger
// line; statements and triggers may carry a numeric label and a branch word.
// ParseScriptLine judges the form of one line and fills a TScriptClause; a
// refusal is reported by a false result and the message of GetParseError.
// Every text is Big5 and handled as bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Big5Text.h"

// The command templates in their fixed order: a command's number is its index
// plus 1, and both are stored by callers and named by the command help.
// "{S}" stands for a text, "{N}" for an integer, "{P}" for a comparison
// operator. Placeholders are recognised as these three-byte tokens only: a
// Big5 trail byte 0x7B (the "{" byte, as in 程 of "關閉程序") is literal text.
inline constexpr int CommandTemplateCount = 76;
inline constexpr std::array<std::string_view, CommandTemplateCount> CommandTemplates = {
    "回到[{S}]",                             // 0
    "找到最近的{S}",                         // 1
    "找到{S}",                               // 2
    "對話后選擇第{N}項服務",                 // 3
    "自動賣物",                              // 4
    "購買{N}個{S}",                          // 5
    "自動存物",                              // 6
    "取出{N}個{S}",                          // 7
    "走到地圖[{S}]",                         // 8
    "自動戰斗",                              // 9
    "走到地圖坐標[{S},{N},{N}]",             // 10
    "自動揀物",                              // 11
    "找到NPC[{S}]({N},{N})",                 // 12
    "与該NPC對話",                           // 13
    "點擊[下面]按鈕",                        // 14
    "選擇[{S}]",                             // 15
    "選擇第[{N}]項",                         // 16
    "點擊[确定]按鈕",                        // 17
    "點擊[取消]按鈕",                        // 18
    "關閉倉庫列表",                          // 19
    "關閉NPC對話框",                         // 20
    "跳轉到第[{N}]行",                       // 21
    "NPC當前的話中包含[{S}]字眼",            // 22
    "HP{P}{N}%",                             // 23
    "SP{P}{N}%",                             // 24
    "負重{P}{N}%",                           // 25
    "物品[{S}]的數量{P}{N}個",               // 26
    "系統變量[{S}]的值{P}{N}",               // 27
    "let {S}={N}",                           // 28
    "inc({S})",                              // 29
    "dec({S})",                              // 30
    "結束腳本運行",                          // 31
    "下線",                                  // 32
    "當前精練裝備的屬性值{P}{N}",            // 33
    "存入{N}個{S}",                          // 34
    "賣掉{N}個{S}",                          // 35
    "買夠{N}個{S}",                          // 36
    "取夠{N}個{S}",                          // 37
    "點擊[購買]按鈕",                        // 38
    "點擊[出售]按鈕",                        // 39
    "輸入數量[{N}]",                         // 40
    "換上裝備[{S}]",                         // 41
    "卸下裝備[{S}]",                         // 42
    "裝備[{S}]到[{N}]號位置",                // 43
    "卸下[{N}]號位置的裝備",                 // 44
    "等待[{N}]毫秒",                         // 45
    "設置定點戰斗[{S},{N},{N}]作戰半徑{N}",  // 46
    "使用物品[{S}]",                         // 47
    "飛",                                    // 48
    "停止戰斗",                              // 49
    "停止揀物",                              // 50
    "選擇制造[{S}]",                         // 51
    "小車總數量{P}{N}%",                     // 52
    "小車總重量{P}{N}%",                     // 53
    "倉庫中數量{P}{N}",                      // 54
    "取消定點戰斗",                          // 55
    "當前地圖名{P}[{S}]",                    // 56
    "啟用所有触發器",                        // 57
    "禁用所有触發器",                        // 58
    "啟用第[{N}]個触發器",                   // 59
    "禁用第[{N}]個触發器",                   // 60
    "給[{S}]發送[{S}]消息",                  // 61
    "收到[{S}]發來[{S}]消息時",              // 62
    "設置等待[{S}]的[{S}]消息",              // 63
    "關閉程序",                              // 64
    "設置商店名[{S}]",                       // 65
    "設置擺攤物品:",                         // 66
    "擺攤物品[{S}][{N}]個,售价[{N}]",        // 67
    "結束擺攤設置",                          // 68
    "開始擺攤",                              // 69
    "收攤",                                  // 70
    "瞬間移動到[{S}]",                       // 71
    "把自己傳送到[{S}]",                     // 72
    "從小車中取出[{N}]個[{S}]",              // 73
    "在列表中選擇[{S}]",                     // 74
    "使用技能[{S},{N},{S}]",                 // 75
};

struct TClausePrefix {
  std::string_view Word;
  char Kind;
};

// The clause words that join clauses into a statement, in table order; a
// clause's ClauseWord is its 1-based position here.
inline constexpr std::array<TClausePrefix, 3> ClausePrefixes = {{
    {"如果", 'B'},  // 1: if
    {"并且", 'B'},  // 2: and
    {"或者", 'B'},  // 3: or
}};

// Between a trigger's conditions and its target label.
inline constexpr std::string_view TriggerMarker = ",那么跳轉到腳本第[";
// Stored with its blanks; always used trimmed ("*").
inline constexpr std::string_view CommentMarker = "*  ";

// What the checker found in one clause of a line (the last clause of a
// statement of several clauses).
struct TScriptClause {
  uint16_t LineLabel = 0;  // low 16 bits of the line's label; 0 for none
  uint16_t CommandNo = 0;  // template index + 1; 0 for a blank or comment line
  int32_t Num1 = 0;        // first {N} value, or the operator code of a {P}
  int32_t Num2 = 0;
  int32_t Num3 = 0;
  int32_t Num4 = 0;
  base::ShortString<50> Str1;  // first {S} text, cut to 50 bytes
  base::ShortString<50> Str2;  // second {S} text
  uint8_t Branch = 0;          // 0 none, 1 "那么", 2 "否則"
  uint16_t TriggerLabel = 0;   // low 16 bits of a trigger's target label
  uint8_t ClauseWord = 0;      // 0 none, else 1-based index into ClausePrefixes
  char Kind = 'U';             // 'U' without clause word, else the word's kind
  uint16_t ClauseIndex = 0;    // position of the clause in a statement of 2+ clauses

  friend bool operator==(const TScriptClause& a, const TScriptClause& b) = default;
};

// The record's starting value; a blank or comment line yields exactly this.
inline const TScriptClause EmptyClause{};

// Checks one line. True: well formed, `clause` describes it. False: refused,
// GetParseError() tells why (`clause` then holds what was stored before).
// Any byte content and length is allowed.
bool ParseScriptLine(std::string_view line, TScriptClause& clause);

// The message of the most recent refusal; empty before the first one. A
// successful check does not clear it.
std::string GetParseError();

// The line's label: 0 when the line does not begin with a digit, -1 when it
// does but the text before its first blank is no integer (or it has no blank).
int32_t GetLineNo(std::string_view line);

// The rest of a line after its label, trimmed; the line unchanged when it
// does not begin with a digit or holds no blank. The label is not validated.
std::string StripLineNo(std::string_view line);

// True for a line of bytes <= 0x20 only and for a comment line.
bool IsBlankOrComment(std::string_view line);

// The clauses of a statement in order (at least one): every clause after the
// first begins with its clause word. The views point into `statement`.
std::vector<std::string_view> SplitClauses(std::string_view statement);
