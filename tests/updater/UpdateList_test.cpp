#include "updater/UpdateList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/IniFile.h"
#include "tests/common/ScratchFolder.h"

#ifdef _WIN32
#include <windows.h>

#include "base/Big5Wide.h"
#endif

namespace {

namespace fs = std::filesystem;
using updater::Big5Path;
using updater::ListRow;

// Each test runs in a folder of its own as its current folder, the way the
// updater runs in the product folder.
class UpdaterFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    dir_ = MakeScratchFolder("updater_scratch");
    fs::current_path(dir_);
  }
  void TearDown() override {
    updater::OverrideLocaleDecimalSeparator('\0');
    fs::current_path(home_);
    RemoveScratchFolder(dir_);
  }

  static void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  fs::path home_;
  fs::path dir_;
};

// ---- Version numbers ----

struct ParseCase {
  const char* text;
  char localeSeparator;
  std::optional<double> want;
};

TEST(VersionNumbers, AreReadWithAPointAndWithTheLocaleSeparator) {
  const ParseCase cases[] = {
      {"1.5", '.', 1.5},
      {"1.10", '.', 1.1},  // the same number as 1.1
      {" 2 ", '.', 2.0},
      {"+1.5", '.', 1.5},
      {"-1", '.', -1.0},
      {"1e1", '.', 10.0},
      {"15E-1", '.', 1.5},
      {".5", '.', 0.5},
      {"5.", '.', 5.0},
      {"1,5", ',', 1.5},  // a record written with the locale's separator
      {"1.5", ',', 1.5},  // an update list as the publisher writes it
      {"1,5", '.', std::nullopt},
      {"abc", '.', std::nullopt},
      {"", '.', std::nullopt},
      {".", '.', std::nullopt},
      {"-", '.', std::nullopt},
      {"1.5.1", '.', std::nullopt},
      {"1.5,1", ',', std::nullopt},
      {"1 5", '.', std::nullopt},
      {"1e", '.', std::nullopt},
      {"1e999", '.', std::nullopt},
      {"0x10", '.', std::nullopt},
      {"$10", '.', std::nullopt},
      {"版本", '.', std::nullopt},
  };
  for (const ParseCase& c : cases) {
    updater::OverrideLocaleDecimalSeparator(c.localeSeparator);
    EXPECT_EQ(updater::ParseVersion(c.text), c.want) << c.text << " with " << c.localeSeparator;
  }
  updater::OverrideLocaleDecimalSeparator('\0');
}

