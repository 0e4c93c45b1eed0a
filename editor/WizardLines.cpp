/*
 * Builds the wizard's box contents and script lines from plain texts and the NPC and map tables.
 * NpcNamesForMap runs AddMatchingNpcs twice, first by exact map id and then by a city's indoor
 * prefix, and merges both into one list. ServicesForNpc, FieldsForService and ServiceOptionNumber
 * settle what a service row offers, shows and selects. The line builders join template literals
 * with the given texts. Step2Lines alone keeps state: the WizardMemory passed in decides which NPC
 * and option lines are repeated, so the caller must keep one memory across clicks.
 */
#include "editor/WizardLines.h"

#include <array>

#include "base/Big5Text.h"
#include "base/Big5Wide.h"
#include "editor/FormText.h"
#include "editor/NpcList.h"

namespace editor {

namespace {

// Matches the bytes anywhere in the text, not whole words.
bool Contains(std::string_view text, std::string_view word) {
  return base::FindBytes(text, word) != std::string_view::npos;
}

bool OneOf(std::string_view text, std::initializer_list<std::string_view> words) {
  for (std::string_view word : words) {
    if (text == word) return true;
  }
  return false;
}

constexpr std::array<std::string_view, 4> kStorageRows = {"自動存物", "取出", "取夠", "存入"};
constexpr std::array<std::string_view, 4> kMerchantRows = {"自動賣物", "購買", "買夠", "賣掉"};

// Fills with blanks up to width bytes, before the text when right is set and after it otherwise; a
// text of width or more comes back unchanged. For example, "12" at width 5, right-aligned, gives
// three blanks and then "12".
std::string Pad(std::string_view text, size_t width, bool right) {
  std::string blanks(text.size() < width ? width - text.size() : 0, ' ');
  return right ? blanks + std::string(text) : std::string(text) + blanks;
}

}  // namespace

// A linear search of CityMapIds; entry i of CityInteriorPrefixes belongs to entry i.
std::string_view CityInteriorPrefix(std::string_view mapId) {
  for (int32_t i = 0; i < CityCount; ++i) {
    if (CityMapIds[i] == mapId) return CityInteriorPrefixes[i];
  }
  return {};
}

void AddMatchingNpcs(NpcNameList& list, std::string_view matchText, bool exact) {
  if (!exact && matchText.empty()) return;
  const std::vector<NpcRecord>& table = NpcTable();
  for (int32_t r = 0; r < NpcCount(); ++r) {
    std::string_view mapId = table[r].MapId.View();
    if (exact ? mapId != matchText : !base::StartsWith(mapId, matchText)) continue;
    std::string_view name = base::TrimView(table[r].Name.View());
    // Rows are found by a linear search over the names. So a name met both on the map and on its
    // indoor maps shares one row and one count.
    size_t row = 0;
    while (row < list.Names.size() && list.Names[row] != name) ++row;
    if (row < list.Names.size()) {
      ++list.Counts[row];
    } else {
      list.Names.emplace_back(name);
      list.Counts.push_back(1);
    }
  }
}

NpcNameList NpcNamesForMap(std::string_view mapId) {
  NpcNameList list;
  AddMatchingNpcs(list, mapId, true);
  // For a map that is no city the prefix is empty, and the non-exact pass then adds nothing.
  AddMatchingNpcs(list, CityInteriorPrefix(mapId), false);
  return list;
}

NpcServices ServicesForNpc(std::string_view npcText) {
  NpcServices services;
  if (Contains(npcText, StorageWord)) {
    services.Kind = NpcKindStorage;
    services.Rows.insert(services.Rows.end(), kStorageRows.begin(), kStorageRows.end());
  }
  // Both checks run, so for a text holding both words this one overwrites Kind and appends after
  // the storage rows.
  if (Contains(npcText, MerchantWord)) {
    services.Kind = NpcKindMerchant;
    services.Rows.insert(services.Rows.end(), kMerchantRows.begin(), kMerchantRows.end());
  }
  if (services.Kind == NpcKindOther) services.Rows.push_back(ChooseOptionService);
  return services;
}

ServiceFields FieldsForService(std::string_view service) {
  // The exact names are tested first. Any other text holding "選擇", ChooseOptionService included,
  // keeps the item's visibility.
  if (OneOf(service, {"購買", "取出", "買夠", "取夠", "存入", "賣掉"})) {
    return ServiceFields::CountAndItem;
  }
  if (Contains(service, "選擇")) return ServiceFields::CountKeepItem;
  return ServiceFields::None;
}

int32_t ServiceOptionNumber(std::string_view service, int32_t chosenNumber) {
  if (OneOf(service, {"自動存物", "存入", "取出", "取夠", "自動賣物", "賣掉"})) return 2;
  if (OneOf(service, {"購買", "買夠"})) return 1;
  if (service == ChooseOptionService) return chosenNumber;
  return 0;
}

std::string MapCaption(std::string_view pickedMapName, int32_t pickedNo) {
  return std::string(pickedMapName) + "(" + std::to_string(pickedNo) + "號地圖)";
}

std::string ProposedSaveName(std::string_view mapCaption) {
  constexpr std::u16string_view kNotInFileNames = u"\\/:*?\"<>|";
  std::u16string name = base::Big5ToUtf16(mapCaption);
  std::u16string kept;
  for (size_t i = 0; i < name.size(); ++i) {
    char16_t c = name[i];
    // The conversion turns a Big5 byte with no character into this reserved pair, and both units
    // are dropped.
    if (c == base::kReservedHigh && i + 1 < name.size() && name[i + 1] >= base::kReservedLowBase) {
      ++i;  // a byte that is no character
      continue;
    }
    if (c < 0x20 || kNotInFileNames.find(c) != std::u16string_view::npos) continue;
    kept.push_back(c);
  }
  // Without a map there is no name to propose: ".zub" alone would be taken
  // as a file of that name.
  if (kept.empty()) return {};
  // Parentheses are allowed, so a caption like "城(3號地圖)" becomes "城(3號地圖).zub".
  return base::Utf16ToBig5(kept) + ".zub";
}

std::string ReturnLine(int32_t mapIndex) {
  // mapIndex is not range-checked; it must be a valid index into both MapIds and MapNames.
  return "回到[" + std::string(MapIds[mapIndex]) + "] " + std::string(MapNames[mapIndex]);
}

std::optional<std::string> WalkLine(std::string_view mapId, std::string_view xText,
                                    std::string_view yText, std::string_view caption) {
  std::optional<int32_t> x = base::ParseInt(base::TrimView(xText));
  std::optional<int32_t> y = base::ParseInt(base::TrimView(yText));
  if (!x || !y) return std::nullopt;
  std::string id(mapId);
  // A zero in either coordinate drops both, so x 5 and y 0 give the plain map form. The caption
  // follows the closing bracket, where the checker reads nothing.
  if (*x != 0 && *y != 0) {
    return "走到地圖坐標[" + id + "," + std::to_string(*x) + "," + std::to_string(*y) + "]" +
           std::string(caption);
  }
  return "走到地圖[" + id + "]" + std::string(caption);
}

std::optional<NpcPoint> SplitNpcPoint(std::string_view npcText) {
  if (npcText.empty() || npcText.back() != ')') return std::nullopt;
  size_t open = npcText.rfind('(');
  if (open == std::string_view::npos) return std::nullopt;
  // Takes the bytes between the last "(" and the final ")". For "Guard(12,34)", open is 5 and
  // inside is "12,34", which splits at its first comma into X "12" and Y "34".
  std::string_view inside = npcText.substr(open + 1, npcText.size() - open - 2);
  size_t comma = inside.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  NpcPoint point{npcText.substr(0, open), inside.substr(0, comma), inside.substr(comma + 1)};
  // The checker reads both numbers with the same syntax, so what passes
  // here passes there.
  if (!base::ParseInt(point.X) || !base::ParseInt(point.Y)) return std::nullopt;
  return point;
}

std::string DirectPickText(std::string_view name, int32_t x, int32_t y) {
  if (x != 0 && y != 0) {
    return std::string(name) + "(" + std::to_string(x) + "," + std::to_string(y) + ")";
  }
  return std::string(name);
}

std::string NpcLine(std::string_view npcText, bool several) {
  // Several takes precedence, so a name with a point still becomes the nearest-of line, with its
  // point text kept.
  if (several) return "找到最近的" + std::string(npcText);
  if (Contains(npcText, "(")) {
    if (std::optional<NpcPoint> point = SplitNpcPoint(npcText)) {
      return "找到NPC[" + std::string(point->Name) + "](" + std::string(point->X) + "," +
             std::string(point->Y) + ")";
    }
  }
  // A name that merely holds a parenthesis is still a plain name.
  return "找到" + std::string(npcText);
}

std::vector<std::string> Step2Lines(const Step2Input& in, WizardMemory& memory) {
  std::vector<std::string> lines;
  int32_t option = ServiceOptionNumber(in.Service, in.Count);
  if (option == 0) return lines;
  // The NPC line is written only when the NPC text differs from the one of the last click that had
  // an option. Each written group is preceded by an empty line.
  bool newNpc = in.Npc != memory.LastNpc;
  if (newNpc) {
    lines.emplace_back();
    lines.push_back(NpcLine(in.Npc, in.Several));
  }
  // A new NPC forces the option line even when the service is unchanged.
  if (in.Service != memory.LastService || newNpc) {
    memory.LastService = std::string(in.Service);
    lines.emplace_back();
    lines.push_back("對話后選擇第" + std::to_string(option) + "項服務");
  }
  // LastNpc is set on every click with an option, while LastService changes only inside the branch
  // above.
  memory.LastNpc = std::string(in.Npc);
  // For ChooseOptionService the option line already carries the count, so no third line follows.
  // For example, service "購買", count 10 and item "紅色藥水" give "購買10個紅色藥水", the form of template 5.
  if (in.Service != ChooseOptionService) {
    // The literal "個" whatever the unit label shows.
    lines.push_back(in.ItemShown ? std::string(in.Service) + std::to_string(in.Count) + "個" +
                                       std::string(in.Item)
                                 : std::string(in.Service));
  }
  return lines;
}

std::vector<std::string> Step3Lines(std::string_view mapId, std::string_view caption,
                                    int taskIndex) {
  // Any task index other than 1 gives the battle line.
  return {"", "走到地圖[" + std::string(mapId) + "]" + std::string(caption), "",
          taskIndex == 1 ? "自動揀物" : "自動戰斗"};
}

std::string NpcPickRow(std::string_view mapId, std::string_view name, uint16_t x, uint16_t y) {
  int32_t map = FindMapIndex(mapId);
  // An id missing from the map table leaves the last column as blanks only.
  std::string_view mapName = map < 0 ? std::string_view() : MapNames[map];
  return Pad(mapId, 14, false) + Pad(name, 22, false) + Pad(std::to_string(x), 5, true) +
         Pad(std::to_string(y), 5, true) + "   " + Pad(mapName, 20, false);
}

}  // namespace editor
