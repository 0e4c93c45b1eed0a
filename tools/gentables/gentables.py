#!/usr/bin/env python3
"""Writes the editor's built-in game tables and the sample product data.

    python3 tools/gentables/gentables.py

produces, from the game data below:
  editor/FormText.cpp                 maps, world-map entries, cities, popup texts
  data/Setting/Default/npcs.ini       the sample NPC list (Big5, CR/LF)
  data/Setting/Default/scrhelp.txt    the command help (Big5, CR/LF)
  editor/MapPickTables.cpp            the map picker's areas and the maps its list never offers

Every count and width rule of the tables is checked here before anything is
written, so a change of the data that breaks one stops the script. Text is
converted to Big5 with iconv's CP950 (the converter the compiler uses), so a
character that Big5 lacks stops the script as well. Not shipped.
"""

import collections
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def big5_many(texts):
    """The Big5 bytes of each text (iconv CP950; fails on a character Big5 lacks)."""
    joined = "\n".join(texts).encode("utf-8")
    out = subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP950"], input=joined,
                         capture_output=True, check=True).stdout
    parts = out.split(b"\n")
    assert len(parts) == len(texts)
    return parts


def big5_len(text):
    return len(big5_many([text])[0])


# ---------------------------------------------------------------------------
# Maps. Each region lists its city, the maps of the world-map picture around
# it, its dungeons (the first level is on the picture, the deeper ones are
# not) and the city's indoor maps.

def levels(stem, first, last, name, width=1):
    return [(f"{stem}{i:0{width}d}", name) for i in range(first, last + 1)]


# (city id, indoor prefix, display name); the order is that of the main
# window's city box.
CITIES = [
    ("velmora", "palace_", "維爾摩拉王都"),
    ("ironhold", "forge_in", "鐵壁要塞"),
    ("jadeport", "wharf_", "翡翠港"),
    ("mistvale", "elfhall_", "霧谷精靈村"),
    ("sandgate", "oasis_in", "沙門綠洲"),
    ("amber", "tavern_", "琥珀鎮"),
    ("starwatch", "observ_", "星望城"),
    ("frostpk", "snowlodge", "霜峰雪城"),
]

# Per region: fields and dungeon entrances on the picture, dungeon levels
# below them (not on the picture), indoor maps (not on the picture).
REGIONS = {
    "velmora": dict(
        world=levels("vmr_fld0", 1, 3, "維爾摩拉南郊") + levels("vmr_fld0", 4, 6, "維爾摩拉東郊")
        + levels("vmr_fld0", 7, 8, "王都北方麥田")
        + [("vmr_sewer1", "王都地下水道"), ("vmr_tomb1", "王家陵墓")],
        deep=levels("vmr_sewer", 2, 5, "王都地下水道") + levels("vmr_tomb", 2, 4, "王家陵墓"),
        indoor=[("palace_01", "維爾摩拉王宮"), ("palace_02", "王宮謁見廳"),
                ("palace_03", "王都騎士團本部")]
        + levels("palace_", 4, 5, "王都大教堂", 2) + [("palace_06", "王都武器店"),
                                                   ("palace_07", "王都道具店"),
                                                   ("palace_08", "王都冒險者公會")]
        + levels("palace_", 9, 12, "王都民宅", 2) + [("palace_13", "王都倉庫")],
    ),
    "ironhold": dict(
        world=levels("irh_fld0", 1, 3, "灰岩山道") + levels("irh_fld0", 4, 7, "鐵礦丘陵")
        + [("irh_mine1", "廢棄礦坑")],
        deep=levels("irh_mine", 2, 8, "廢棄礦坑"),
        indoor=levels("forge_in0", 1, 3, "鐵壁鍛造工坊") + [("forge_in04", "要塞指揮所"),
                                                       ("forge_in05", "鐵壁酒館")]
        + levels("forge_in0", 6, 8, "鐵壁要塞民宅") + [("forge_in09", "鐵壁倉庫")],
    ),
    "jadeport": dict(
        world=levels("jdp_fld0", 1, 3, "翡翠海岸") + levels("jdp_fld0", 4, 6, "珊瑚沙灘")
        + [("jdp_wreck1", "沉船遺跡")],
        deep=levels("jdp_wreck", 2, 5, "沉船遺跡") + levels("jdp_sea0", 1, 8, "海底神殿"),
        indoor=levels("wharf_0", 1, 2, "翡翠港商會") + [("wharf_03", "港口酒館"),
                                                  ("wharf_04", "造船廠")]
        + levels("wharf_0", 5, 7, "翡翠港民宅") + [("wharf_08", "燈塔內部"),
                                                ("wharf_09", "港口倉庫")],
    ),
    "mistvale": dict(
        world=levels("mst_fld0", 1, 4, "迷霧森林") + levels("mst_fld0", 5, 6, "月影湖畔")
        + levels("mst_fld0", 7, 8, "古樹林道") + [("mst_fairy1", "妖精之塚")],
        deep=levels("mst_fairy", 2, 4, "妖精之塚"),
        indoor=[("elfhall_01", "精靈長老之家")] + levels("elfhall_0", 2, 5, "精靈村樹屋")
        + [("elfhall_06", "藥草師小屋"), ("elfhall_07", "精靈神殿")],
    ),
    "sandgate": dict(
        world=levels("snd_fld", 1, 5, "灼熱沙漠", 2) + levels("snd_fld", 6, 8, "流沙之地", 2)
        + levels("snd_fld", 9, 10, "沙門綠洲外圍", 2)
        + [("snd_pyra1", "古王金字塔"), ("snd_worm1", "沙蟲巢穴")],
        deep=levels("snd_pyra", 2, 8, "古王金字塔") + levels("snd_worm", 2, 4, "沙蟲巢穴"),
        indoor=levels("oasis_in0", 1, 2, "綠洲旅店") + [("oasis_in03", "沙門市集")]
        + levels("oasis_in0", 4, 6, "沙門民宅") + [("oasis_in07", "沙門倉庫")],
    ),
    "amber": dict(
        world=levels("amb_fld0", 1, 3, "琥珀麥田") + levels("amb_fld0", 4, 6, "風車丘陵")
        + [("amb_hive1", "蜂巢洞窟")],
        deep=levels("amb_hive", 2, 4, "蜂巢洞窟"),
        indoor=levels("tavern_0", 1, 2, "琥珀鎮酒館") + [("tavern_03", "磨坊內部")]
        + levels("tavern_0", 4, 6, "琥珀鎮民宅") + [("tavern_07", "琥珀鎮雜貨店")],
    ),
    "starwatch": dict(
        world=levels("stw_fld0", 1, 3, "星落平原") + levels("stw_fld0", 4, 6, "水晶湖")
        + [("stw_tower1", "魔導塔")],
        deep=levels("stw_tower", 2, 9, "魔導塔") + [("stw_tower10", "魔導塔")],
        indoor=levels("observ_0", 1, 3, "觀星塔") + levels("observ_0", 4, 6, "魔法學院")
        + [("observ_07", "星望城圖書館")] + levels("observ_0", 8, 9, "星望城民宅"),
    ),
    "frostpk": dict(
        world=levels("frp_fld0", 1, 4, "冰封雪原") + levels("frp_fld0", 5, 7, "霜狼山谷")
        + [("frp_ice1", "冰晶洞窟")],
        deep=levels("frp_ice", 2, 7, "冰晶洞窟"),
        indoor=[("snowlodge_01", "雪城城主府")] + levels("snowlodge_0", 2, 4, "雪城民宅")
        + [("snowlodge_05", "雪城酒館"), ("snowlodge_06", "毛皮商行")],
    ),
}