TEST(VersionNumbers, ArePrintedInGeneralFormatWithAPoint) {
  const std::pair<double, const char*> cases[] = {
      {1.5, "1.5"},
      {2.0, "2"},
      {1.3, "1.3"},
      {0.1 + 0.2, "0.3"},  // 15 significant digits hide the binary rest
      {10.0, "10"},
      {1.05, "1.05"},
      {-1.25, "-1.25"},
      {0.0, "0"},
      {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1.23456789012346E15"},
      {1e20, "1E20"},
      {0.00001, "0.00001"},
      {0.000001, "1E-6"},
  };
  for (char separator : {'.', ','}) {
    updater::OverrideLocaleDecimalSeparator(separator);
    for (const auto& [value, want] : cases) {
      EXPECT_EQ(updater::FormatVersion(value), want) << "separator " << separator;
    }
  }
  updater::OverrideLocaleDecimalSeparator('\0');
  for (double value : {1.1, 2.33, 7.0625, 1e-3}) {
    EXPECT_EQ(updater::ParseVersion(updater::FormatVersion(value)), value);
  }
}

// ---- The path rule ----

TEST(PathRule, RefusesEveryPathThatLeavesTheProductFolder) {
  const std::pair<const char*, bool> cases[] = {
      {"..\\x.dat", false},     {"C:\\x.dat", false},     {"x.dat:stream", false},
      {"\\x.dat", false},       {"/x.dat", false},        {"\\\\server\\share\\x.dat", false},
      {"a\\...\\x.dat", false}, {"a/../x.dat", false},    {"a\\. .\\x.dat", false},
      {"a\\ ..\\x.dat", false}, {"a\\..", false},         {"..", false},
      {"功..\\x.dat", false},  // 功 ends in 0x5C: the cut refuses more, never less
      {"a\\b\\x.dat", true},    {"a/b/x.dat", true},      {"x.dat", true},
      {"..a\\x.dat", true},     {"Data\\功能.dat", true},  // 功 is A5 5C
      {"許\\可.dat", true},
  };
  for (const auto& [key, safe] : cases) {
    EXPECT_EQ(updater::IsSafeRelativePath(key), safe) << key;
  }
}

// Names that stay in the folder but that Windows treats specially: devices,
// aliases made by a dot or blank at the end of a part, another file's
// receiving file, and the files that only the installation writes.
TEST(PathRule, RefusesNamesWindowsTreatsSpecially) {
  const std::pair<const char*, bool> cases[] = {
      {"CON", false},
      {"con.txt", false},
      {"a\\Aux\\x.dat", false},
      {"NUL.tar.gz", false},
      {"prn .txt", false},
      {"com1", false},
      {"a/LPT9.dat", false},
      {"CONIN$", false},
      {"conout$.log", false},
      {"x.dat.", false},
      {"x.dat ", false},
      {"a.\\x.dat", false},
      {"a \\x.dat", false},
      {"a\\.\\x.dat", false},
      {"a..\\x.dat", false},
      {"x.dat.~zubdl", false},
      {"a\\x.DAT.~ZubDL", false},
      {"ftplogin.ini", false},
      {"FtpLogin.INI", false},
      {"bin\\ftplogin.ini", false},
      {"update-key.pem", false},
      {"Update-Key.PEM", false},
      {"setup.ini", true},  // a server move is a release's to make, checked with the installed key
      {"CONSOLE.txt", true},
      {"com10", true},
      {"LPT0.dat", true},
      {"auxdata\\x.dat", true},
      {"a.b\\x.dat", true},
      {"x.~zubdl.txt", true},
      {"ftplogin.ini.txt", true},
      {"ftplogin\\x.dat", true},
  };
  for (const auto& [key, safe] : cases) {
    EXPECT_EQ(updater::IsSafeRelativePath(key), safe) << key;
  }
}

// Further names of one file: a part left empty (two separators in a row, or
// one at the end) names the same file as the key without it, and 8.3 short
// names are aliases of long ones. A short name is refused in whichever form
// the system makes it (Wine: up to four characters, "~" and three of its
// hash; NTFS: six characters, "~" and a number), so that no alias reaches
// the key, the log-in or a receiving file.
TEST(PathRule, RefusesEmptyPartsAndShortNames) {
  const std::pair<const char*, bool> cases[] = {
      {"Data\\\\a.dat", false},
      {"Data//a.dat", false},
      {"Data\\/a.dat", false},
      {"Data\\", false},
      {"", false},
      {"UPDA~SWX.PEM", false},  // Wine's short name of update-key.pem
      {"UPDATE~1.PEM", false},  // NTFS's
      {"upda~swx.pem", false},
      {"bin\\UPDATE~1.PEM", false},
      {"FTPLOG~1.INI", false},
      {"ADAT~1.~ZU", false},  // a.dat.~zubdl
      {"A~~~B3Q.~ZU", false},
      {"README~1", false},
      {"SCRIPT~1\\a.zub", false},
      {"UP1A2B~1.PEM", false},
      {"Data/a.dat", true},
      {"a~b.json", true},         // an extension of four: no short name
      {"notes~draft.txt", true},  // a base of nine
      {"x~.dat", true},
      {"a~b~c.d.txt", true},  // two dots
      {"~$doc.txt", true},
      {"a~b-c.txt", true},
      {"許\\\\可.dat", false},  // 許 ends in 0x5C, then two separators
      {"才1.dat", true},        // 才 ends in 0x7E, the byte of "~"
  };
  for (const auto& [key, safe] : cases) {
    EXPECT_EQ(updater::IsSafeRelativePath(key), safe) << key;
  }
}

#ifdef _WIN32
// The short name as this system makes it for the key installed beside the
// updater.
TEST_F(UpdaterFilesTest, TheSystemsShortNameOfTheKeyIsRefused) {
  for (const wchar_t* name : {L"update-key.pem", L"ftplogin.ini", L"a.dat.~zubdl"}) {
    Write(name, "x");
    wchar_t shortName[MAX_PATH] = {};
    ASSERT_NE(GetShortPathNameW(name, shortName, MAX_PATH), 0u);
    const std::string key = base::PathText(fs::path(shortName));
    EXPECT_FALSE(updater::IsSafeRelativePath(key)) << key;
  }
}
#endif

// ---- The update list ----

struct ListCase {
  const char* name;
  std::string list;  // "-" for no file
  double localVersion;
  std::vector<std::string> rows;
  double newVersion;
  std::string error;  // the ConvertError's message, empty for none
};

TEST_F(UpdaterFilesTest, BuildUpdateListListsTheNewerFilesOnce) {
  const ListCase cases[] = {
      {"only sections above the installed version",
       "[1.1]\nold.dat=a\n[1.2]\nsame.dat=b\n[1.3]\nnew.dat=c\n",
       1.2,
       {"new.datc"},
       1.3,
       ""},
      {"unsorted sections in file order",
       "[1.3]\nx.dat=one\n[1.2]\ny.dat=two\n",
       1.0,
       {"x.datone", "y.dattwo"},
       1.3,
       ""},
      {"1.10 is 1.1 and not newer", "[1.10]\na.dat=\n[1.1]\nb.dat=\n", 1.1, {}, 1.1, ""},
      {"1.10 is 1.1 and both newer",
       "[1.10]\na.dat=\n[1.1]\nb.dat=\n",
       1.05,
       {"a.dat", "b.dat"},
       1.1,
       ""},
      {"duplicates across sections and letter case",
       "[1.2]\nData\\A.txt=first\n[1.3]\ndata\\a.TXT=second\nB.txt=b\n[1.4]\nB.TXT=again\n",
       1.0,
       {"Data\\A.txtfirst", "B.txtb"},
       1.4,
       ""},
      {"further names of one path: separators and empty parts",
       "[1.2]\nData\\a.dat=first\nData/a.dat=second\n[1.3]\nDATA/A.DAT=third\n"
       "Data\\\\a.dat=fourth\nb/c.dat=slash\nB\\C.DAT=back\n",
       1.0,
       {"Data\\a.datfirst", "b/c.datslash"},
       1.3,
       ""},
      {"short names", "[2]\nUPDA~SWX.PEM=\nUPDATE~1.PEM=\nkeep.dat=\n", 1.0, {"keep.dat"}, 2.0, ""},
      {"Big5 second bytes are not letters",
       "[2]\n乙.dat=1\n兀.dat=2\n",
       1.0,
       {"乙.dat1", "兀.dat2"},
       2.0,
       ""},
      {"the path rule",
       "[2]\n..\\x.dat=\nC:\\x.dat=\n\\x.dat=\na\\...\\x.dat=\na/../x.dat=\n"
       "a\\b\\x.dat=ok\na\\.\\x.dat=ok2\nData\\功能.dat=檔案\n",
       1.0,
       {"a\\b\\x.datok", "Data\\功能.dat檔案"},
       2.0,
       ""},
      {"refused keys and empty sections still raise the version",
       "[2]\n..\\x.dat=\n[3]\n",
       1.0,
       {},
       3.0,
       ""},
      {"nothing newer", "[1.0]\na.dat=\n[0.5]\nb.dat=\n", 1.0, {}, 1.0, ""},
      {"no list", "-", 1.0, {}, 1.0, ""},
      {"a bad section after a valid one",
       "[2]\na.dat=r\n[abc]\nb.dat=\n[3]\nc.dat=\n",
       1.0,
       {"a.datr"},
       2.0,
       "'abc' is not a valid floating point value"},
      {"a bad section first",
       "[abc]\n[2]\na.dat=\n",
       1.0,
       {},
       1.0,
       "'abc' is not a valid floating point value"},
  };
  for (const ListCase& c : cases) {
    fs::path file = dir_ / "update.ini";
    fs::remove(file);
    if (c.list != "-") Write(file, c.list);

    double newVersion = c.localVersion;
    std::vector<std::string> files;
    std::vector<ListRow> rows;
    std::string error;
    bool listed = false;
    try {
      listed = updater::BuildUpdateList(file, c.localVersion, newVersion, files, rows);
    } catch (const updater::ConvertError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_EQ(newVersion, c.newVersion) << c.name;
    std::vector<std::string> texts;
    for (const ListRow& row : rows) {
      texts.push_back(row.text);
      EXPECT_EQ(row.ticked, c.error.empty()) << row.text << ", " << c.name;
    }
    EXPECT_EQ(texts, c.rows) << c.name;
    EXPECT_EQ(files.size(), rows.size()) << c.name;
    if (c.error.empty()) {
      EXPECT_EQ(listed, !c.rows.empty()) << c.name;
    }
  }
}

TEST_F(UpdaterFilesTest, ASecondBuildAddsOnlyWhatIsNotListedYet) {
  fs::path file = dir_ / "update.ini";
  Write(file, "[1.5]\nScript\\a.zub=first\n[1.4]\nb.dat=\n");
  double newVersion = 1.0;
  std::vector<std::string> files;
  std::vector<ListRow> rows;
  ASSERT_TRUE(updater::BuildUpdateList(file, 1.0, newVersion, files, rows));
  ASSERT_TRUE(updater::BuildUpdateList(file, 1.0, newVersion, files, rows));
  EXPECT_EQ(files, (std::vector<std::string>{"Script\\a.zub", "b.dat"}));
  EXPECT_EQ(newVersion, 1.5);

  Write(file, "[1.2]\nSCRIPT\\A.ZUB=other\nc.dat=new\n");
  ASSERT_TRUE(updater::BuildUpdateList(file, 1.0, newVersion, files, rows));
  EXPECT_EQ(files, (std::vector<std::string>{"Script\\a.zub", "b.dat", "c.dat"}));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].text, "Script\\a.zubfirst");
  EXPECT_EQ(rows[2].text, "c.datnew");
  EXPECT_EQ(newVersion, 1.5);  // never lowered
}

