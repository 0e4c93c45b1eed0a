// Windows only: the download check against real files, CNG and MoveFileExW.
#include "updater/DownloadCheck.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <vector>

#include "tests/common/SampleFolder.h"
#include "updater/RunTexts.h"

namespace {

namespace fs = std::filesystem;
using base::Big5Path;
using updater::DiscardDownload;
using updater::DownloadCheckError;
using updater::InstallDownload;
using updater::LoadVerificationData;
using updater::ReceivingPath;
using updater::TargetReplaceError;

// Made by the publisher's tool before this program runs (see CMakeLists).
const fs::path kFixture = "publish_fixture";
const fs::path kGoodKey = kFixture / "keys" / "good.pub.pem";
const fs::path kScratch = "dc_scratch";

std::optional<std::string> ReadAll(const fs::path& path) {
  HANDLE h =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string data;
  char buffer[65536];
  DWORD read = 0;
  while (::ReadFile(h, buffer, sizeof buffer, &read, nullptr) && read > 0)
    data.append(buffer, read);
  CloseHandle(h);
  return data;
}

void WriteAll(const fs::path& path, const std::string& data) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
  DWORD written = 0;
  ASSERT_TRUE(::WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &written, nullptr));
  CloseHandle(h);
}

bool Exists(const fs::path& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A retrieval of `remote` as the run makes it: each block measured as it is
// written into the receiving file of `target`. A block past what the manifest
// allows is refused, as the run refuses it; the file still gets every byte,
// so that what lies on the disk and what was measured can be told apart.
void Arrive(const std::string& remote, const fs::path& target, const std::string& bytes) {
  updater::BeginReceiving(remote);
  try {
    for (size_t at = 0; at < bytes.size(); at += 4096) {
      updater::Receive(bytes.data() + at, std::min<size_t>(4096, bytes.size() - at));
    }
  } catch (const DownloadCheckError&) {
    // The rest would never have arrived.
  }
  WriteAll(ReceivingPath(target), bytes);
}

std::string Served(const std::string& relative) {
  std::optional<std::string> data = ReadAll(kFixture / "served" / Big5Path(relative));
  EXPECT_TRUE(data) << relative;
  return data.value_or("");
}

std::string ManifestFile() {
  return Served("update.manifest");
}

// The message InstallDownload raises, or what happened instead.
template <typename Error>
std::string RaisedBy(const std::string& remoteName, const fs::path& target) {
  try {
    InstallDownload(remoteName, target);
  } catch (const Error& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("other error: ") + e.what();
  }
  return "(installed)";
}

class DownloadCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    RemoveScratch();
    ASSERT_TRUE(CreateDirectoryW(kScratch.c_str(), nullptr));
    ASSERT_TRUE(LoadVerificationData(ManifestFile(), kGoodKey)) << updater::LastCheckError();
  }
  void TearDown() override {
    RemoveScratch();
    updater::ClearVerificationData();
  }
  static void RemoveScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(kScratch, ignored);
  }
  // A file below the scratch folder, named in Big5.
  static fs::path Scratch(const std::string& name) { return kScratch / Big5Path(name); }
};

TEST_F(DownloadCheck, ReceivingPathLiesBesideTheTargetUnderAnotherName) {
  const fs::path target = Big5Path("Script\\地圖\\許功蓋.dat");
  const fs::path receiving = ReceivingPath(target);
  EXPECT_EQ(receiving, ReceivingPath(target));
  EXPECT_NE(receiving, target);
  EXPECT_EQ(receiving.parent_path(), target.parent_path());
  EXPECT_TRUE(receiving.filename().native().starts_with(target.filename().native()));
}

TEST_F(DownloadCheck, AGoodFileReplacesTheOldOneOrTakesAnEmptyPlace) {
  struct Case {
    const char* remote;
    std::string served;  // below served\ in the fixture
    fs::path target;
    std::optional<std::string> old;
  };
  const Case cases[] = {
      {"files/main.dat", "main.dat", Scratch("main.dat"), "old main program"},
      {"files/Script/a.zub", "Script\\a.zub", Scratch("a.zub"), std::nullopt},
      {"files/empty.dat", "empty.dat", Scratch("empty.dat"), "not empty before"},
      // The update list's target is absolute: the updater's folder.
      {"files/update.ini", "update.ini", fs::current_path() / Scratch("update.ini"), "[1.0]\r\n"},
  };
  for (const Case& c : cases) {
    if (c.old) WriteAll(c.target, *c.old);
    const std::string content = Served(c.served);
    Arrive(c.remote, c.target, content);

    EXPECT_EQ(RaisedBy<base::Error>(c.remote, c.target), "(installed)") << c.remote;
    EXPECT_EQ(ReadAll(c.target), content) << c.remote;
    EXPECT_FALSE(Exists(ReceivingPath(c.target))) << c.remote;
  }
}

