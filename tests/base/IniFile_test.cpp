#include "tests/common/ScratchFolder.h"
#include "base/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;
using base::IniFile;
using Names = std::vector<std::string>;

// Each test works in a folder of its own below the working folder.
class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeScratchFolder("ini_scratch");
  }
  void TearDown() override {
    RemoveScratchFolder(dir_);
  }

  fs::path Write(const std::string& name, const std::string& bytes) {
    fs::path path = dir_ / name;
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  fs::path dir_;
};

struct Lookup {
  const char* section;
  const char* key;
  std::string want;
};

TEST_F(IniFileTest, FindsNamesWithoutRegardToCaseAndTrimsBlanks) {
  IniFile ini(Write("a.ini",
                    "  [Setup]  \r\n"
                    "  IP  =  10.0.0.1  \r\n"
                    "Port=21\r\n"
                    "\t[ Other ]\r\n"
                    "key = \"quoted value\" \r\n"
                    "single='x'\r\n"
                    "half=\"open\r\n"
                    "mixed=\"a'\r\n"
                    "empty=\r\n"
                    "quotes=\"\"\r\n"));
  const Lookup cases[] = {
      {"setup", "ip", "10.0.0.1"},      {"SETUP", "Ip", "10.0.0.1"}, {" setup ", " port\t", "21"},
      {"other", "key", "quoted value"},  // one pair of quotes around the value goes
      {"Other", "single", "x"},         {"other", "half", "\"open"}, {"other", "mixed", "\"a'"},
      {"other", "empty", ""},           {"other", "quotes", ""},     {"setup", "missing", "def"},
      {"nosuch", "ip", "def"},
  };
  for (const Lookup& c : cases) {
    EXPECT_EQ(ini.ReadString(c.section, c.key, "def"), c.want) << c.section << "/" << c.key;
  }
  EXPECT_EQ(ini.ReadSections(), (Names{"Setup", "Other"}));
  EXPECT_EQ(ini.ReadSection("setup"), (Names{"IP", "Port"}));
  EXPECT_EQ(ini.ReadSection("nosuch"), Names{});
}

TEST_F(IniFileTest, Big5NamesPassAsBytesAndSecondBytesAreNeverFolded) {
  // 乙 is A4 41 and 兀 is A4 61: their second bytes are "A" and "a".
  // 許 is B3 5C (second byte "\"), 包 is A5 5D (second byte "]").
  IniFile ini(Write("big5.ini",
                    "[版本]\n"
                    "乙=first\n"
                    "兀=second\n"
                    "許A=third\n"
                    "[包\n"
                    "[包]\n"
                    "名稱=值 \n"));
  const Lookup cases[] = {
      {"版本", "乙", "first"},  {"版本", "兀", "second"},
      {"版本", "許a", "third"},  // the ASCII letter after a Big5 character still folds
      {"版本", "許A", "third"}, {"包", "名稱", "值"},
  };
  for (const Lookup& c : cases) {
    EXPECT_EQ(ini.ReadString(c.section, c.key, "def"), c.want) << c.key;
  }
  // "[包" has no "]" of its own: its second byte is not one, so it is no header.
  EXPECT_EQ(ini.ReadSections(), (Names{"版本", "包"}));
  EXPECT_EQ(ini.ReadSection("版本"), (Names{"乙", "兀", "許A"}));

  EXPECT_TRUE(base::Big5EqualsIgnoreCase("Data\\A.txt", "data\\a.TXT"));
  EXPECT_FALSE(base::Big5EqualsIgnoreCase("乙", "兀"));
  EXPECT_TRUE(base::Big5EqualsIgnoreCase("許功A", "許功a"));
  EXPECT_FALSE(base::Big5EqualsIgnoreCase("ab", "abc"));
}

TEST_F(IniFileTest, MalformedLinesReadAsTheProfileFunctionsReadThem) {
  IniFile ini(Write("odd.ini",
                    "orphan=before any section\n"
                    "[a]\n"
                    "noequals\n"
                    "k=1\n"
                    "=nameless\n"
                    ";comment=x\n"
                    "k=2\n"
                    "[A]\n"
                    "late=3\n"
                    "[b\n"
                    "[c]x]\r"
                    "y=4\x1A\r"
                    "[]\n"
                    "z=5\n"));
  // Both sections named a are listed; lookups search only the first. The
  // key with an empty name ends the list of key names as an empty string
  // ends the block.
  EXPECT_EQ(ini.ReadSections(), (Names{"a", "A", "c]x"}));
  EXPECT_EQ(ini.ReadSection("a"), (Names{"k"}));
  EXPECT_EQ(ini.ReadSection("c]x"), (Names{"y"}));
  const Lookup cases[] = {
      {"a", "k", "1"},        {"a", "noequals", "def"},  // found, but it has no value
      {"a", "late", "def"},                              // in the second section a
      {"a", ";comment", "x"},                            // left out of the key list only
      {"c]x", "y", "4"},                                 // CR alone ends a line; Ctrl+Z is a blank
      {"a", "", "nameless"},  {"b", "", "def"},
  };
  for (const Lookup& c : cases) {
    EXPECT_EQ(ini.ReadString(c.section, c.key, "def"), c.want) << c.section << "/" << c.key;
  }
}