TEST_F(UpdaterFilesTest, SectionsAsThePublisherWritesThemReadInACommaLocale) {
  // Read with the locale's separator alone, "1.5" would be no number, and an
  // updater on such a machine could never update.
  updater::OverrideLocaleDecimalSeparator(',');
  Write(dir_ / "update.ini", "[1.5]\na.dat=\n[1,7]\nb.dat=\n");
  double newVersion = 1.0;
  std::vector<std::string> files;
  std::vector<ListRow> rows;
  ASSERT_TRUE(updater::BuildUpdateList(dir_ / "update.ini", 1.0, newVersion, files, rows));
  EXPECT_EQ(files, (std::vector<std::string>{"a.dat", "b.dat"}));
  EXPECT_EQ(newVersion, 1.7);
}

// ---- setup.ini ----

struct SetupCase {
  std::string text;  // "-" for no file
  std::string host;
  int32_t port;
  std::string category;
};

TEST_F(UpdaterFilesTest, ReadSetupTakesEachMissingOrBadSettingFromTheDefaults) {
  const std::string fallback(updater::DefaultServerAddress());
  ASSERT_FALSE(fallback.empty());
  const SetupCase cases[] = {
      {"-", fallback, 21, "Tavrin"},
      {"[other]\nip=x\n", fallback, 21, "Tavrin"},
      {"[setup]\nip=ftp.example.net\nport=2121\ncategory=files/\n", "ftp.example.net", 2121,
       "files/"},
      {"[SETUP]\nIP = 10.1.2.3 \nPort=0x100\n", "10.1.2.3", 256, "Tavrin"},
      {"[setup]\nport=$15\n", fallback, 21, "Tavrin"},
      {"[setup]\nport=abc\ncategory=\n", fallback, 21, ""},
      {"[setup]\nport=21.5\ncategory=更新\\\n", fallback, 21, "更新\\"},
  };
  for (const SetupCase& c : cases) {
    fs::remove(dir_ / "setup.ini");
    if (c.text != "-") Write(dir_ / "setup.ini", c.text);
    updater::Setup setup = updater::ReadSetup(dir_);
    EXPECT_EQ(setup.host, c.host) << c.text;
    EXPECT_EQ(setup.port, c.port) << c.text;
    EXPECT_EQ(setup.category, c.category) << c.text;
    EXPECT_EQ(setup.mainProgram, "main.dat");
  }
}