# Maps of the picture between the regions. The mountain range spans three
# areas of the picture.
RANGE_ID = "dragonspn"
BORDER = [(RANGE_ID, "龍脊山脈")] + levels("road_0", 1, 4, "邊境古道") \
    + levels("swamp_0", 1, 3, "黑沼澤") + levels("oldwar_0", 1, 2, "古戰場") \
    + levels("relay_0", 1, 2, "荒野驛站") + levels("giant_0", 1, 2, "巨人峽谷") \
    + levels("ruins_0", 1, 3, "廢墟之城")

# Dungeons and islands reached only through other maps: never on the picture.
OFF_PICTURE = (
    levels("lab_", 1, 12, "地下迷宮", 2) + levels("clock_0", 1, 5, "時計塔")
    + levels("oldlib_0", 1, 4, "古代圖書館") + levels("ghost_0", 1, 6, "幽靈古堡")
    + levels("orc_0", 1, 6, "獸人部落") + levels("ant_0", 1, 5, "螞蟻地洞")
    + levels("hell_0", 1, 6, "地獄之門") + levels("skyisle_0", 1, 4, "天空浮島")
    + levels("crysvein_0", 1, 5, "水晶礦脈") + levels("isle_0", 1, 4, "無人島")
    + levels("pirate_0", 1, 5, "海盜洞窟") + levels("abbey_0", 1, 4, "廢棄修道院")
    + levels("lizard_0", 1, 4, "蜥蜴人沼澤") + levels("deadvale_0", 1, 5, "死者之谷")
    + levels("lavacave_0", 1, 5, "熔岩洞穴") + levels("wolfwood_0", 1, 4, "狼人森林")
    + levels("stones_0", 1, 4, "巨石陣") + levels("sealtmp_0", 1, 5, "封印神殿")
    + levels("lostwood_0", 1, 4, "迷途之森") + levels("toyfact_0", 1, 5, "玩具工廠")
    + levels("timehall_0", 1, 4, "時光迴廊")
)

# Quest maps with long names; each name belongs to one map only.
QUEST = [
    ("lostelf1", "被遺忘的精靈王國地下遺跡第1層"),
    ("lostelf2", "被遺忘的精靈王國地下遺跡第2層"),
    ("lostelf3", "被遺忘的精靈王國地下遺跡第3層"),
    ("dragnest1", "古代巨龍沉睡的火山洞窟第1層"),
    ("dragnest2", "古代巨龍沉睡的火山洞窟第2層"),
    ("dragnest3", "古代巨龍沉睡的火山洞窟第3層"),
    ("riftcity_e", "時空裂縫彼端的失落之城東區"),
    ("riftcity_w", "時空裂縫彼端的失落之城西區"),
    ("obsidfort", "亡靈騎士團盤據的黑曜石要塞"),
    ("crystpal", "海龍王沉沒於深海的水晶宮殿"),
    ("skygarden", "天空之城艾爾菲斯的空中庭園"),
    ("witchmsh1", "女巫森林深處的迷霧沼澤第1區"),
    ("witchmsh2", "女巫森林深處的迷霧沼澤第2區"),
    ("lavatmp", "熾炎魔神封印的熔岩地下神殿"),
    ("cursetomb", "被詛咒的古代王陵最深處墓室"),
    ("frostrift", "冰霜巨人沉眠的永凍冰河裂谷"),
    ("thiefauct", "盜賊公會秘密據點地下拍賣場"),
    ("treeroot", "遠古樹靈守護的世界之樹根部"),
    ("goldtmp", "沙漠之王長眠的黃金神殿迴廊"),
    ("ghostship", "幽靈船艾德格號的船長室與貨艙"),
    ("startop", "星之塔最頂層的觀測者回廊"),
    ("floatruin", "浮空島嶼上的失落文明遺跡"),
    ("blackdrg2", "黑龍巢穴外圍的熔岩地帶2"),
]

