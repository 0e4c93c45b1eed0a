// The update run against other servers than the well-behaved pyftpdlib:
// files in folders from vsftpd as from pyftpdlib, and the misbehaving
// servers of tests/ftp/scripted_server.py (which serve the manifest and the
// update list whole, then misbehave on the product files), each driven
// through the whole run in process.
#include <string>
#include <vector>

#include "RunFixture.h"

namespace {

using namespace runtest;  // NOLINT: the fixture's helpers read as the test's own
using updater::TFrmMain;

// The release "deep": a file two folders deep, Chinese names in a Chinese
// folder (許 and 功 end in the byte 0x5C), keys with "\" between folders.
const std::vector<std::string> kDeepFiles = {"Script\\sub\\deep.zub", "地圖\\許功蓋.dat",
                                             "Script\\任務\\說明.txt"};
// What update_server.py serves under these names (its pattern(size, seed));
// read back from the server's folder the Big5 names would not be found, as
// Wine gives Unix file names in UTF-8.
std::string DeepContent(const std::string& key) {
  struct Served {
    std::string key;
    size_t size;
    int seed;
  };
  const Served served[] = {{kDeepFiles[0], 5000, 7},
                           {kDeepFiles[1], 3000, 8},
                           {kDeepFiles[2], 700, 9},
                           {kBig5File, 300000, 2}};
  for (const Served& s : served) {
    if (s.key != key) continue;
    std::string bytes(s.size, '\0');
    for (size_t i = 0; i < s.size; ++i) bytes[i] = static_cast<char>((i * 7 + s.seed) % 251);
    return bytes;
  }
  return {};
}

// The release "two": a.dat and b.dat, version 2.
const std::vector<std::string> kTwoFiles = {"a.dat", "b.dat"};

// Milliseconds since `start` (a GetTickCount64 reading); <chrono> cannot be
// compiled beside Big5 literals.
int64_t MsSince(uint64_t start) {
  return static_cast<int64_t>(GetTickCount64() - start);
}

class ServerFaultsTest : public UpdateRunTest {
 protected:
  // Every file of the release in place, byte for byte, and the version.
  void ExpectInstalled(const std::string& category, const std::vector<std::string>& files,
                       const std::string& version, const std::string& what) {
    for (const std::string& key : files) {
      const std::string want = DeepContent(key);
      EXPECT_TRUE(SameBytes(Read(Big5Path(key)), want.empty() ? Served(category, key) : want))
          << what << ": " << key;
    }
    EXPECT_EQ(Read(dir_ / "Setting" / "ver.ini"), "[ver]\r\nver=" + version + "\r\n") << what;
    ExpectNoReceivingFiles();
  }