// ---- The version record ----

TEST_F(UpdaterFilesTest, TheVersionRecordDefaultsTo1) {
  EXPECT_EQ(updater::ReadLocalVersion(), 1.0);  // no folder Setting
  fs::create_directory("Setting");
  EXPECT_EQ(updater::ReadLocalVersion(), 1.0);  // no file
  const std::pair<const char*, double> cases[] = {
      {"[ver]\nver=1.25\n", 1.25}, {"[VER]\nVer = 2 \n", 2.0}, {"[ver]\nver=abc\n", 1.0},
      {"[ver]\nver=\n", 1.0},      {"[ver]\nother=3\n", 1.0},  {"[other]\nver=3\n", 1.0},
  };
  for (const auto& [text, want] : cases) {
    Write("Setting/ver.ini", text);
    EXPECT_EQ(updater::ReadLocalVersion(), want) << text;
  }
}

TEST_F(UpdaterFilesTest, TheVersionRecordIsWrittenWithAPoint) {
  try {
    updater::WriteLocalVersion(1.5);
    FAIL() << "written without the folder Setting";
  } catch (const base::IniWriteError& e) {
    EXPECT_STREQ(e.what(), "Unable to write to Setting\\ver.ini");
  }
  EXPECT_FALSE(fs::exists("Setting"));

  fs::create_directory("Setting");
  updater::WriteLocalVersion(1.5);
  EXPECT_EQ(Read("Setting/ver.ini"), "[ver]\r\nver=1.5\r\n");
  EXPECT_EQ(updater::ReadLocalVersion(), 1.5);
  updater::WriteLocalVersion(2.0);
  EXPECT_EQ(Read("Setting/ver.ini"), "[ver]\r\nver=2\r\n");

  // A comma locale reads the records that older updaters wrote with its
  // separator and writes the point that every locale reads.
  updater::OverrideLocaleDecimalSeparator(',');
  Write("Setting/ver.ini", "; kept\n[ver]\nver=1,75\n");
  EXPECT_EQ(updater::ReadLocalVersion(), 1.75);
  updater::WriteLocalVersion(2.5);
  EXPECT_EQ(Read("Setting/ver.ini"), "; kept\n[ver]\nver=2.5\n");
  updater::OverrideLocaleDecimalSeparator('.');
  EXPECT_EQ(updater::ReadLocalVersion(), 2.5);
}