TEST_F(DownloadCheck, AnAlteredFileFailsAndTheTargetStaysAsItWas) {
  const std::string good = Served("main.dat");
  const std::string prefix = "Download check failed for files/main.dat: ";
  struct Case {
    const char* what;
    std::string received;
    std::string message;
  };
  std::string changed = good;
  changed[good.size() / 2] ^= 0x01;
  const Case cases[] = {
      {"cut off", good.substr(0, good.size() / 2),
       prefix + "size 128001 bytes, the manifest says 256003"},
      {"one byte short", good.substr(0, good.size() - 1),
       prefix + "size 256002 bytes, the manifest says 256003"},
      {"extended", good + "x", prefix + "size 256004 bytes, the manifest says 256003"},
      {"changed", changed, prefix + "SHA-256 digest differs from the manifest"},
      {"another served file", Served("update.ini"),
       prefix + "size 69 bytes, the manifest says 256003"},
  };
  const fs::path target = Scratch("main.dat");
  for (const std::optional<std::string>& old :
       {std::optional<std::string>("old content"), std::optional<std::string>()}) {
    for (const Case& c : cases) {
      DeleteFileW(target.c_str());
      if (old) WriteAll(target, *old);
      Arrive("files/main.dat", target, c.received);

      EXPECT_EQ(RaisedBy<DownloadCheckError>("files/main.dat", target), c.message) << c.what;
      EXPECT_EQ(updater::LastCheckError(), c.message) << c.what;
      EXPECT_EQ(ReadAll(target), old) << c.what;
      EXPECT_FALSE(Exists(ReceivingPath(target))) << c.what;
    }
  }
}

TEST_F(DownloadCheck, NamesMissingFromTheManifestFail) {
  const fs::path target = Scratch("main.dat");
  for (const char* remote :
       {"files/unlisted.dat", "files/MAIN.DAT", "main.dat", "files/main.dat "}) {
    WriteAll(target, "old");
    WriteAll(ReceivingPath(target), Served("main.dat"));
    EXPECT_EQ(RaisedBy<DownloadCheckError>(remote, target),
              std::string("Download check failed for ") + remote + ": not listed in the manifest");
    EXPECT_EQ(ReadAll(target), "old");
    EXPECT_FALSE(Exists(ReceivingPath(target)));
  }
}

// The check judges the bytes as they arrived and were written, in one pass:
// it does not read the receiving file back, and a retrieval of another name
// vouches for nothing.
TEST_F(DownloadCheck, TheCheckJudgesWhatArrived) {
  const std::string good = Served("main.dat");
  std::string changed = good;
  changed[good.size() / 3] ^= 0x20;
  const fs::path target = Scratch("main.dat");
  const std::string prefix = "Download check failed for files/main.dat: ";
  struct Case {
    const char* what;
    const char* remote;  // what was received
    std::string arrived;
    std::string message;
  } cases[] = {
      {"other bytes arrived", "files/main.dat", changed,
       prefix + "SHA-256 digest differs from the manifest"},
      {"another file arrived", "files/empty.dat", "", prefix + "received file cannot be read"},
  };
  for (const Case& c : cases) {
    WriteAll(target, "old");
    Arrive(c.remote, target, c.arrived);
    WriteAll(ReceivingPath(target), good);
    EXPECT_EQ(RaisedBy<DownloadCheckError>("files/main.dat", target), c.message) << c.what;
    EXPECT_TRUE(ReadAll(target) == std::optional<std::string>("old")) << c.what;
    EXPECT_FALSE(Exists(ReceivingPath(target))) << c.what;
  }
  // What arrived is checked once: the same retrieval installs nothing twice.
  Arrive("files/main.dat", target, good);
  EXPECT_EQ(RaisedBy<base::Error>("files/main.dat", target), "(installed)");
  WriteAll(ReceivingPath(target), good);
  EXPECT_EQ(RaisedBy<DownloadCheckError>("files/main.dat", target),
            prefix + "received file cannot be read");
}