# Maps that the map picker's list never offers: training grounds, job tests,
# arenas, guild castles, event maps and staff rooms.
HIDDEN = (
    levels("novice_", 1, 10, "新手訓練場", 2)
    + levels("job_swd", 1, 2, "劍士試煉場") + levels("job_mag", 1, 2, "法師試煉場")
    + levels("job_arc", 1, 2, "弓手試煉場") + levels("job_prs", 1, 2, "祭司試煉場")
    + levels("job_thf", 1, 2, "盜賊試煉場") + levels("job_smt", 1, 2, "鍛冶師試煉場")
    + levels("arena_0", 1, 6, "競技場") + levels("duel_0", 1, 4, "決鬥場")
    + levels("gc_lion", 1, 3, "獅心城堡") + levels("gc_eagle", 1, 3, "銀鷹城堡")
    + levels("gc_rose", 1, 3, "薔薇城堡") + levels("gc_obsid", 1, 3, "黑曜城堡")
    + levels("gc_wolf", 1, 3, "蒼狼城堡")
    + [("jail", "地下監獄"), ("jail_2", "地下監獄")]
    + levels("xmas_0", 1, 3, "聖誕雪村") + levels("newyear_0", 1, 2, "新年祭會場")
    + [("wedding", "結婚禮堂"), ("gm_room", "GM休息室")]
    + levels("gvg_wait", 1, 4, "攻城戰準備區") + levels("evmaze_", 1, 3, "活動迷宮")
)


# The areas of the world-map picture, one per entry of the world-map table and
# in its order: (left, top, width, height) in pixels of the picture. A point
# on an area's bottom edge is inside it, one on its right edge is not; where
# two areas share pixels the earlier entry wins. The top-left corner (the
# picker's labels), the strip at the top right (its hint and its button) and
# the spot at (8, 352) where the picker names the western coast stay free.
WORLD_RECTS = [
    # 1-9: the frozen north; the city's area and the one below it share y = 44.
    (386, 2, 40, 42), (386, 44, 40, 40), (346, 50, 40, 38), (426, 4, 38, 40),
    (426, 76, 40, 40), (346, 88, 40, 40), (386, 84, 40, 40), (306, 56, 40, 38),
    (426, 116, 36, 36),
    # 10-20: the royal capital in the middle of the continent.
    (266, 196, 42, 42), (266, 238, 40, 40), (266, 278, 40, 40), (226, 258, 40, 40),
    (308, 196, 40, 40), (348, 176, 40, 40), (348, 216, 40, 40), (266, 156, 40, 40),
    (266, 116, 40, 40), (306, 236, 38, 38), (226, 218, 40, 40),
    # 21-29: the iron hills in the east.
    (520, 120, 40, 40), (480, 80, 40, 40), (520, 80, 40, 40), (560, 80, 40, 40),
    (560, 120, 40, 40), (600, 100, 40, 40), (480, 120, 40, 40), (480, 160, 40, 40),
    (520, 160, 38, 38),
    # 30-39: the misty forest east of the mountain range.
    (186, 96, 40, 40), (146, 56, 40, 40), (186, 56, 40, 40), (226, 56, 40, 40),
    (226, 96, 40, 40), (146, 96, 40, 40), (146, 136, 40, 40), (186, 136, 40, 40),
    (226, 136, 40, 40), (266, 80, 29, 30),
    # 40-52: the southern desert.
    (360, 400, 40, 40), (320, 400, 40, 40), (280, 400, 40, 40), (280, 440, 40, 40),
    (320, 440, 40, 40), (360, 440, 40, 40), (400, 440, 40, 40), (440, 440, 40, 40),
    (440, 400, 40, 40), (400, 400, 40, 40), (360, 360, 40, 40), (480, 448, 40, 44),
    (320, 360, 40, 40),
    # 53-60: the amber fields in the west.
    (106, 206, 40, 40), (66, 206, 40, 40), (66, 166, 40, 40), (106, 166, 40, 40),
    (146, 186, 40, 40), (146, 226, 40, 40), (106, 246, 40, 40), (66, 246, 40, 40),
    # 61-68: the star plains in the east.
    (560, 240, 40, 40), (560, 200, 40, 40), (600, 220, 40, 40), (520, 200, 40, 40),
    (520, 240, 40, 40), (520, 280, 40, 40), (560, 280, 40, 40), (600, 260, 40, 40),
    # 69-78: swamp, old battlefield, giants' canyon and ruins towards the south-east.
    (388, 206, 40, 40), (428, 226, 40, 40), (388, 246, 40, 40), (440, 300, 40, 40),
    (480, 320, 40, 40), (520, 340, 40, 40), (560, 360, 40, 40), (519, 416, 40, 40),
    (559, 406, 40, 41), (599, 406, 41, 41),
    # 79-81: the mountain range, three areas of one map, south to north.
    (104, 124, 42, 39), (106, 84, 40, 39), (105, 43, 40, 39),
    # 82-89: the western coast and its port.
    (0, 368, 40, 42), (40, 368, 40, 40), (40, 408, 40, 40), (0, 410, 40, 40),
    (0, 450, 40, 40), (40, 448, 40, 40), (80, 448, 40, 40), (80, 408, 40, 40),
    # 90-95: the old road and its relay stations towards the desert.
    (120, 420, 40, 40), (160, 400, 40, 40), (200, 380, 40, 40), (240, 360, 40, 40),
    (160, 440, 40, 40), (240, 400, 40, 40),
]