  // Runs the list fetch and, when the list is ready, "更新": the whole run a
  // user starts, with the client's time-out set to `timeOutMs`.
  TFrmMain& RunAll(int port, const std::string& category, int timeOutMs) {
    WriteSetup(port, category);
    TFrmMain& form = Start([&](TFrmMain& f) { f.NMFTP1.TimeOut = timeOutMs; });
    if (form.ListReady) form.FbtnUpdate.Click();
    return form;
  }
};

// A release laid out as the publisher's guide says, with files in folders,
// updates from pyftpdlib and from vsftpd alike (anonymous, read-only, active
// mode); both take only "/" between folder names.
TEST_F(ServerFaultsTest, FilesInFoldersUpdateFromPyftpdlibAndVsftpd) {
  struct Case {
    const char* server;
    int port;
    const char* category;
    std::vector<std::string> files;
    const char* version;
  } cases[] = {
      {"pyftpdlib", EnvInt("ZUB_FTP_PORT_NORMAL"), "deep/", kDeepFiles, "1.1"},
      {"vsftpd", EnvInt("ZUB_VSFTPD_PORT"), "deep/", kDeepFiles, "1.1"},
      {"vsftpd", EnvInt("ZUB_VSFTPD_PORT"), "full/", {"a.dat", kBig5File, "empty.dat"}, "1.1"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.port, 0) << c.server << ": run through run_with_server.sh with ZUB_WITH_VSFTPD=1";
    const std::string what = std::string(c.server) + " " + c.category;
    fs::remove_all(dir_ / "Script");
    fs::remove(dir_ / "Setting" / "ver.ini");
    Write(dir_ / "Setting" / "ver.ini", "[ver]\r\nver=1.0\r\n");
    Write(Big5Path("地圖\\許功蓋.dat"), "old content");
    recorder_.boxes.clear();
    TFrmMain& form = RunAll(c.port, c.category, 20000);
    EXPECT_EQ(form.FedtInfo.Text(), updater::EndText()) << what;
    EXPECT_EQ(form.FileTotal, static_cast<int32_t>(c.files.size())) << what;
    ExpectInstalled(c.category, c.files, c.version, what);
  }
}

// A server that sends 64 MB more than the manifest allows fills no drive:
// the run reads one byte past the size the manifest gives (the manifest
// itself, one past its cap) and stops there, the file fails with its size
// reason, and nothing of it stays.
TEST_F(ServerFaultsTest, AnInflatingServerIsStoppedAtTheFirstByteOverTheLimit) {
  struct Case {
    const char* category;
    bool listReady;
    int64_t received;
    std::string status;
  } cases[] = {
      {"two/", true, 101,
       "Download check failed for two/a.dat: size more than 100 bytes, the manifest says 100"},
      {"none/", false, 4 * 1024 * 1024 + 1,
       "Download check failed for none/update.manifest: more than 4194304 bytes, the most a "
       "manifest or an update list may have"},
  };
  for (const Case& c : cases) {
    fs::remove(dir_ / "update.ini");
    Write(dir_ / "a.dat", "old a.dat");
    recorder_.boxes.clear();
    form_.reset();
    TFrmMain& form = RunAll(EnvInt("ZUB_FTP_PORT_INFLATE"), c.category, 20000);
    EXPECT_EQ(form.ListReady, c.listReady) << c.category;
    EXPECT_EQ(form.FedtInfo.Text(), c.status) << c.category;
    EXPECT_EQ(form.NMFTP1.ReceivedCount(), c.received) << c.category;
    EXPECT_TRUE(FailureBoxAfter(c.status)) << c.category;
    EXPECT_FALSE(VersionRecorded()) << c.category;
    EXPECT_EQ(Read(dir_ / "a.dat"), "old a.dat") << c.category;
    ExpectNoReceivingFiles();
  }
}

// Under Wine every repaint slows a fast transfer: a file's progress shows
// its first block and its last, and in between only as often as the pace
// allows. With the clock standing still, the middle pieces of a file that
// comes in four change nothing; where the run ended is shown all the same.
TEST_F(ServerFaultsTest, ProgressIsShownAtItsPaceNotAtEveryBlock) {
  WriteSetup(EnvInt("ZUB_SCRIPTED_PORT_SLOW"), "two/");
  TFrmMain& form = Start([](TFrmMain& f) {
    f.NMFTP1.TimeOut = 20000;
    f.Clock = [] { return uint64_t{5000}; };
  });
  ASSERT_TRUE(form.ListReady) << form.FedtInfo.Text();
  std::vector<std::string> shown;
  std::vector<int64_t> received;
  auto packet = form.NMFTP1.OnPacketRecvd;
  form.NMFTP1.OnPacketRecvd = [&] {
    packet();
    if (form.FileIndex != 1) return;
    shown.push_back(form.FedtInfo.Text());
    received.push_back(form.NMFTP1.ReceivedCount());
  };
  form.FbtnUpdate.Click();
  ASSERT_GE(shown.size(), 3u) << "the server sends a file in four pieces";
  for (size_t i = 0; i + 1 < shown.size(); ++i) {
    EXPECT_EQ(shown[i], updater::BytesText(received.front(), 100)) << "block " << i;
  }
  EXPECT_EQ(shown.back(), updater::BytesText(100, 100));
  EXPECT_EQ(form.FedtInfo.Text(), updater::EndText());
  ExpectInstalled("two/", kTwoFiles, "2", "slow");
}

// How a run against a misbehaving server must end.
enum class End {
  Installed,   // every file in place, the version recorded
  FileFailed,  // the run stops at a file: old content kept, no version
  ListFailed,  // the list never becomes ready
  NoConnect,   // the connect fails: one box, the window closes
};

struct FaultCase {
  const char* server;  // the scripted server's name
  End end;
  std::string status;  // the status line at the end ("" for the end text)
};

// The classes of active-mode retrieval faults, each through the whole run.
// Whatever the server does: the run ends as the failure table says, with a
// clear text; a product file holds its old content unless its checked new
// content is complete; no receiving file is left; and nothing waits longer
// than the time-out.
TEST_F(ServerFaultsTest, MisbehavingServersEndTheRunCleanly) {
  constexpr int kTimeOutMs = 1500;
  const std::string timedOut = ftp::kTimedOut;
  const FaultCase cases[] = {
      // Replies cut or joined anywhere, overlong or odd, read right.
      {"SPLIT_BYTES", End::Installed, ""},
      {"JOINED", End::Installed, ""},
      {"LONG_LINE", End::Installed, ""},
      {"MANY_LINES", End::Installed, ""},
      {"NUL_BYTE", End::Installed, ""},
      {"NO_SIZE", End::Installed, ""},
      // Data that pauses just under the time-out between its pieces.
      {"SLOW", End::Installed, ""},
      // Half the announced size, then a clean close and "226".
      {"SHORT", End::FileFailed,
       "Download check failed for two/a.dat: size 50 bytes, the manifest says 100"},
      {"REFUSE_425", End::FileFailed, "425 Cannot open data connection."},
      {"REFUSE_425_JOINED", End::FileFailed, "425 Cannot open data connection."},
      {"REFUSE_421", End::FileFailed, "421 Service not available, closing control connection."},
      {"NEVER_CONNECTS", End::FileFailed, timedOut},
      {"FOREIGN", End::FileFailed, timedOut},
      {"SILENT_DATA", End::FileFailed, timedOut},
      {"DROP_IN_TRANSFER", End::FileFailed,
       "Download check failed for two/a.dat: size 50 bytes, the manifest says 100"},
      {"FLOOD_CONTINUATION", End::FileFailed, timedOut},
      // Endless "150" lines to every PORT: the manifest cannot be fetched.
      {"FLOOD_150", End::ListFailed, timedOut},
      // A server that accepts the connection and says nothing.
      {"MUTE", End::NoConnect, std::string(updater::kConnectFailedText)},
  };
  for (const FaultCase& c : cases) {
    const int port = EnvInt(("ZUB_SCRIPTED_PORT_" + std::string(c.server)).c_str());
    ASSERT_NE(port, 0) << c.server << ": run through run_with_server.sh";
    fs::remove(dir_ / "Setting" / "ver.ini");
    fs::remove(dir_ / "update.ini");
    for (const std::string& key : kTwoFiles) Write(dir_ / key, "old " + key);
    recorder_.boxes.clear();
    form_.reset();

    const uint64_t start = GetTickCount64();
    TFrmMain& form = RunAll(port, "two/", kTimeOutMs);
    const int64_t ms = MsSince(start);

    switch (c.end) {
      case End::Installed:
        EXPECT_EQ(form.FedtInfo.Text(), updater::EndText()) << c.server;
        ExpectInstalled("two/", kTwoFiles, "2", c.server);
        break;
      case End::FileFailed:
        EXPECT_TRUE(form.ListReady) << c.server;
        EXPECT_EQ(form.FedtInfo.Text(), c.status) << c.server;
        EXPECT_EQ(form.FedtLoad.Text(), kFailed) << c.server;
        EXPECT_TRUE(FailureBoxAfter(c.status)) << c.server;
        EXPECT_FALSE(VersionRecorded()) << c.server;
        break;
      case End::NoConnect:
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.status}) << c.server;
        EXPECT_TRUE(form.Closed()) << c.server;
        EXPECT_FALSE(VersionRecorded()) << c.server;
        break;
      case End::ListFailed:
        EXPECT_FALSE(form.ListReady) << c.server;
        EXPECT_EQ(form.FedtInfo.Text(), c.status) << c.server;
        EXPECT_EQ(form.FedtLoad.Text(), kFailed) << c.server;
        EXPECT_TRUE(FailureBoxAfter(c.status)) << c.server;
        EXPECT_FALSE(VersionRecorded()) << c.server;
        break;
    }
    // Each product file is its old content or, when checked whole, the new.
    for (const std::string& key : kTwoFiles) {
      const std::string now = Read(dir_ / key);
      EXPECT_TRUE(now == "old " + key || now == Served("two/", key)) << c.server << ": " << key;
    }
    ExpectNoReceivingFiles();
    // Two files, each at most one time-out (the slow server's pauses stay
    // under it), plus the list and the start-up.
    EXPECT_LT(ms, 4 * kTimeOutMs + 8000) << c.server;
  }
}

}  // namespace