TEST_F(IniFileTest, NulBytesEndNamesAndValues) {
  // (Not "nul.ini": Windows takes that name for its null device.)
  static const char text[] = "[s\0x]\nke\0y=va\0lue\n\0\n[t]\nk=v\n";
  IniFile ini(Write("zeros.ini", std::string(text, sizeof(text) - 1)));
  EXPECT_EQ(ini.ReadSections(), (Names{"s", "t"}));
  EXPECT_EQ(ini.ReadSection("s"), (Names{"ke"}));
  EXPECT_EQ(ini.ReadString("s", "ke", "def"), "va");
  EXPECT_EQ(ini.ReadString("t", "k", "def"), "v");
}

// A name is cut at its NUL and then trimmed, listed or looked up alike: every
// key ReadSection lists reads back, and a write under it replaces its line.
TEST_F(IniFileTest, AListedKeyNameReadsBack) {
  static const char text[] = "[s]\nk \0x=v\n\t n\0 = w \0 tail\nbare \0=\n";
  fs::path path = Write("listed.ini", std::string(text, sizeof(text) - 1));
  IniFile ini(path);
  EXPECT_EQ(ini.ReadSection("s"), (Names{"k", "n", "bare"}));
  for (const std::string& key : ini.ReadSection("s")) {
    EXPECT_NE(ini.ReadString("s", key, "def"), "def") << key;
  }
  EXPECT_EQ(ini.ReadString("s", "n", "def"), "w");
  IniFile(path).WriteString("s", "k", "new");
  EXPECT_EQ(IniFile(path).ReadString("s", "k", "def"), "new");
  EXPECT_EQ(IniFile(path).ReadSection("s"), (Names{"k", "n", "bare"}));
}

// The keys before the first header read as section ""; a write to "" goes
// there too instead of into a new "[]" section behind them.
TEST_F(IniFileTest, TheLinesBeforeTheFirstHeaderAreWrittenWhereTheyAreRead) {
  fs::path path = Write("head.ini", "k=old\n[a]\nx=1\n");
  IniFile(path).WriteString("", "k", "new");
  IniFile(path).WriteString("", "added", "2");
  EXPECT_EQ(Read(path), "k=new\nadded=2\n[a]\nx=1\n");
  EXPECT_EQ(IniFile(path).ReadString("", "k", "def"), "new");
  EXPECT_EQ(IniFile(path).ReadString("a", "x", "def"), "1");

  // Only blank lines before the first header: "" is a section of its own.
  fs::path headless = Write("headless.ini", "\n\n[a]\nx=1\n");
  IniFile(headless).WriteString("", "k", "v");
  EXPECT_EQ(Read(headless), "\n\n[a]\nx=1\n[]\nk=v\n");
  EXPECT_EQ(IniFile(headless).ReadString("", "k", "def"), "v");
}

TEST_F(IniFileTest, LongLinesAndValuesAreCut) {
  const std::string huge(1 << 20, 'x');
  IniFile ini(Write("long.ini", "[s]\nbig=" + huge + "\n" + huge + "\nfit=" +
                                    std::string(2047, 'y') + "\nover=" + std::string(2048, 'z') +
                                    "\nbig5=" + std::string(2046, 'w') + "版本\n[" + huge + "]\n"));
  EXPECT_EQ(ini.ReadString("s", "big", ""), std::string(2047, 'x'));
  EXPECT_EQ(ini.ReadString("s", "fit", ""), std::string(2047, 'y'));
  EXPECT_EQ(ini.ReadString("s", "over", ""), std::string(2047, 'z'));
  // A cut at a byte count may split a double-byte character.
  EXPECT_EQ(ini.ReadString("s", "big5", ""), std::string(2046, 'w') + "\xAA");
  Names sections = ini.ReadSections();
  ASSERT_EQ(sections.size(), 2u);
  // The block holds "s", NUL, the cut name, NUL and the block's own NUL.
  EXPECT_EQ(sections[1], std::string(base::kIniNameBlockBytes - 4, 'x'));
}