# Where the picker's own texts lie over the picture (left, top, width,
# height); no area may reach into them.
PICKER_TEXTS = [(22, 6, 41, 21), (72, 8, 145, 13), (72, 24, 129, 17), (191, 37, 156, 13),
                (488, 20, 110, 20), (448, 48, 169, 24), (8, 352, 90, 14)]

# The region that the picker's label at (8, 352) names.
WEST_REGION_NAME = "西方翡翠海岸"


def build_maps():
    """MapIds/MapNames rows in table order, with a group heading per block."""
    groups = []  # (heading, rows)
    for city_id, prefix, city_name in CITIES:
        r = REGIONS[city_id]
        groups.append((f"{city_name} ({city_id}), its surroundings and dungeons",
                       [(city_id, city_name)] + r["world"] + r["deep"]))
        groups.append((f"{city_name}: indoor maps ({prefix}...)", r["indoor"]))
    groups.append(("Between the regions", BORDER))
    groups.append(("Dungeons and islands reached only through other maps", OFF_PICTURE))
    groups.append(("Quest maps", QUEST))
    groups.append(("Training grounds, job tests, arenas, guild castles, event maps", HIDDEN))
    return groups


def build_world():
    """The map of each area of the world-map picture, in the picture's order."""
    # Area 0 is the northern city, area 81 the western port; 78 to 80 are the
    # three areas of the mountain range.
    first, west = "frostpk", "jadeport"
    after = [m for m, _ in REGIONS[west]["world"]] + [m for m, _ in BORDER if m.startswith(("road_", "relay_"))]
    before = [first] + [m for m, _ in REGIONS[first]["world"]]
    for city_id, _, _ in CITIES:
        if city_id in (first, west):
            continue
        before += [city_id] + [m for m, _ in REGIONS[city_id]["world"]]
    before += [m for m, _ in BORDER if m != RANGE_ID and m not in after]
    return before + [RANGE_ID] * 3 + [west] + after


# ---------------------------------------------------------------------------
# Checks of every rule the readers rely on.

ID_RE = re.compile(r"^[A-Za-z0-9_-]{4,12}$")


def check(groups, world):
    rows = [row for _, g in groups for row in g]
    ids = [i for i, _ in rows]
    names = [n for _, n in rows]
    b5 = dict(zip(names, big5_many(names)))
    blen = {n: len(b) for n, b in b5.items()}
    hidden = [i for i, _ in HIDDEN]
    cities = [c for c, _, _ in CITIES]
    prefixes = [p for _, p, _ in CITIES]
    name_of = dict(rows)

    assert len(rows) == 409, len(rows)
    assert len(set(ids)) == 409, [i for i, c in collections.Counter(ids).items() if c > 1]
    assert all(ID_RE.match(i) for i in ids), [i for i in ids if not ID_RE.match(i)]
    assert min(map(len, ids)) == 4 and max(map(len, ids)) == 12
    assert len(set(names)) == 150, len(set(names))
    assert all(6 <= blen[n] <= 29 for n in names)
    assert min(blen.values()) == 6 and max(blen.values()) == 29
    long_rows = [n for n in names if blen[n] > 24]
    assert len(long_rows) == 20 and len(set(long_rows)) == 20, len(long_rows)

    assert len(world) == 95 and len(set(world)) == 93
    assert world[78] == world[79] == world[80] == RANGE_ID
    assert all(world.count(m) == 1 for m in world if m != RANGE_ID)
    assert all(m in ids and len(m) <= 10 for m in world)
    assert world[0] in cities and world[81] in cities
    assert all(blen[name_of[m]] <= 24 for m in world)

    assert len(cities) == 8 and all(c in ids and c in world and 5 <= len(c) <= 9 for c in cities)
    assert all(6 <= len(p) <= 9 for p in prefixes)
    for c, p in zip(cities, prefixes):
        assert not c.startswith(p), c
        assert any(i.startswith(p) for i in ids), p
    for i in ids:  # an indoor map belongs to one city only
        assert sum(i.startswith(p) for p in prefixes) <= 1, i
    for p, (c, _, _) in zip(prefixes, CITIES):
        indoor = {m for m, _ in REGIONS[c]["indoor"]}
        assert {i for i in ids if i.startswith(p)} == indoor, c

    assert len(WORLD_RECTS) == 95
    for k, (x, y, w, h) in enumerate(WORLD_RECTS):
        assert 0 <= x and x + w <= 640 and 2 <= y and y + h <= 492, k + 1
        assert 29 <= w <= 42 and 30 <= h <= 44, k + 1
        for tx, ty, tw, th in PICKER_TEXTS:
            assert x + w <= tx or tx + tw <= x or y + h < ty or ty + th <= y, k + 1
    telling = {1: (386, 2, 40, 42), 2: (386, 44, 40, 40), 78: (599, 406, 41, 41),
               79: (104, 124, 42, 39), 80: (106, 84, 40, 39), 81: (105, 43, 40, 39),
               82: (0, 368, 40, 42)}
    for n, r in telling.items():
        assert WORLD_RECTS[n - 1] == r, n
    assert min(x for x, _, _, _ in WORLD_RECTS) == 0 == WORLD_RECTS[81][0]
    assert len(hidden) == 63 and len(set(hidden)) == 63
    assert all(h in ids and h not in world and len(h) <= 11 for h in hidden)
    listed = [(i, n) for i, n in rows if i not in world and i not in hidden]
    assert len(listed) == 409 - 93 - 63 == 253
    assert max(len(i) + 3 + blen[n] for i, n in listed) == 40
    # "(" + name + ")" cut to 24 bytes loses the closing parenthesis for these.
    assert sum(1 for _, n in listed if blen[n] + 2 > 24) == 23
    for n in names:
        assert b" " not in b5[n] and b"(" not in b5[n] and b")" not in b5[n], n
    return rows


