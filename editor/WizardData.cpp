/*
 * Fixed texts for the wizard's city and item boxes. City rows must stay in the order of
 * CityMapIds, and item rows in the order the box shows them.
 */
#include "editor/WizardData.h"

namespace editor {

const std::array<std::string_view, CityCount> CityBoxNames = {
    "維爾摩拉王都", "鐵壁要塞", "翡翠港", "霧谷精靈村", "沙門綠洲", "琥珀鎮", "星望城", "霜峰雪城",
};

const std::array<std::string_view, ItemNameCount> ItemNames = {
    "紅色藥水", "橙色藥水", "白色藥水", "藍色藥水", "綠色藥水", "解毒藥草", "聖水",
    "蒼蠅翅膀", "蝴蝶翅膀", "復活羽毛", "箭矢",     "銀箭",     "火焰箭",   "鐵礦石",
    "魔力礦石", "木材",     "獸皮",     "麵包",     "烤肉",     "蘋果",     "胡蘿蔔",
    "放大鏡",   "寶石原石", "傳送卷軸", "回城卷軸",
};

}  // namespace editor