TEST_F(DownloadCheck, NoReceivedFileFails) {
  const fs::path target = Scratch("main.dat");
  EXPECT_EQ(RaisedBy<DownloadCheckError>("files/main.dat", target),
            "Download check failed for files/main.dat: received file cannot be read");
  EXPECT_FALSE(Exists(target));
}

// Without verified verification data no file passes, and the message says
// what was wrong with it. The good file and the good name are used, so only
// the verification data can be at fault.
TEST_F(DownloadCheck, EveryFileFailsWithoutAVerifiedManifest) {
  const std::string manifest = ManifestFile();
  std::string tamperedDigest = manifest;
  char& digit = tamperedDigest[manifest.find('\n') + 1];
  digit = digit == '0' ? '1' : '0';
  std::string tamperedSize = manifest;
  tamperedSize.replace(tamperedSize.find(" 256003 "), 8, " 256004 ");
  std::string tamperedSignature = manifest;
  tamperedSignature[manifest.size() - 3] =
      tamperedSignature[manifest.size() - 3] == '0' ? '1' : '0';
  std::string unsigned_ = manifest.substr(0, manifest.find("signature "));
  const fs::path garbageKey = Scratch("garbage.pem");
  WriteAll(garbageKey, "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n");

  struct Case {
    const char* what;
    std::optional<std::string> manifest;  // none: the manifest never arrived
    fs::path key;
    std::string reason;
  };
  const Case cases[] = {
      {"no manifest", std::nullopt, kGoodKey, "no signed manifest"},
      {"tampered digest", tamperedDigest, kGoodKey, "manifest signature not valid"},
      {"tampered size", tamperedSize, kGoodKey, "manifest signature not valid"},
      {"tampered signature", tamperedSignature, kGoodKey, "manifest signature not valid"},
      {"signed with another key", *ReadAll(kFixture / "other.manifest"), kGoodKey,
       "manifest signature not valid"},
      {"checked with another key", manifest, kFixture / "keys" / "other.pub.pem",
       "manifest signature not valid"},
      {"unsigned", unsigned_, kGoodKey,
       "manifest malformed: manifest has no signature line at its end"},
      {"no key file", manifest, Scratch("missing.pem"),
       "verification key missing (" + base::PathText(Scratch("missing.pem")) + ")"},
      {"no key folder", manifest, Scratch("gone\\update-key.pem"),
       "verification key missing (" + base::PathText(Scratch("gone\\update-key.pem")) + ")"},
      {"a key that is none", manifest, garbageKey,
       "verification key unreadable (" + base::PathText(garbageKey) + "): not an RSA public key"},
      {"a key too short", manifest, kFixture / "keys" / "short.pub.pem",
       "verification key unreadable (" + base::PathText(kFixture / "keys" / "short.pub.pem") +
           "): the RSA key has 2048 bits, not 3072 to 8192"},
  };
  const fs::path target = Scratch("main.dat");
  for (const Case& c : cases) {
    if (c.manifest) {
      EXPECT_FALSE(LoadVerificationData(*c.manifest, c.key)) << c.what;
    } else {
      updater::ClearVerificationData();
    }
    WriteAll(target, "old");
    WriteAll(ReceivingPath(target), Served("main.dat"));
    EXPECT_EQ(RaisedBy<DownloadCheckError>("files/main.dat", target),
              "Download check failed for files/main.dat: " + c.reason)
        << c.what;
    EXPECT_EQ(ReadAll(target), "old") << c.what;
    EXPECT_FALSE(Exists(ReceivingPath(target))) << c.what;
  }

  // A failed load also throws away a manifest that was good before.
  ASSERT_TRUE(LoadVerificationData(manifest, kGoodKey));
  EXPECT_FALSE(LoadVerificationData(tamperedDigest, kGoodKey));
  Arrive("files/main.dat", target, Served("main.dat"));
  EXPECT_EQ(RaisedBy<DownloadCheckError>("files/main.dat", target),
            "Download check failed for files/main.dat: manifest signature not valid");
}

// A server that sends the manifest as text turns its LFs into CRLFs; the
// signature covers the lines, not the line ends.
TEST_F(DownloadCheck, AManifestWithCrlfLineEndsStillVerifies) {
  const std::string manifest = ManifestFile();
  std::string crlf;
  for (char c : manifest) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  ASSERT_TRUE(LoadVerificationData(crlf, kGoodKey)) << updater::LastCheckError();
  const fs::path target = Scratch("a.zub");
  Arrive("files/Script/a.zub", target, Served("Script\\a.zub"));
  EXPECT_EQ(RaisedBy<base::Error>("files/Script/a.zub", target), "(installed)");
}