# ---------------------------------------------------------------------------
# C++ source.

def cpp_source(groups, world):
    out = []
    w = out.append
    w("// The built-in game tables: every map with its display name, the maps of the")
    w("// world-map picture, the return cities with the id prefix of their indoor")
    w("// maps, and the notice popup's two texts. Constant data, ready before the")
    w("// first form exists; nothing is read at run time.")
    w("//")
    w("// Generated by tools/gentables/gentables.py, which also checks every count and")
    w("// width rule of the data: change the rows there and run it again.")
    w('#include "editor/FormText.h"')
    w("")
    w("#include <cstddef>")
    w("")
    w("namespace editor {")
    w("namespace {")
    w("")
    w("struct MapRow {")
    w("  std::string_view Id;")
    w("  std::string_view Name;")
    w("};")
    w("")
    w("struct CityRow {")
    w("  std::string_view MapId;")
    w("  std::string_view InteriorPrefix;")
    w("};")
    w("")
    w("// clang-format off")
    w("constexpr MapRow kMapRows[] = {")
    k = 0
    for heading, rows in groups:
        w(f"    // {heading}")
        for i, n in rows:
            w(f'    {{"{i}", "{n}"}},  // {k}')
            k += 1
    w("};")
    w("")
    w("// The map of each area of the world-map picture, in the picker's order.")
    w("constexpr std::string_view kWorldRows[] = {")
    for k, m in enumerate(world):
        w(f'    "{m}",  // {k}')
    w("};")
    w("")
    w("// In the order of the main window's city box.")
    w("constexpr CityRow kCityRows[] = {")
    for c, p, n in CITIES:
        w(f'    {{"{c}", "{p}"}},  // {n}')
    w("};")
    w("// clang-format on")
    w("")
    w("template <typename Row, size_t N>")
    w("constexpr std::array<std::string_view, N> Column(const Row (&rows)[N],")
    w("                                                 std::string_view Row::*field) {")
    w("  std::array<std::string_view, N> column{};")
    w("  for (size_t i = 0; i < N; ++i) column[i] = rows[i].*field;")
    w("  return column;")
    w("}")
    w("")
    w("template <size_t N>")
    w("constexpr std::array<std::string_view, N> ToArray(const std::string_view (&rows)[N]) {")
    w("  std::array<std::string_view, N> column{};")
    w("  for (size_t i = 0; i < N; ++i) column[i] = rows[i];")
    w("  return column;")
    w("}")
    w("")
    w("}  // namespace")
    w("")
    w("// The array sizes are the counts, so a row too many or too few does not compile.")
    w("constinit const std::array<std::string_view, MapCount> MapIds = Column(kMapRows, &MapRow::Id);")
    w("constinit const std::array<std::string_view, MapCount> MapNames =")
    w("    Column(kMapRows, &MapRow::Name);")
    w("constinit const std::array<std::string_view, WorldMapCount> WorldMapIds = ToArray(kWorldRows);")
    w("constinit const std::array<std::string_view, CityCount> CityMapIds =")
    w("    Column(kCityRows, &CityRow::MapId);")
    w("constinit const std::array<std::string_view, CityCount> CityInteriorPrefixes =")
    w("    Column(kCityRows, &CityRow::InteriorPrefix);")
    w('constinit const std::array<std::string_view, 2> UiTexts = {"  呵呵，注意！", "關閉"};')
    w("")
    w("int32_t FindMapIndex(std::string_view mapId) {")
    w("  // A plain scan in table order: the ids are distinct, so the first equal")
    w("  // entry is the only one.")
    w("  for (int32_t i = 0; i < MapCount; ++i) {")
    w("    if (MapIds[i] == mapId) return i;")
    w("  }")
    w("  return -1;")
    w("}")
    w("")
    w("}  // namespace editor")
    return "\n".join(out) + "\n"


# ---------------------------------------------------------------------------
# The map picker's tables.