// Names of 99 bytes: 163 of them and their NULs take 16,300 bytes of the
// block, the 164th gets the 82 bytes left before its NUL and the block's end.
TEST_F(IniFileTest, NameListsStopAtTheBlockSize) {
  std::string sections;
  std::string keys = "[keys]\n";
  Names names;
  for (int i = 0; i < 200; ++i) {
    std::string name = std::to_string(1000 + i) + std::string(95, 'n');
    names.push_back(name);
    sections += "[" + name + "]\n";
    keys += name + "=v\n";
  }
  Names expected(names.begin(), names.begin() + 163);
  expected.push_back(names[163].substr(0, 82));

  IniFile many(Write("sections.ini", sections));
  EXPECT_EQ(many.ReadSections(), expected);
  IniFile manyKeys(Write("keys.ini", keys));
  EXPECT_EQ(manyKeys.ReadSection("keys"), expected);
  // The cut name is no key of the file.
  EXPECT_EQ(manyKeys.ReadString("keys", expected.back(), "def"), "def");
}

TEST_F(IniFileTest, MissingOrUnreadableFileReadsAsEmpty) {
  fs::create_directories(dir_ / "folder.ini");
  for (const fs::path& path : {dir_ / "missing.ini", dir_ / "folder.ini", dir_ / "no" / "x.ini"}) {
    IniFile ini(path);
    EXPECT_EQ(ini.ReadSections(), Names{}) << path;
    EXPECT_EQ(ini.ReadSection("s"), Names{});
    EXPECT_EQ(ini.ReadString("s", "k", "def"), "def");
  }
  IniFile empty(Write("empty.ini", ""));
  EXPECT_EQ(empty.ReadSections(), Names{});
}

struct WriteCase {
  const char* name;
  std::string before;  // "-" for no file
  const char* section;
  const char* key;
  const char* value;
  std::string after;
};

TEST_F(IniFileTest, WritingOneKeyKeepsEveryOtherLine) {
  const WriteCase cases[] = {
      {"new file", "-", "ver", "ver", "1.5", "[ver]\r\nver=1.5\r\n"},
      {"empty file", "", "ver", "ver", "1.5", "[ver]\r\nver=1.5\r\n"},
      {"replace, other lines untouched", "; head\n[Ver]\n  Ver = 1.2  \n\nother=x\n[z]\nver=9",
       "VER", "ver", "2", "; head\n[Ver]\nVer=2\n\nother=x\n[z]\nver=9"},
      {"a key without = is the key", "[ver]\r\nver\r\n", "ver", "ver", "3", "[ver]\r\nver=3\r\n"},
      {"first of two sections", "[a]\nk=1\n[a]\nk=2\n", "a", "k", "3", "[a]\nk=3\n[a]\nk=2\n"},
      {"new key after the section's last line", "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n", "a", "new", "v",
       "[a]\r\nx=1\r\nnew=v\r\n\r\n[b]\r\ny=2\r\n"},
      {"new key at an unended last line", "[a]\nx=1\n[b]\ny=2", "b", "z", "3",
       "[a]\nx=1\n[b]\ny=2\nz=3\n"},
      {"new section at the end", "[a]\nx=1", "c", "k", "v", "[a]\nx=1\n[c]\nk=v\n"},
      {"Big5 names", "[版本]\r\n乙=1\r\n", "版本", "兀", "值", "[版本]\r\n乙=1\r\n兀=值\r\n"},
  };
  for (const WriteCase& c : cases) {
    fs::path path = dir_ / (std::string(c.name) + ".ini");
    if (c.before != "-") Write(path.filename().string(), c.before);
    IniFile ini(path);
    ini.WriteString(c.section, c.key, c.value);
    EXPECT_EQ(Read(path), c.after) << c.name;
    EXPECT_EQ(ini.ReadString(c.section, c.key, "def"), c.value) << c.name;
    EXPECT_EQ(IniFile(path).ReadString(c.section, c.key, "def"), c.value) << c.name;
  }
}

TEST_F(IniFileTest, WritingIntoAMissingFolderRaisesTheWriteError) {
  IniFile ini(dir_ / "Setting" / "ver.ini", "Setting\\ver.ini");
  try {
    ini.WriteString("ver", "ver", "2");
    FAIL() << "no error raised";
  } catch (const base::IniWriteError& e) {
    EXPECT_STREQ(e.what(), "Unable to write to Setting\\ver.ini");
  }
  EXPECT_FALSE(fs::exists(dir_ / "Setting"));
}

#ifdef _WIN32