// ---- Paths and the two file operations ----

TEST_F(UpdaterFilesTest, Big5PathsBecomePlatformPaths) {
#ifdef _WIN32
  const fs::path want(u8"Data\\許功能.dat");
#else
  const fs::path want(u8"Data/許功能.dat");
#endif
  EXPECT_EQ(Big5Path("Data\\許功能.dat"), want);

  fs::create_directory(Big5Path("Data"));
  Write(Big5Path("Data\\許功能.dat"), "x");
  EXPECT_TRUE(fs::exists(fs::path(u8"Data") / fs::path(u8"許功能.dat")));
  EXPECT_EQ(updater::LocalFileSize(Big5Path("Data\\許功能.dat")), 1);
}

TEST(RemoteFileName, PutsTheCategoryBeforeTheKeyWithSlashesBetweenFolders) {
  struct Case {
    const char* category;
    const char* key;
    const char* want;
  };
  const Case cases[] = {
      {"files/", "main.dat", "files/main.dat"},
      {"Tavrin", "Script\\a.zub", "TavrinScript/a.zub"},  // the category exactly as written
      {"", "a\\b\\c.zub", "a/b/c.zub"},
      {"files/", "Script/a.zub", "files/Script/a.zub"},
      {"C\\", "x\\y", "C\\x/y"},  // the publisher's category is not converted
      // 許 and 功 end in 0x5C: those bytes stay, the separators after them change.
      {"files/", "地圖\\許功蓋.dat", "files/地圖/許功蓋.dat"},
      {"files/", "功\\許\\", "files/功/許/"},
      // A lead byte at the very end stands alone.
      {"", "a\\\xA5", "a/\xA5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(updater::RemoteFileName(c.category, c.key), c.want) << c.category << c.key;
  }
}

TEST_F(UpdaterFilesTest, MakeDirPathCreatesEveryMissingLevel) {
  fs::create_directory("a");
  // What it made, and nothing that was there before.
  EXPECT_EQ(updater::MakeDirPath("a\\b\\c\\"),
            (std::vector<fs::path>{Big5Path("a\\b\\"), Big5Path("a\\b\\c\\")}));
  EXPECT_TRUE(fs::is_directory("a/b/c"));
  EXPECT_EQ(updater::MakeDirPath("a\\b\\c\\"), std::vector<fs::path>{});

  updater::MakeDirPath("x\\y");  // a rest after the last backslash is no folder
  EXPECT_TRUE(fs::is_directory("x"));
  EXPECT_FALSE(fs::exists("x/y"));

  // 功 (A5 5C) ends in a backslash byte, yet it ends no folder name.
  updater::MakeDirPath("功能\\檔案\\");
  EXPECT_TRUE(fs::is_directory(Big5Path("功能\\檔案")));
  EXPECT_FALSE(fs::exists(Big5Path("\xA5\x5C")));

  Write("f", "");  // a file in the way is passed over
  updater::MakeDirPath("f\\g\\");
  EXPECT_TRUE(fs::is_regular_file("f"));
  updater::MakeDirPath("");
}

TEST_F(UpdaterFilesTest, LocalFileSizeMeasuresOrRaisesTheIoError) {
  Write("empty.dat", "");
  Write("some.dat", std::string(12640, 'x'));
  EXPECT_EQ(updater::LocalFileSize("empty.dat"), 0);
  EXPECT_EQ(updater::LocalFileSize("some.dat"), 12640);

  fs::create_directory("folder");
  const std::pair<const char*, const char*> failures[] = {
      {"missing.dat", "File not found"},
      {"nofolder\\x.dat", "Invalid filename"},
      {"folder", "File access denied"},
  };
  for (const auto& [name, message] : failures) {
    try {
      updater::LocalFileSize(Big5Path(name));
      ADD_FAILURE() << name << " measured";
    } catch (const updater::InOutError& e) {
      EXPECT_STREQ(e.what(), message) << name;
    }
  }
  EXPECT_EQ(updater::InOutErrorText(32), "I/O error 32");
}

}  // namespace