def map_pick_source():
    out = []
    w = out.append
    w("// The map picker's game data: the area of each entry of the world-map")
    w("// picture, and the maps that its list of other maps never offers.")
    w("//")
    w("// Generated by tools/gentables/gentables.py together with the picture's")
    w("// tables; change the rows there and run it again.")
    w('#include "editor/MapPick.h"')
    w("")
    w("namespace editor {")
    w("")
    w("// clang-format off")
    w("constinit const std::array<WorldMapRect, WorldMapCount> WorldMapRects = {{")
    for k, (x, y, wd, h) in enumerate(WORLD_RECTS):
        w(f"    {{{x}, {y}, {wd}, {h}}},  // {k + 1}")
    w("}};")
    w("")
    w("constinit const std::array<std::string_view, HiddenMapCount> HiddenMapIds = {")
    for i, _ in HIDDEN:
        w(f'    "{i}",')
    w("};")
    w("// clang-format on")
    w("")
    w(f'const std::string_view WestRegionName = "{WEST_REGION_NAME}";')
    w("")
    w("}  // namespace editor")
    return "\n".join(out) + "\n"


# ---------------------------------------------------------------------------
# The sample NPC list: "number mapid x y name" per line. Lines that do not
# begin with a number (the heading and the notes) are skipped by the editor,
# and so is an NPC whose position is not known.

NPCS = [
    ("# 維爾摩拉王都 velmora 及室內地圖 palace_xx", None),
    ("velmora", 156, 189, "城門衛兵"),
    ("velmora", 162, 189, "城門衛兵"),
    ("velmora", 140, 120, "道具商人"),
    ("velmora", 128, 117, "武器商人"),
    ("velmora", 98, 140, "Morvane 倉庫"),
    ("velmora", 150, 96, "傳送師"),
    ("palace_01", 48, 80, "王宮總管"),
    ("palace_03", 30, 41, "騎士團長"),
    ("palace_04", 22, 60, "大祭司"),
    ("palace_06", 18, 22, "武器商人"),
    ("palace_07", 15, 20, "道具商人"),
    ("palace_08", 31, 27, "冒險者公會櫃台"),
    ("palace_13", 20, 25, "Morvane 倉庫"),
    ("# 鐵壁要塞 ironhold 及室內地圖 forge_inxx", None),
    ("ironhold", 75, 210, "要塞守衛"),
    ("ironhold", 112, 180, "礦石商人"),
    ("ironhold", 90, 166, "Morvane倉庫員"),
    ("forge_in01", 24, 33, "鐵匠"),
    ("forge_in02", 26, 30, "鐵匠"),
    ("forge_in05", 17, 19, "酒館老闆"),
    ("forge_in09", 12, 14, "Morvane倉庫員"),
    ("# 翡翠港 jadeport 及室內地圖 wharf_xx", None),
    ("jadeport", 201, 77, "船長"),
    ("jadeport", 188, 95, "漁獲商人"),
    ("jadeport", 176, 102, "道具商人"),
    ("jadeport", 160, 120, "Morvane 倉庫"),
    ("wharf_01", 35, 28, "商會會長"),
    ("wharf_01", 40, 28, "道具商人"),
    ("wharf_03", 21, 16, "酒館老闆"),
    ("wharf_09", 14, 12, "Morvane 倉庫"),
    ("# 霧谷精靈村 mistvale 及室內地圖 elfhall_xx", None),
    ("mistvale", 120, 150, "精靈守衛"),
    ("mistvale", 98, 133, "弓箭商人"),
    ("mistvale", 104, 140, "Morvane倉庫員"),
    ("elfhall_01", 28, 30, "精靈長老"),
    ("elfhall_06", 12, 15, "藥草商人"),
    ("elfhall_07", 40, 52, "精靈守衛"),
    ("# 沙門綠洲 sandgate 及室內地圖 oasis_inxx", None),
    ("sandgate", 210, 160, "駱駝商人"),
    ("sandgate", 190, 143, "Morvane旅行商人"),
    ("sandgate", 170, 150, "綠洲守衛"),
    ("oasis_in01", 25, 18, "旅店老闆娘"),
    ("oasis_in03", 33, 40, "香料商人"),
    ("oasis_in03", 45, 40, "駱駝商人"),
    ("oasis_in07", 16, 20, "Morvane倉庫員"),
    ("# 流浪商人每天出現在不同的地方，沒有坐標：編輯器略過這一行", None),
    ("sandgate ? ?", None, None, "流浪商人"),
    ("# 琥珀鎮 amber 及室內地圖 tavern_xx", None),
    ("amber", 88, 102, "農夫"),
    ("amber", 95, 110, "雜貨商人"),
    ("amber", 80, 96, "Morvane 倉庫"),
    ("tavern_01", 20, 18, "酒館老闆"),
    ("tavern_07", 14, 16, "雜貨商人"),
    ("# 星望城 starwatch 及室內地圖 observ_xx", None),
    ("starwatch", 150, 150, "魔法道具商人"),
    ("starwatch", 140, 170, "Morvane 倉庫"),
    ("starwatch", 160, 130, "傳送師"),
    ("observ_01", 30, 30, "占星師"),
    ("observ_04", 44, 38, "學院導師"),
    ("observ_05", 44, 38, "學院導師"),
    ("observ_07", 22, 26, "圖書館員"),
    ("# 霜峰雪城 frostpk 及室內地圖 snowlodge_xx", None),
    ("frostpk", 60, 220, "雪城衛兵"),
    ("frostpk", 72, 205, "毛皮商人"),
    ("frostpk", 66, 190, "Morvane倉庫員"),
    ("snowlodge_01", 32, 44, "雪城城主"),
    ("snowlodge_06", 18, 20, "毛皮商人"),
    ("# 野外及地下城", None),
    ("mst_fld05", 140, 60, "湖畔漁夫"),
    ("snd_fld09", 80, 200, "旅行商人"),
    ("irh_mine1", 40, 35, "老礦工"),
]