// The platform's own reader is the measure: every file below is read through
// GetPrivateProfileStringW and through IniFile, and both must agree. The
// files are ASCII, so the code page of the process plays no part.
std::wstring Widen(const std::string& ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

std::string Narrow(const wchar_t* text, size_t length) {
  std::string result;
  for (size_t i = 0; i < length; ++i) result += static_cast<char>(text[i]);
  return result;
}

Names PlatformNames(const wchar_t* section, const fs::path& path) {
  std::vector<wchar_t> buffer(base::kIniNameBlockBytes);
  GetPrivateProfileStringW(section, nullptr, nullptr, buffer.data(),
                           static_cast<DWORD>(buffer.size()), path.c_str());
  Names names;
  for (const wchar_t* p = buffer.data(); *p; p += wcslen(p) + 1)
    names.push_back(Narrow(p, wcslen(p)));
  return names;
}

std::string PlatformString(const std::string& section, const std::string& key,
                           const fs::path& path) {
  wchar_t buffer[2048];
  DWORD length = GetPrivateProfileStringW(Widen(section).c_str(), Widen(key).c_str(), L"def",
                                          buffer, 2048, path.c_str());
  return Narrow(buffer, length);
}

TEST_F(IniFileTest, ReadsAsThePlatformReaderDoes) {
  std::string manySections;
  for (int i = 0; i < 200; ++i) {
    manySections += "[" + std::to_string(1000 + i) + std::string(95, 'n') + "]\n";
  }
  const std::string files[] = {
      "  [Setup]  \r\n  IP  =  10.0.0.1  \r\nPort=21\r\n\t[Other]\r\nkey = \"q v\" \r\n"
      "single='x'\r\nhalf=\"open\r\nempty=\r\n",
      "orphan=1\n[a]\nnoequals\nk=1\n=nameless\n;comment=x\nk=2\n[A]\nlate=3\n[b\n[c]x]\r"
      "y=4\x1A\r[]\nz=5\n",
      "no sections at all\nk=v\n",
      "[s]\nbig=" + std::string(5000, 'x') + "\n" + std::string(100000, 'y') + "\nafter=1\n",
      manySections,
      "[dup]\nA=1\n[other]\nB=2\n[DUP]\nC=3\na=4\n",
      "[s]\nk=1\n;c=2\nnoequals\nK=3\n  ;d = 4\n",
  };
  const char* probes[] = {"",         "k",    "K",     "a",      "A",     "noequals", "late",
                          ";comment", "y",    "z",     "orphan", "ip",    "port",     "key",
                          "single",   "half", "empty", "big",    "after", "B",        "C"};
  int index = 0;
  for (const std::string& text : files) {
    fs::path path = Write("platform" + std::to_string(index++) + ".ini", text);
    IniFile ini(path);
    Names sections = ini.ReadSections();
    ASSERT_EQ(sections, PlatformNames(nullptr, path)) << text.substr(0, 80);
    sections.push_back("nosuch");
    for (const std::string& section : sections) {
      EXPECT_EQ(ini.ReadSection(section), PlatformNames(Widen(section).c_str(), path)) << section;
      for (const char* key : probes) {
        EXPECT_EQ(ini.ReadString(section, key, "def"), PlatformString(section, key, path))
            << section << "/" << key;
      }
    }
  }
}

TEST_F(IniFileTest, WhatOneWritesTheOtherReads) {
  fs::path ours = Write("ours.ini", "; head\n[a]\nx=1\n\n[b]\ny=2");
  IniFile(ours).WriteString("a", "new", "v");
  IniFile(ours).WriteString("B", "Y", "3");
  IniFile(ours).WriteString("c", "k", "4");
  EXPECT_EQ(PlatformString("a", "new", ours), "v");
  EXPECT_EQ(PlatformString("a", "x", ours), "1");
  EXPECT_EQ(PlatformString("b", "y", ours), "3");
  EXPECT_EQ(PlatformString("c", "k", ours), "4");

  fs::path theirs = Write("theirs.ini", "[a]\nx=1\n");
  ASSERT_TRUE(WritePrivateProfileStringW(L"a", L"x", L"2", theirs.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringW(L"z", L"k", L"3", theirs.c_str()));
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, theirs.c_str());  // flush the cache
  EXPECT_EQ(IniFile(theirs).ReadString("a", "x", "def"), "2");
  EXPECT_EQ(IniFile(theirs).ReadString("z", "k", "def"), "3");
}

TEST_F(IniFileTest, Big5FileNamesReachTheFileSystem) {
  // 設定 in code page 950, made a wide path the way the updater does it.
  const wchar_t wide[] = L"\u8a2d\u5b9a.ini";
  fs::path path = dir_ / wide;
  IniFile(path).WriteString("版本", "名稱", "值");
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(IniFile(path).ReadString("版本", "名稱", "def"), "值");
}

#endif  // _WIN32

}  // namespace
