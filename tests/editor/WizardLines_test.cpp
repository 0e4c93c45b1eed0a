// The wizard's decisions and lines on texts: the NPC box's names, services,
// option numbers, every step's lines, the direct pick's texts and the NPC
// dialog's rows; and, over random click sequences on the sample NPC list,
// that every line the wizard writes passes the script checker.
#include "editor/WizardLines.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/Big5Wide.h"
#include "editor/FormText.h"
#include "editor/MapPick.h"
#include "editor/NpcList.h"
#include "editor/TurnZub.h"
#include "editor/WizardData.h"
#include "tests/common/SampleFolder.h"

namespace editor {
namespace {

using Lines = std::vector<std::string>;

bool Accepted(const std::string& line) {
  TScriptClause clause;
  return ParseScriptLine(line, clause);
}

class WithNpcs : public ::testing::Test {
 protected:
  void TearDown() override { ClearNpcTable(); }
  void Load(std::initializer_list<const char*> lines) {
    ClearNpcTable();
    for (const char* line : lines) ASSERT_TRUE(ParseNpcLine(line)) << line;
  }
};

TEST(WizardData, CityRowsNameTheirCitiesAndItemsAreDistinct) {
  for (int c = 0; c < CityCount; ++c) {
    int32_t k = FindMapIndex(CityMapIds[c]);
    ASSERT_GE(k, 0) << CityMapIds[c];
    EXPECT_EQ(CityBoxNames[c], MapNames[k]) << "row " << c;
  }
  std::set<std::string_view> items(ItemNames.begin(), ItemNames.end());
  EXPECT_EQ(items.size(), ItemNames.size());
  for (std::string_view item : ItemNames) {
    EXPECT_FALSE(item.empty());
    EXPECT_TRUE(Accepted("購買1000個" + std::string(item))) << item;
  }
}

TEST(WizardLines, CityInteriorPrefixOnlyForACityId) {
  for (int c = 0; c < CityCount; ++c) {
    EXPECT_EQ(CityInteriorPrefix(CityMapIds[c]), CityInteriorPrefixes[c]);
  }
  EXPECT_EQ(CityInteriorPrefix("palace_01"), "");
  EXPECT_EQ(CityInteriorPrefix("Velmora"), "");
  EXPECT_EQ(CityInteriorPrefix(""), "");
}

TEST_F(WithNpcs, NpcBoxListsEachNameOnceMapFirstThenIndoorsAndCountsAll) {
  Load({"1 velmora 1 1 王都衛兵", "2 palace_07 1 1  道具商人 ", "3 velmora 2 2 道具商人",
        "4 velmora 3 3 王都衛兵", "5 palace_01 4 4 王宮總管", "6 vmr_fld01 5 5 王都衛兵",
        "7 ironhold 6 6 王都衛兵", "8 palace_13 7 7 Morvane 倉庫"});
  NpcNameList list = NpcNamesForMap("velmora");
  EXPECT_EQ(list.Names, (Lines{"王都衛兵", "道具商人", "王宮總管", "Morvane 倉庫"}));
  EXPECT_EQ(list.Counts, (std::vector<int32_t>{2, 2, 1, 1}));

  // A map that is no city lists its own records only.
  list = NpcNamesForMap("vmr_fld01");
  EXPECT_EQ(list.Names, Lines{"王都衛兵"});
  list = NpcNamesForMap("nowhere");
  EXPECT_TRUE(list.Names.empty() && list.Counts.empty());
  // An empty prefix matches nothing, even records without a map id.
  Load({"1  1 1 無地圖"});
  list = NpcNamesForMap("");
  EXPECT_EQ(list.Names, Lines{"無地圖"});
  NpcNameList none;
  AddMatchingNpcs(none, "", false);
  EXPECT_TRUE(none.Names.empty());
}

TEST(WizardLines, ServicesFollowTheWordsOfTheNpcText) {
  const Lines storage = {"自動存物", "取出", "取夠", "存入"};
  const Lines merchant = {"自動賣物", "購買", "買夠", "賣掉"};
  Lines both = storage;
  both.insert(both.end(), merchant.begin(), merchant.end());
  struct Case {
    std::string npc;
    uint8_t kind;
    Lines rows;
  } cases[] = {
      {"Morvane 倉庫", NpcKindStorage, storage},
      {"道具商人", NpcKindMerchant, merchant},
      {"Morvane銀行商人", NpcKindMerchant, both},
      {"商人Morvane", NpcKindMerchant, both},
      {"傳送師", NpcKindOther, {"選擇第"}},
      {"morvane 倉庫", NpcKindOther, {"選擇第"}},
      {"", NpcKindOther, {"選擇第"}},
      {"道具商人(12,30)", NpcKindMerchant, merchant},
  };
  for (const Case& c : cases) {
    NpcServices s = ServicesForNpc(c.npc);
    EXPECT_EQ(s.Kind, c.kind) << c.npc;
    EXPECT_EQ(Lines(s.Rows.begin(), s.Rows.end()), c.rows) << c.npc;
  }
}

TEST(WizardLines, ServiceFieldsAndOptionNumbers) {
  struct Case {
    std::string service;
    ServiceFields fields;
    int32_t option;  // with the count field at 7
  } cases[] = {
      {"自動存物", ServiceFields::None, 2},
      {"取出", ServiceFields::CountAndItem, 2},
      {"取夠", ServiceFields::CountAndItem, 2},
      {"存入", ServiceFields::CountAndItem, 2},
      {"自動賣物", ServiceFields::None, 2},
      {"賣掉", ServiceFields::CountAndItem, 2},
      {"購買", ServiceFields::CountAndItem, 1},
      {"買夠", ServiceFields::CountAndItem, 1},
      {"選擇第", ServiceFields::CountKeepItem, 7},
      {"選擇", ServiceFields::CountKeepItem, 0},
      {"選擇第 ", ServiceFields::CountKeepItem, 0},
      {"請選擇", ServiceFields::CountKeepItem, 0},
      {"交易", ServiceFields::None, 0},
      {"購買 ", ServiceFields::None, 0},
      {"", ServiceFields::None, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FieldsForService(c.service), c.fields) << c.service;
    EXPECT_EQ(ServiceOptionNumber(c.service, 7), c.option) << c.service;
  }
}

// A proposal keeps every character of the caption a file name can carry.
TEST(WizardLines, SaveNameProposals) {
  struct Case {
    std::string caption, proposal;
  };
  const Case cases[] = {
      {"灰岩山道(12號地圖)", "灰岩山道(12號地圖).zub"},
      // The map name cut in the middle of a character: its lead byte goes.
      {"(被遺忘的精靈王國地下遺\xB8(0號地圖)", "(被遺忘的精靈王國地下遺(0號地圖).zub"},
      {"a\\b/c:d*e?f\"g<h>i|j\x01k\tl", "abcdefghijkl.zub"},
      // Trail bytes 0x5C and 0x7C are halves of characters, not \ and |.
      {"功許帆(3號地圖)", "功許帆(3號地圖).zub"},
      // No map, no name: ".zub" alone would be taken as a file of that name.
      {"", ""},
      {"?*", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProposedSaveName(c.caption), c.proposal) << c.caption;
  }

  // Every row of the picker's list: the picker cuts long names between
  // characters, so every caption is its own proposal, and no proposal holds
  // a byte that is no character.
  for (const std::string& row : OtherMapsRows()) {
    std::string caption = MapCaption(SplitOtherMapsRow(row).MapName.View(), 0);
    std::string proposal = ProposedSaveName(caption);
    EXPECT_EQ(base::Big5ToUtf16(proposal).find(base::kReservedHigh), std::u16string::npos) << row;
    EXPECT_EQ(proposal, caption + ".zub") << row;
  }
}

TEST(WizardLines, StepOneLines) {
  int32_t k = FindMapIndex("velmora");
  EXPECT_EQ(ReturnLine(k), "回到[velmora] 維爾摩拉王都");
  EXPECT_EQ(MapCaption("灰岩山道", 12), "灰岩山道(12號地圖)");
  EXPECT_EQ(MapCaption("(灰岩山道)", 0), "(灰岩山道)(0號地圖)");

  const std::string cap = "灰岩山道(12號地圖)";
  struct Case {
    std::string x, y;
    std::optional<std::string> line;
  } cases[] = {
      {"0", "0", "走到地圖[irh_fld01]" + cap},
      {"0", "5", "走到地圖[irh_fld01]" + cap},
      {"5", "0", "走到地圖[irh_fld01]" + cap},
      {"-3", "5", "走到地圖坐標[irh_fld01,-3,5]" + cap},
      {" 12 ", "\t40", "走到地圖坐標[irh_fld01,12,40]" + cap},
      {"$10", "x1F", "走到地圖坐標[irh_fld01,16,31]" + cap},
      {"", "5", std::nullopt},
      {"3", "五", std::nullopt},
      {"1.5", "2", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<std::string> line = WalkLine("irh_fld01", c.x, c.y, cap);
    EXPECT_EQ(line, c.line) << c.x << "," << c.y;
    if (line) EXPECT_TRUE(Accepted(*line)) << *line;
  }
}

TEST(WizardLines, DirectPickTextsAndTheNpcLineOfEach) {
  EXPECT_EQ(DirectPickText("傳送師", 150, 96), "傳送師(150,96)");
  EXPECT_EQ(DirectPickText("傳送師", -3, 5), "傳送師(-3,5)");
  EXPECT_EQ(DirectPickText("傳送師", 0, 96), "傳送師");
  EXPECT_EQ(DirectPickText("傳送師", 150, 0), "傳送師");

  struct Case {
    std::string npc;
    bool several;
    std::string line;
  } cases[] = {
      {"傳送師", false, "找到傳送師"},
      {"王都衛兵", true, "找到最近的王都衛兵"},
      {"傳送師(150,96)", false, "找到NPC[傳送師](150,96)"},
      {"傳送師(-3,5)", false, "找到NPC[傳送師](-3,5)"},
      // The numbers are those of the last parentheses; the name keeps its own.
      {"商人(北)(10,20)", false, "找到NPC[商人(北)](10,20)"},
      // Parentheses that hold no point leave the name a plain name.
      {"商人(北)", false, "找到商人(北)"},
      {"商人(1,)", false, "找到商人(1,)"},
      {"商人(a,2)", false, "找到商人(a,2)"},
      {"商人(1,2) ", false, "找到商人(1,2) "},
      {"(", false, "找到("},
      {"", false, "找到"},
  };
  for (const Case& c : cases) {
    std::string line = NpcLine(c.npc, c.several);
    EXPECT_EQ(line, c.line) << c.npc;
    EXPECT_TRUE(Accepted(line)) << line;
  }
  TScriptClause clause;
  ASSERT_TRUE(ParseScriptLine("找到NPC[商人(北)](10,20)", clause));
  EXPECT_EQ(clause.CommandNo, 13);
  EXPECT_EQ(clause.Str1.View(), "商人(北)");
  EXPECT_EQ(clause.Num1, 10);
  EXPECT_EQ(clause.Num2, 20);
}

// One step-2 click after another on the same memory: what each appends.
TEST(WizardLines, StepTwoWritesOnlyWhatChanged) {
  struct Click {
    std::string service, npc;
    Lines lines;
    int32_t count = 5;
    bool item = true;
    bool several = false;
  };
  struct Case {
    const char* what;
    WizardMemory start;
    std::vector<Click> clicks;
  } cases[] = {
      {"same NPC and service twice: one NPC line, one option line",
       {},
       {{"購買", "道具商人", {"", "找到道具商人", "", "對話后選擇第1項服務", "購買5個紅色藥水"}},
        {"購買", "道具商人", {"購買5個紅色藥水"}}}},
      {"same NPC, another service",
       {},
       {{"購買", "道具商人", {"", "找到道具商人", "", "對話后選擇第1項服務", "購買5個紅色藥水"}},
        {"賣掉", "道具商人", {"", "對話后選擇第2項服務", "賣掉5個紅色藥水"}}}},
      {"same service, another NPC",
       {},
       {{"購買", "道具商人", {"", "找到道具商人", "", "對話后選擇第1項服務", "購買5個紅色藥水"}},
        {"購買", "武器商人", {"", "找到武器商人", "", "對話后選擇第1項服務", "購買5個紅色藥水"}}}},
      {"選擇第 twice for one NPC, then for another",
       {},
       {{"選擇第", "傳送師", {"", "找到傳送師", "", "對話后選擇第5項服務"}, 5, false},
        {"選擇第", "傳送師", {}, 9, false},
        {"選擇第", "占星師", {"", "找到占星師", "", "對話后選擇第3項服務"}, 3, false}}},
      {"a service without item fields is written alone",
       {},
       {{"自動存物",
         "Morvane 倉庫",
         {"", "找到Morvane 倉庫", "", "對話后選擇第2項服務", "自動存物"},
         5,
         false}}},
      {"no NPC and none before: option and service only",
       {},
       {{"購買", "", {"", "對話后選擇第1項服務", "購買5個紅色藥水"}}}},
      {"no NPC after one: an empty NPC line",
       {"道具商人", "購買"},
       {{"購買", "", {"", "找到", "", "對話后選擇第1項服務", "購買5個紅色藥水"}}}},
      {"a name on several records",
       {},
       {{"購買",
         "王都衛兵",
         {"", "找到最近的王都衛兵", "", "對話后選擇第1項服務", "購買5個紅色藥水"},
         5,
         true,
         true}}},
      {"a direct pick with a point",
       {},
       {{"購買",
         "道具商人(140,120)",
         {"", "找到NPC[道具商人](140,120)", "", "對話后選擇第1項服務", "購買5個紅色藥水"}}}},
      {"a typed text that is no service writes nothing and remembers nothing",
       {},
       {{"交易", "道具商人", {}},
        {"選擇", "道具商人", {}},
        {"購買", "道具商人", {"", "找到道具商人", "", "對話后選擇第1項服務", "購買5個紅色藥水"}}}},
  };
  for (const Case& c : cases) {
    WizardMemory memory = c.start;
    for (size_t i = 0; i < c.clicks.size(); ++i) {
      const Click& k = c.clicks[i];
      Step2Input in{k.service, k.npc, k.several, k.count, k.item, "紅色藥水"};
      EXPECT_EQ(Step2Lines(in, memory), k.lines) << c.what << ", click " << i + 1;
    }
  }
}

TEST(WizardLines, StepTwoMemoryAndTheItemBoxText) {
  WizardMemory memory;
  Step2Input buy{"購買", "道具商人", false, 1, true, "物品名稱"};
  EXPECT_EQ(Step2Lines(buy, memory).back(), "購買1個物品名稱");
  EXPECT_EQ(memory.LastNpc, "道具商人");
  EXPECT_EQ(memory.LastService, "購買");
  Step2Input typed{"交易", "傳送師", false, 1, false, ""};
  EXPECT_TRUE(Step2Lines(typed, memory).empty());
  EXPECT_EQ(memory.LastNpc, "道具商人");
  // An empty item row still makes a line the checker takes.
  Step2Input empty{"取出", "道具商人", false, 3, true, ""};
  EXPECT_EQ(Step2Lines(empty, memory), (Lines{"", "對話后選擇第2項服務", "取出3個"}));
  EXPECT_EQ(memory.LastService, "取出");
}

TEST(WizardLines, StepThreeLines) {
  EXPECT_EQ(Step3Lines("irh_mine1", "廢棄礦坑(40號地圖)", 0),
            (Lines{"", "走到地圖[irh_mine1]廢棄礦坑(40號地圖)", "", "自動戰斗"}));
  EXPECT_EQ(Step3Lines("irh_mine1", "(廢棄礦坑)(0號地圖)", 1),
            (Lines{"", "走到地圖[irh_mine1](廢棄礦坑)(0號地圖)", "", "自動揀物"}));
}

// The script of a city, a merchant and a target map, as the wizard writes it.
TEST(WizardLines, TheExampleScript) {
  WizardMemory memory;
  Lines script = {ReturnLine(FindMapIndex("jadeport"))};
  auto add = [&script](const Lines& lines) {
    script.insert(script.end(), lines.begin(), lines.end());
  };
  Step2Input buy{"購買", "雜貨商人", false, 5, true, "蒼蠅翅膀"};
  add(Step2Lines(buy, memory));
  add(Step3Lines("jdp_fld03", "翡翠海岸(30號地圖)", 0));
  EXPECT_EQ(script, (Lines{"回到[jadeport] 翡翠港", "", "找到雜貨商人", "", "對話后選擇第1項服務",
                           "購買5個蒼蠅翅膀", "", "走到地圖[jdp_fld03]翡翠海岸(30號地圖)", "",
                           "自動戰斗"}));
  for (const std::string& line : script) EXPECT_TRUE(Accepted(line)) << line;
}

TEST(NpcPickRows, ColumnsOfFixedByteWidthsNeverCut) {
  std::string row = NpcPickRow("velmora", "王都衛兵", 156, 189);
  EXPECT_EQ(row, "velmora       王都衛兵                156  189   維爾摩拉王都        ");
  // The name fills bytes 15 to 36, x 37 to 41, y 42 to 46 (counted from 1).
  EXPECT_EQ(row.substr(14, 22), "王都衛兵              ");
  EXPECT_EQ(row.substr(36, 5), "  156");
  EXPECT_EQ(row.substr(41, 5), "  189");
  EXPECT_EQ(NpcPickRow("unknown_map", "X", 65535, 0),
            "unknown_map   X                     65535    0                       ");
  // A field longer than its width is written whole and pushes the rest.
  EXPECT_EQ(NpcPickRow("map_id_of_16byte", "", 1, 2),
            "map_id_of_16byte                          1    2                       ");
}

// ---- Random click sequences on the sample NPC list ----

// What the wizard page holds, as far as its lines depend on it, changed the
// way the page's handlers change it.
struct Page {
  NpcNameList npcBox;
  int npcRow = -1;
  std::string npcText;
  Lines serviceRows;
  std::string service = "交易";
  bool itemShown = false;
  int32_t count = 1;
  std::string item = "物品名稱";
  std::string otherMap, otherCaption, targetMap, targetCaption;
  int task = 0;
  bool cityLocked = false;
  WizardMemory memory;

  void NpcChanged() {
    itemShown = false;
    NpcServices s = ServicesForNpc(npcText);
    serviceRows.assign(s.Rows.begin(), s.Rows.end());
    service = serviceRows[0];
  }
  void ServiceChanged() {
    ServiceFields f = FieldsForService(service);
    if (f != ServiceFields::CountKeepItem) itemShown = f == ServiceFields::CountAndItem;
  }
  void FillNpcBox(std::string_view mapId) {
    npcBox = NpcNamesForMap(mapId);
    npcRow = -1;
    npcText.clear();
  }
};

TEST(WizardRandom, EveryLineTheWizardWritesPassesTheChecker) {
  ASSERT_TRUE(LoadNpcTable(SampleFolder() / "npcs.ini"));
  ASSERT_GT(NpcCount(), 0);
  const Lines typedServices = {"購買", "選擇", "選擇第", "交易", "賣掉", "", "存入"};
  const Lines typedNames = {"傳送師", "商人(北)", "Morvane 倉庫", "無名氏 甲"};
  std::mt19937 random(20261214);
  auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };

  size_t written = 0;
  for (int run = 0; run < 200; ++run) {
    Page page;
    Lines script;
    auto write = [&](const Lines& lines) {
      for (const std::string& line : lines) {
        ASSERT_TRUE(Accepted(line))
            << "run " << run << ": " << line << " (" << GetParseError() << ")";
        script.push_back(line);
      }
    };
    for (int step = 0; step < 40; ++step) {
      switch (pick(13)) {
        case 0:  // a city is chosen
          if (!page.cityLocked) page.FillNpcBox(CityMapIds[pick(CityCount)]);
          break;
        case 1:  // the city button
          if (!page.cityLocked) {
            script.clear();
            write({ReturnLine(FindMapIndex(CityMapIds[pick(CityCount)]))});
            page.cityLocked = true;
            page.memory.LastNpc.clear();
          }
          break;
        case 2: {  // another map is picked for step 1
          if (page.cityLocked) break;
          size_t m = pick(MapCount);
          page.otherMap = MapIds[m];
          page.otherCaption = MapCaption(MapNames[m], static_cast<int32_t>(pick(96)));
          page.FillNpcBox(page.otherMap);
          break;
        }
        case 3: {  // the step-1 walk button
          if (page.cityLocked || page.otherCaption.empty()) break;
          const Lines numbers = {"0", "5", "-3", " 12 ", "", "a", "65535"};
          write({""});
          if (auto line = WalkLine(page.otherMap, numbers[pick(numbers.size())],
                                   numbers[pick(numbers.size())], page.otherCaption)) {
            write({*line});
            page.memory.LastNpc.clear();
          }
          break;
        }
        case 4:  // an NPC row is chosen
          if (page.npcBox.Names.empty()) break;
          page.npcRow = static_cast<int>(pick(page.npcBox.Names.size()));
          page.npcText = page.npcBox.Names[page.npcRow];
          page.NpcChanged();
          break;
        case 5: {  // the direct pick, from the list or typed
          std::string name = pick(2) ? typedNames[pick(typedNames.size())]
                                     : base::Trim(NpcTable()[pick(NpcCount())].Name.View());
          int32_t x = pick(3) ? static_cast<int32_t>(pick(70000)) - 100 : 0;
          int32_t y = pick(3) ? static_cast<int32_t>(pick(70000)) - 100 : 0;
          if (x != 0 && y != 0) page.npcRow = -1;
          page.npcText = DirectPickText(name, x, y);
          page.NpcChanged();
          break;
        }
        case 6:  // a service row is chosen
          if (page.serviceRows.empty()) break;
          page.service = page.serviceRows[pick(page.serviceRows.size())];
          page.ServiceChanged();
          break;
        case 7:  // a service is typed
          page.service = typedServices[pick(typedServices.size())];
          page.ServiceChanged();
          break;
        case 8:  // count and item
          page.count = static_cast<int32_t>(1 + pick(1000));
          page.item = pick(ItemNameCount + 1) < ItemNameCount ? ItemNames[pick(ItemNameCount)] : "";
          break;
        case 9: {  // the step-2 button
          bool several = page.npcRow >= 0 && page.npcBox.Counts[page.npcRow] > 1;
          write(Step2Lines(
              {page.service, page.npcText, several, page.count, page.itemShown, page.item},
              page.memory));
          break;
        }
        case 10: {  // the target map and the task
          size_t m = pick(MapCount);
          page.targetMap = MapIds[m];
          page.targetCaption = MapCaption(MapNames[m], static_cast<int32_t>(pick(96)));
          page.task = static_cast<int>(pick(2));
          break;
        }
        case 11:  // the step-3 button
          if (!page.targetCaption.empty())
            write(Step3Lines(page.targetMap, page.targetCaption, page.task));
          break;
        default:  // "清空"
          script.clear();
          page.memory.LastNpc.clear();
          page.cityLocked = false;
          break;
      }
      if (HasFatalFailure()) return;
    }
    written += script.size();
  }
  EXPECT_GT(written, 1000u);
  ClearNpcTable();
}

}  // namespace
}  // namespace editor