def npc_lines():
    lines = ["編號 地圖 X Y 名字"]
    number = 0
    for row in NPCS:
        if row[1] is None and len(row) == 2:
            lines.append("")
            lines.append(row[0])
            continue
        number += 1
        if row[1] is None:
            lines.append(f"{number} {row[0]} {row[3]}")
        else:
            lines.append(f"{number} {row[0]} {row[1]} {row[2]} {row[3]}")
    return lines


def check_npcs(rows):
    ids = {i for i, _ in rows}
    names = big5_many([r[3] for r in NPCS if len(r) == 4])
    assert all(len(n) <= 16 for n in names)
    for r in NPCS:
        if len(r) == 4 and r[1] is not None:
            assert r[0] in ids, r
    for c, p, _ in CITIES:
        maps = [r[0] for r in NPCS if len(r) == 4 and r[1] is not None]
        assert c in maps and any(m.startswith(p) for m in maps), c


# ---------------------------------------------------------------------------
# The command help: a section per command template, headed by a line that
# starts with a single quote and holds the template.

HELP_INTRO = [
    "ZubEdit 指令說明檔。每段以單引號開頭的一行為標題，標題中是指令的格式，",
    "其下各行是該指令的說明。{S} 表示文字，{N} 表示數字，{P} 表示比較符(=,>,<,>=,<=,<>)。",
]

HELP = [
    ["回到指定的城市地圖。[ ]中是地圖文件名，括號后可以寫上地圖的名稱作為備注。",
     "例: 回到[velmora] 維爾摩拉王都"],
    ["走到最近的一個指定名稱的NPC身邊。名稱必須是 npcs.ini 中列出的NPC。",
     "例: 找到最近的道具商人"],
    ["走到指定名稱的NPC身邊。多用于地圖中只有一個同名NPC的情況。",
     "例: 找到傳送師"],
    ["与NPC對話后，選擇對話框中的第N項服務(從1數起)。",
     "例: 對話后選擇第1項服務"],
    ["在商人處自動賣掉背包中設定為可賣的物品。"],
    ["在商人處購買N個指定的物品。",
     "例: 購買5個紅色藥水"],
    ["在倉庫NPC處自動存入設定為需要存放的物品。"],
    ["從倉庫中取出N個指定的物品。",
     "例: 取出10個蒼蠅翅膀"],
    ["走到指定的地圖，進入該地圖即算完成。",
     "例: 走到地圖[vmr_fld01]"],
    ["在當前地圖開始自動戰斗，直到觸發其他條件。"],
    ["走到指定地圖的坐標(x,y)處。",
     "例: 走到地圖坐標[vmr_fld01,120,85]"],
    ["在當前地圖開始自動揀取地上的物品。"],
    ["走到指定坐標處的NPC身邊。用于 npcs.ini 中沒有列出的NPC。",
     "例: 找到NPC[神秘商人](120,85)"],
    ["与當前找到的NPC開始對話。"],
    ["點擊NPC對話框中的[下面]按鈕，繼續對話。"],
    ["在對話框的選項中選擇包含指定文字的一項。",
     "例: 選擇[我要存放物品]"],
    ["在對話框的選項中選擇第N項(從1數起)。",
     "例: 選擇第[2]項"],
    ["點擊對話框中的[确定]按鈕。"],
    ["點擊對話框中的[取消]按鈕。"],
    ["關閉打開的倉庫物品列表。"],
    ["關閉NPC的對話框。"],
    ["跳轉到行號為N的語句繼續執行。行號是每行前面的標號，不是行數。",
     "例: 跳轉到第[20]行"],
    ["條件: NPC當前說的話中含有指定的字眼。",
     "例: 如果NPC當前的話中包含[謝謝]字眼"],
    ["條件: 角色的HP与最大HP的百分比。",
     "例: 如果HP<=30%"],
    ["條件: 角色的SP与最大SP的百分比。",
     "例: 如果SP<=10%"],
    ["條件: 角色的負重百分比。",
     "例: 如果負重>=90%"],
    ["條件: 背包中指定物品的數量。",
     "例: 如果物品[紅色藥水]的數量<=5個"],
    ["條件: 系統變量的值。系統變量可以用 let、inc、dec 設置。",
     "例: 如果系統變量[k1]的值>=3"],
    ["給系統變量賦值。",
     "例: let k1=0"],
    ["系統變量的值加1。",
     "例: inc(k1)"],
    ["系統變量的值減1。",
     "例: dec(k1)"],
    ["結束腳本的運行，角色停在原地。"],
    ["角色下線，離開游戲。"],
    ["條件: 當前精練的裝備的屬性值。",
     "例: 如果當前精練裝備的屬性值>=4"],
    ["把N個指定的物品存入倉庫。",
     "例: 存入20個鐵礦石"],
    ["在商人處賣掉N個指定的物品。",
     "例: 賣掉10個狼皮"],
    ["在商人處購買指定的物品，直到背包中有N個為止。",
     "例: 買夠50個紅色藥水"],
    ["從倉庫中取出指定的物品，直到背包中有N個為止。",
     "例: 取夠30個紅色藥水"],
    ["點擊商店窗口的[購買]按鈕。"],
    ["點擊商店窗口的[出售]按鈕。"],
    ["在數量輸入框中填入數量N。",
     "例: 輸入數量[5]"],
    ["裝備指定的物品。",
     "例: 換上裝備[精鋼長劍]"],
    ["卸下指定的裝備。",
     "例: 卸下裝備[精鋼長劍]"],
    ["把指定的裝備裝到第N號位置。",
     "例: 裝備[皮盾]到[3]號位置"],
    ["卸下第N號位置上的裝備。",
     "例: 卸下[3]號位置的裝備"],
    ["等待N毫秒(1000毫秒為1秒)后再執行下一行。",
     "例: 等待[1000]毫秒"],
    ["在指定地圖的坐標(x,y)處定點戰斗，只在作戰半徑以內尋找怪物。",
     "例: 設置定點戰斗[vmr_fld01,120,85]作戰半徑30"],
    ["使用背包中的指定物品。",
     "例: 使用物品[蒼蠅翅膀]"],
    ["飛到當前地圖上的任意位置(需要蒼蠅翅膀)。"],
    ["停止自動戰斗。"],
    ["停止自動揀物。"],
    ["在制造窗口中選擇要制造的物品。",
     "例: 選擇制造[鐵礦石]"],
    ["條件: 小車中物品總數量的百分比。",
     "例: 如果小車總數量>=90%"],
    ["條件: 小車中物品總重量的百分比。",
     "例: 如果小車總重量>=90%"],
    ["條件: 倉庫中物品的數量。",
     "例: 如果倉庫中數量>=99"],
    ["取消定點戰斗，恢復在整個地圖中戰斗。"],
    ["條件: 當前所在地圖的文件名。",
     "例: 如果當前地圖名<>[velmora]"],
    ["啟用腳本中所有的触發器。"],
    ["禁用腳本中所有的触發器，直到再次啟用。"],
    ["啟用第N個触發器(從1數起)。",
     "例: 啟用第[1]個触發器"],
    ["禁用第N個触發器(從1數起)。",
     "例: 禁用第[1]個触發器"],
    ["給指定的角色發送一條消息，用于多個角色之間配合。",
     "例: 給[小明]發送[出發]消息"],
    ["條件: 收到指定角色發來的指定消息。",
     "例: 如果收到[小明]發來[出發]消息時"],
    ["暫停腳本，等待指定角色發來指定消息后再繼續。",
     "例: 設置等待[小明]的[出發]消息"],
    ["關閉游戲程序。"],
    ["擺攤時使用的商店名稱。",
     "例: 設置商店名[便宜藥水]"],
    ["開始設置擺攤出售的物品，其后每行一個擺攤物品，以 結束擺攤設置 結束。"],
    ["擺攤出售的一種物品、數量和單價。",
     "例: 擺攤物品[紅色藥水][100]個,售价[50]"],
    ["結束擺攤物品的設置。"],
    ["按已設置的商店名和物品開始擺攤。"],
    ["收起攤位，停止擺攤。"],
    ["使用瞬間移動技能到達指定地圖。",
     "例: 瞬間移動到[velmora]"],
    ["使用傳送技能把自己傳送到指定地圖。",
     "例: 把自己傳送到[jadeport]"],
    ["從小車中取出N個指定的物品放入背包。",
     "例: 從小車中取出[10]個[紅色藥水]"],
    ["在彈出的列表中選擇指定的一項。",
     "例: 在列表中選擇[紅色藥水]"],
    ["對指定對象使用指定等級的技能。對象可以是怪物名、NPC名或自己。",
     "例: 使用技能[治愈術,5,自己]"],
]