TEST_F(DownloadCheck, ATargetThatCannotBeReplacedKeepsItsContent) {
  const fs::path target = Scratch("main.dat");
  const std::string content = Served("main.dat");
  const std::string message = "Cannot create file " + base::PathText(target);

  // Held open without sharing, as a running program holds its file.
  WriteAll(target, "running program");
  HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Arrive("files/main.dat", target, content);
  EXPECT_EQ(RaisedBy<TargetReplaceError>("files/main.dat", target), message);
  EXPECT_FALSE(Exists(ReceivingPath(target)));
  CloseHandle(held);
  EXPECT_EQ(ReadAll(target), "running program");

  // Read-only.
  ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
  Arrive("files/main.dat", target, content);
  EXPECT_EQ(RaisedBy<TargetReplaceError>("files/main.dat", target), message);
  EXPECT_FALSE(Exists(ReceivingPath(target)));
  EXPECT_EQ(ReadAll(target), "running program");
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);

  // A folder where the file belongs.
  const fs::path folder = Scratch("Script");
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  Arrive("files/main.dat", folder, content);
  EXPECT_EQ(RaisedBy<TargetReplaceError>("files/main.dat", folder),
            "Cannot create file " + base::PathText(folder));
  EXPECT_FALSE(Exists(ReceivingPath(folder)));
}

TEST_F(DownloadCheck, DiscardRemovesALeftoverReceivingFileAndNothingElse) {
  for (const fs::path& target : {Scratch("main.dat"), Scratch("許功蓋.dat")}) {
    WriteAll(target, "product file");
    WriteAll(ReceivingPath(target), "cut off by a killed run");
    DiscardDownload(target);
    EXPECT_FALSE(Exists(ReceivingPath(target))) << target;
    EXPECT_EQ(ReadAll(target), "product file") << target;
    DiscardDownload(target);  // nothing left to remove: still quiet
  }
  DiscardDownload(Scratch("no folder\\x.dat"));
  DiscardDownload(fs::path());
  DiscardDownload(Big5Path("\xFF\xFF"));  // not Big5
}

TEST_F(DownloadCheck, Big5NamesBecomeTheRightWidePaths) {
  // 許, 功 and 蓋 each end in the byte 0x5C, which must not cut the path.
  const fs::path folder = Scratch("地圖");
  const fs::path target = folder / Big5Path("許功蓋.dat");
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  const std::string content = "五個字節\n";  // what the fixture serves under this name
  Arrive("files/地圖/許功蓋.dat", target, content);
  EXPECT_EQ(RaisedBy<base::Error>("files/地圖/許功蓋.dat", target), "(installed)");
  EXPECT_EQ(ReadAll(target), content);
  EXPECT_TRUE(GetFileAttributesW((kScratch / L"\u5730\u5716\\\u8a31\u529f\u84cb.dat").c_str()) !=
              INVALID_FILE_ATTRIBUTES);

  // A Big5 target that fails: no file of that name afterwards.
  const fs::path missing = folder / Big5Path("說話.dat");
  Arrive("files/地圖/許功蓋.dat", missing, content + "x");
  EXPECT_EQ(RaisedBy<DownloadCheckError>("files/地圖/許功蓋.dat", missing),
            "Download check failed for files/地圖/許功蓋.dat: size 10 bytes, the manifest says 9");
  EXPECT_FALSE(Exists(missing));
  EXPECT_FALSE(Exists(ReceivingPath(missing)));
}

// The first column of the publisher's guide's table of reasons
// (docs/publishing.md, "What the user sees when a file fails").
std::vector<std::string> GuideReasons() {
  std::ifstream guide(SourceTree() / "docs" / "publishing.md");
  std::vector<std::string> reasons;
  bool inSection = false;
  for (std::string line; std::getline(guide, line);) {
    if (line.rfind("## ", 0) == 0) inSection = line == "## What the user sees when a file fails";
    if (inSection && line.rfind("| `", 0) == 0) {
      reasons.push_back(line.substr(3, line.find('`', 3) - 3));
    }
  }
  return reasons;
}

