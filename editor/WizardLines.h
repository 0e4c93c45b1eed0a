// What the main window's script wizard decides and writes, on texts only: the
// NPC box's names for a map, the services an NPC offers, the option number of
// a service, and every line of the three steps. The form reads its controls,
// calls these, and writes the results back; nothing here knows a control.
//
// Every line built here is one the script checker accepts, as long as the
// texts it is given come from the wizard's own controls. Texts are Big5 and
// compared as bytes, case-sensitive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

// ---- The NPC box ----

// The distinct NPC names of the maps that the box lists, in the order first
// met, each with the number of records that bear it. Counts[i] belongs to
// Names[i].
struct NpcNameList {
  std::vector<std::string> Names;
  std::vector<int32_t> Counts;
};

// The indoor-map prefix of a city's map id; empty when the id is no city's.
std::string_view CityInteriorPrefix(std::string_view mapId);

// One pass over the NPC table: with `exact`, the records whose map id equals
// `matchText`; without, those whose map id begins with it (none for an empty
// text). Each record's trimmed name is counted into its row, or appended as
// a new row with count 1.
void AddMatchingNpcs(NpcNameList& list, std::string_view matchText, bool exact);

// The NPC box for a map: its own records first, then, for a city, those of
// its indoor maps.
NpcNameList NpcNamesForMap(std::string_view mapId);

// ---- Services ----

// The kind of an NPC text, and the services the service box then offers; the
// first row is the one chosen.
inline constexpr uint8_t NpcKindStorage = 1;
inline constexpr uint8_t NpcKindMerchant = 2;
inline constexpr uint8_t NpcKindOther = 3;
inline constexpr std::string_view StorageWord = "Morvane";
inline constexpr std::string_view MerchantWord = "商人";
// The service that picks an option of the NPC's dialogue by its number.
inline constexpr std::string_view ChooseOptionService = "選擇第";

struct NpcServices {
  uint8_t Kind = NpcKindOther;
  std::vector<std::string_view> Rows;
};
// A text with both words gets the storage rows, then the merchant rows, and
// the merchant kind.
NpcServices ServicesForNpc(std::string_view npcText);

// Which of count, unit and item a service text shows.
enum class ServiceFields {
  CountAndItem,   // count, unit and item shown
  CountKeepItem,  // count and unit shown; the item keeps its visibility
  None,           // all three hidden
};
ServiceFields FieldsForService(std::string_view service);

// The dialogue option a service is reached by: 2 for the storage services
// and for selling, 1 for buying, `chosenNumber` (the count field) for
// "選擇第", 0 for a text that is no service.
int32_t ServiceOptionNumber(std::string_view service, int32_t chosenNumber);

// ---- Lines ----

// "<name>(<no>號地圖)": the caption of a picked map.
std::string MapCaption(std::string_view pickedMapName, int32_t pickedNo);

// The file name a save proposes for a map caption: the caption followed by
// ".zub", without the bytes no file name can carry: a byte that is no
// character, a control byte, or one of \ / : * ? " < > |. Empty when nothing
// of the caption is left (no map picked yet).
std::string ProposedSaveName(std::string_view mapCaption);

// "回到[<id>] <display name>" for entry `mapIndex` of the map table.
std::string ReturnLine(int32_t mapIndex);

// The step-1 walk line to another map: with a point when x and y are both
// non-zero. Nothing when either text, trimmed, is no integer.
std::optional<std::string> WalkLine(std::string_view mapId, std::string_view xText,
                                    std::string_view yText, std::string_view caption);

// An NPC text that ends in "(<integer>,<integer>)", as the direct pick writes
// a name with a point: the name before the last "(" and the two numbers as
// they stand.
struct NpcPoint {
  std::string_view Name;
  std::string_view X;
  std::string_view Y;
};
std::optional<NpcPoint> SplitNpcPoint(std::string_view npcText);

// The NPC text the direct pick puts into the NPC box: the name, followed by
// "(x,y)" when both numbers are non-zero.
std::string DirectPickText(std::string_view name, int32_t x, int32_t y);

// The step-2 NPC line: "找到最近的<npc>" when the name stands on several
// records of the listed maps; "找到NPC[<name>](<x>,<y>)" for a name with a
// point; otherwise "找到<npc>".
std::string NpcLine(std::string_view npcText, bool several);

// What the step-2 button sees and remembers.
struct Step2Input {
  std::string_view Service;  // the service box's text
  std::string_view Npc;      // the NPC box's text
  bool Several = false;      // a row is chosen and its name has several records
  int32_t Count = 1;         // the count field's value
  bool ItemShown = false;    // the item box is shown
  std::string_view Item;     // the item box's text
};
struct WizardMemory {
  std::string LastNpc;      // NPC text of the last click with an option number
  std::string LastService;  // service text of the last option line written
};

// The lines one step-2 click appends, in order (empty lines included), and
// the memory it leaves. A text that is no service writes nothing and leaves
// the memory alone.
std::vector<std::string> Step2Lines(const Step2Input& in, WizardMemory& memory);

// The step-3 lines: an empty line, the walk to the target map, an empty line
// and the task ("自動戰斗" for task 0, "自動揀物" for task 1).
std::vector<std::string> Step3Lines(std::string_view mapId, std::string_view caption,
                                    int taskIndex);

// ---- The NPC pick dialog ----

// One row of the dialog's list: map id, name, x, y and the map's display
// name, in columns of 14, 22, 5, 5 and (after three blanks) 20 bytes. A
// longer field is written whole.
std::string NpcPickRow(std::string_view mapId, std::string_view name, uint16_t x, uint16_t y);

}  // namespace editor