def read_templates():
    text = open(os.path.join(ROOT, "editor", "TurnZub.h"), encoding="utf-8").read()
    block = text.split("CommandTemplates = {", 1)[1].split("};", 1)[0]
    templates = re.findall(r'^\s*"((?:[^"\\]|\\.)*)",', block, re.M)
    assert len(templates) == 76, len(templates)
    return templates


def help_lines(templates):
    assert len(HELP) == 76
    lines = list(HELP_INTRO)
    for template, body in zip(templates, HELP):
        lines.append("")
        lines.append("'" + template)
        lines += body
    return lines


def check_help(lines, templates):
    b = big5_many(lines)
    headers = [x for x in b if x.startswith(b"'")]
    keys = big5_many(templates)
    for k, key in enumerate(keys):
        first = next(h for h in headers if key in h)
        assert first == b"'" + key, templates[k]
    for x in b:  # no ordinary line of a section may look like a header
        assert not x.startswith(b"'") or x[1:] in keys


def write_big5(path, lines):
    data = b"".join(x + b"\r\n" for x in big5_many(lines))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    groups = build_maps()
    world = build_world()
    rows = check(groups, world)
    check_npcs(rows)
    templates = read_templates()
    help_text = help_lines(templates)
    check_help(help_text, templates)

    for name, text in (("FormText.cpp", cpp_source(groups, world)),
                       ("MapPickTables.cpp", map_pick_source())):
        cpp = os.path.join(ROOT, "editor", name)
        with open(cpp, "w", encoding="utf-8") as f:
            f.write(text)
        if shutil.which("clang-format"):
            subprocess.run(["clang-format", "-i", cpp], check=True)
    write_big5(os.path.join(ROOT, "data", "Setting", "Default", "npcs.ini"), npc_lines())
    write_big5(os.path.join(ROOT, "data", "Setting", "Default", "scrhelp.txt"), help_text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