// True when `text` is `pattern` with each "<...>" of it standing for some
// text, and each of one letter ("<n>") for a number.
bool MatchesReason(std::string_view pattern, std::string_view text) {
  const size_t open = pattern.find('<');
  if (open == std::string_view::npos) return pattern == text;
  if (text.substr(0, open) != pattern.substr(0, open)) return false;
  const size_t close = pattern.find('>', open);
  const bool number = close == open + 2;
  const std::string_view rest = pattern.substr(close + 1);
  for (size_t at = open + 1; at <= text.size(); ++at) {
    if (number && (text[at - 1] < '0' || text[at - 1] > '9')) return false;
    if (MatchesReason(rest, text.substr(at))) return true;
  }
  return false;
}

// Every reason a check gives is a row of the guide's table, and every row is
// a reason the check gives.
TEST_F(DownloadCheck, TheGuideListsTheReasonsTheCheckGives) {
  const std::vector<std::string> rows = GuideReasons();
  ASSERT_FALSE(rows.empty());
  const std::string manifest = ManifestFile();
  const std::string good = Served("main.dat");
  std::string changed = good;
  changed[0] ^= 0x01;
  const fs::path bigKey = Scratch("big.pem");
  WriteAll(bigKey, std::string(100000, 'k'));
  const fs::path garbageKey = Scratch("garbage.pem");
  WriteAll(garbageKey, "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n");

  struct Case {
    const char* what;
    std::string manifest;
    fs::path key;
    const char* remote;
    std::optional<std::string> received;  // none: nothing arrived
    std::string_view clearedWith = {};    // the run's reason for dropping the manifest
    // A retrieval with this cap that brings a byte more than it may.
    std::optional<uint64_t> retrievalCap = std::nullopt;
  };
  const Case cases[] = {
      {"no key file", manifest, Scratch("missing.pem"), "files/main.dat", good},
      {"a key file far too large", manifest, bigKey, "files/main.dat", good},
      {"a key that is none", manifest, garbageKey, "files/main.dat", good},
      {"signed with another key", *ReadAll(kFixture / "other.manifest"), kGoodKey, "files/main.dat",
       good},
      {"unsigned", manifest.substr(0, manifest.find("signature ")), kGoodKey, "files/main.dat",
       good},
      {"not listed", manifest, kGoodKey, "files/unlisted.dat", good},
      {"cut off", manifest, kGoodKey, "files/main.dat", good.substr(0, 10)},
      {"changed", manifest, kGoodKey, "files/main.dat", changed},
      {"nothing arrived", manifest, kGoodKey, "files/main.dat", std::nullopt},
      {"another manifest after 連接", manifest, kGoodKey, "files/main.dat", good,
       updater::kOtherManifestReason},
      {"more than the manifest's size",
       manifest,
       kGoodKey,
       "files/main.dat",
       std::nullopt,
       {},
       std::numeric_limits<uint64_t>::max()},
      {"a manifest past the cap",
       manifest,
       kGoodKey,
       "files/update.manifest",
       std::nullopt,
       {},
       updater::kListCap},
  };
  const fs::path target = Scratch("main.dat");
  std::set<std::string> shown;
  for (const Case& c : cases) {
    LoadVerificationData(c.manifest, c.key);
    if (!c.clearedWith.empty()) updater::ClearVerificationData(c.clearedWith);
    if (c.retrievalCap) {
      const std::string bytes(updater::BeginReceiving(c.remote, *c.retrievalCap) + 1, 'x');
      EXPECT_THROW(updater::Receive(bytes.data(), bytes.size()), DownloadCheckError) << c.what;
    } else {
      if (c.received) Arrive(c.remote, target, *c.received);
      EXPECT_NE(RaisedBy<base::Error>(c.remote, target), "(installed)") << c.what;
    }
    const std::string prefix = std::string("Download check failed for ") + c.remote + ": ";
    const std::string& message = updater::LastCheckError();
    ASSERT_EQ(message.substr(0, prefix.size()), prefix) << c.what;
    const std::string reason = message.substr(prefix.size());
    std::vector<std::string> matching;
    for (const std::string& row : rows) {
      if (MatchesReason(row, reason)) matching.push_back(row);
    }
    ASSERT_EQ(matching.size(), 1u) << c.what << ": " << reason;
    shown.insert(matching.front());
  }
  // CNG failing to hash is the one reason no test can bring about.
  std::set<std::string> neverShown(rows.begin(), rows.end());
  for (const std::string& row : shown) neverShown.erase(row);
  EXPECT_EQ(neverShown, std::set<std::string>{"SHA-256 digest could not be computed"});
}

}  // namespace
