// The update run as a user meets it: the updater's window and its FTP client
// in this process, against signed releases on a local pyftpdlib
// (update_server.py), every message box answered here. Each test runs in a
// product folder of its own, which is also the updater's own folder.
#include "RunFixture.h"

namespace {

using namespace runtest;  // NOLINT: the fixture's helpers read as the test's own
namespace fs = std::filesystem;
using updater::Big5Path;
using updater::TFrmMain;

TEST_F(UpdateRunTest, CompleteUpdateOfThreeFiles) {
  WriteSetup(EnvInt("ZUB_FTP_PORT_NORMAL"), "full/");
  updater::WriteFtpLogin(dir_, {Env("ZUB_FTP_USER"), Env("ZUB_FTP_PASSWORD")});
  Write(dir_ / "a.dat", "old content");
  TFrmMain& form = Start();

  ASSERT_TRUE(form.ListReady) << form.FedtInfo.Text();
  EXPECT_EQ(form.FedtInfo.Text(), updater::kConnectedText);
  EXPECT_EQ(form.FedtLoad.Text(), "");
  EXPECT_EQ(form.FlatGauge1.Progress(), 0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"a.dat第一個", kBig5File, "empty.dat空的"}));
  for (int i = 0; i < form.Clblist.Count(); ++i) EXPECT_TRUE(form.Clblist.Checked(i)) << i;
  EXPECT_EQ(form.FileTotal, 3);
  EXPECT_EQ(form.FileIndex, 1);
  EXPECT_TRUE(SameBytes(Read(dir_ / "update.ini"), Served("full", "update.ini")));
  EXPECT_EQ(Read(dir_ / "a.dat"), "old content") << "nothing is fetched before 更新";

  form.FbtnConnectClick();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{std::string(updater::kAlreadyConnectedText)});

  // What the lines say while the second file arrives and after the first.
  std::string secondFileLine, afterFirst;
  auto packet = form.NMFTP1.OnPacketRecvd;
  form.NMFTP1.OnPacketRecvd = [&] {
    packet();
    if (form.FileIndex == 2 && secondFileLine.empty()) secondFileLine = form.FedtLoad.Text();
  };
  auto success = form.NMFTP1.OnSuccess;
  form.NMFTP1.OnSuccess = [&](ftp::TCmdType type) {
    int32_t index = form.FileIndex;
    success(type);
    if (index == 1) afterFirst = form.FedtInfo.Text();
  };
  form.FbtnUpdate.Click();

  EXPECT_EQ(secondFileLine, "            共3個文件!正在下載第2個文件更新到" + kBig5File);
  EXPECT_EQ(afterFirst, "            已下載12640字節,共計:12.34375k");
  EXPECT_EQ(form.FedtInfo.Text(), updater::EndText());
  EXPECT_EQ(form.FedtLoad.Text(), "            共3個文件!正在下載第3個文件更新到empty.dat空的");
  EXPECT_EQ(form.FlatGauge1.MaxValue(), 1) << "an empty last file";
  EXPECT_EQ(form.FlatGauge1.Progress(), 0);
  EXPECT_EQ(Read(dir_ / "Setting" / "ver.ini"), "[ver]\r\nver=1.1\r\n");
  EXPECT_TRUE(SameBytes(Read(dir_ / "a.dat"), Served("full", "a.dat")));
  // The server keeps it under its Big5 name, which Wine cannot open for us
  // here; it passed its check, so its size is the one to look at.
  EXPECT_EQ(fs::file_size(Big5Path(kBig5File)), 300000u);
  EXPECT_TRUE(fs::exists(dir_ / "empty.dat"));
  EXPECT_EQ(fs::file_size(dir_ / "empty.dat"), 0u);
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(started_, std::vector<std::string>{"main.dat"});
  EXPECT_EQ(recorder_.boxes.size(), 1u);
  ExpectNoReceivingFiles();
}

// A product folder, also the updater's own, named with characters Big5
// lacks: the settings, the log-in, the key and the update list are found
// there, and every listed file lands below it under the name its key gives.
TEST_F(UpdateRunTest, AFolderNamedWithCharactersBig5Lacks) {
  const fs::path scratch = dir_;
  for (const wchar_t* name : {L"Caf\u00e9", L"\u4e0b\u8f7d"}) {
    dir_ = scratch / name;
    const std::string where = base::PathText(dir_);
    fs::create_directories(dir_ / "Setting");
    fs::copy_file(scratch / "update-key.pem", dir_ / "update-key.pem");
    fs::current_path(dir_);
    WriteSetup(EnvInt("ZUB_FTP_PORT_NORMAL"), "full/");
    updater::WriteFtpLogin(dir_, {Env("ZUB_FTP_USER"), Env("ZUB_FTP_PASSWORD")});
    TFrmMain& form = Start();
    ASSERT_TRUE(form.ListReady) << where << ": " << form.FedtInfo.Text();
    form.FbtnUpdate.Click();

    EXPECT_EQ(form.FedtInfo.Text(), updater::EndText()) << where;
    EXPECT_TRUE(SameBytes(Read(dir_ / "update.ini"), Served("full", "update.ini"))) << where;
    EXPECT_TRUE(SameBytes(Read(dir_ / "a.dat"), Served("full", "a.dat"))) << where;
    EXPECT_EQ(fs::file_size(dir_ / Big5Path(kBig5File)), 300000u) << where;
    EXPECT_EQ(Read(dir_ / "Setting" / "ver.ini"), "[ver]\r\nver=1.1\r\n") << where;
    EXPECT_EQ(started_, std::vector<std::string>{"main.dat"}) << where;
    form_.reset();
    raw_ = nullptr;
    started_.clear();
  }
  fs::current_path(home_);
  dir_ = scratch;
}

TEST_F(UpdateRunTest, NothingNewer) {
  WriteSetup(EnvInt("ZUB_FTP_PORT_NORMAL"), "none/");
  TFrmMain& form = Start();
  EXPECT_EQ(form.FedtInfo.Text(), updater::kUpToDateText);
  EXPECT_EQ(form.Clblist.Count(), 0);
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(started_, std::vector<std::string>{"main.dat"});
  EXPECT_FALSE(VersionRecorded());
  EXPECT_TRUE(recorder_.boxes.empty());
  ExpectNoReceivingFiles();
}

// Server unreachable, log-in refused: the message box, then the window
// closes and main.dat starts.
TEST_F(UpdateRunTest, ConnectFailureClosesTheWindow) {
  struct Case {
    const char* name;
    int port;
    bool wrongPassword;
  } cases[] = {
      {"unreachable", EnvInt("ZUB_FTP_PORT_CLOSED"), false},
      {"log-in refused", EnvInt("ZUB_FTP_PORT_NORMAL"), true},
  };
  for (const Case& c : cases) {
    WriteSetup(c.port, "full/");
    if (c.wrongPassword) updater::WriteFtpLogin(dir_, {Env("ZUB_FTP_USER"), "wrong"});
    started_.clear();
    recorder_.boxes.clear();
    TFrmMain& form = Start();
    ASSERT_EQ(recorder_.boxes.size(), 1u) << c.name;
    EXPECT_EQ(recorder_.boxes[0].text, updater::kConnectFailedText) << c.name;
    EXPECT_EQ(recorder_.boxes[0].status, updater::kConnectFailedText) << c.name;
    EXPECT_TRUE(form.Closed()) << c.name;
    EXPECT_EQ(started_, std::vector<std::string>{"main.dat"}) << c.name;
    EXPECT_EQ(form.Clblist.Count(), 0) << c.name;
  }
}

// A server that accepts and says nothing holds the connect; the close box
// ends that wait at once, and the program does not linger.
TEST_F(UpdateRunTest, CloseWhileTheConnectWaits) {
  int error = 0;
  ftp::net::Handle listener = ftp::net::OpenTcp(&error);
  ASSERT_EQ(ftp::net::Listen(listener, ftp::net::Endpoint{0x7F000001, 0}, 1), 0);
  ftp::net::Endpoint at;
  ASSERT_TRUE(ftp::net::LocalEndpoint(listener, &at));
  WriteSetup(at.port, "full/");
  DWORD start = GetTickCount();
  TFrmMain& form = Start([](TFrmMain& form) {
    auto pump = form.NMFTP1.Pump;
    form.NMFTP1.Pump = [&form, pump, pumps = 0]() mutable {
      if (++pumps == 5) PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
      pump();
    };
  });
  EXPECT_LT(GetTickCount() - start, 5000u);
  EXPECT_TRUE(form.Closed());
  EXPECT_FALSE(form.NMFTP1.Connected());
  EXPECT_EQ(started_, std::vector<std::string>{"main.dat"});
  EXPECT_TRUE(recorder_.boxes.empty());
  ftp::net::Close(listener);
}

TEST_F(UpdateRunTest, UnresolvableNameKeepsTheWindowOpen) {
  WriteSetup(21, "full/", "no-such-host.invalid");
  TFrmMain& form = Start();
  EXPECT_EQ(form.FedtInfo.Text(), ftp::kHostNotFound);
  EXPECT_TRUE(recorder_.boxes.empty());
  EXPECT_FALSE(form.Closed());
  EXPECT_TRUE(started_.empty());
  form.Close();
  EXPECT_EQ(started_, std::vector<std::string>{"main.dat"});
}

// The list is not ready when the manifest or the list fails: "更新" starts
// nothing and claims nothing, so the status line keeps telling why. Only a
// list that was read can say that nothing is newer.
TEST_F(UpdateRunTest, UpdateListNotFetchedOrFailingItsCheck) {
  struct Case {
    const char* category;
    int port;
    std::string status;
    std::vector<std::string> boxes;
  } cases[] = {
      {"nosig/", EnvInt("ZUB_FTP_PORT_NORMAL"), "550 No such file or directory.", {kFailed}},
      {"othersig/",
       EnvInt("ZUB_FTP_PORT_NORMAL"),
       "Download check failed for othersig/update.manifest: manifest signature not valid",
       {kFailed}},
      {"full/",
       EnvInt("ZUB_FTP_PORT_MULTI500"),
       "500 End of reply.",
       {"Upload unsupported", kFailed}},
  };
  for (const Case& c : cases) {
    WriteSetup(c.port, c.category);
    recorder_.boxes.clear();
    TFrmMain& form = Start();
    EXPECT_FALSE(form.ListReady) << c.category;
    EXPECT_EQ(form.FedtInfo.Text(), c.status) << c.category;
    EXPECT_EQ(form.FedtLoad.Text(), kFailed) << c.category;
    EXPECT_EQ(BoxTexts(), c.boxes) << c.category;
    EXPECT_TRUE(FailureBoxAfter(c.status)) << c.category;
    EXPECT_FALSE(fs::exists(dir_ / "update.ini")) << c.category;
    recorder_.boxes.clear();
    form.FbtnUpdate.Click();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{}) << c.category;
    EXPECT_EQ(form.FedtInfo.Text(), c.status) << c.category;
    EXPECT_FALSE(form.Closed()) << c.category;
    ExpectNoReceivingFiles();
  }
}

// A new file two folders down fails its check: the folders made for it go
// with it, those that were there before stay.
TEST_F(UpdateRunTest, AFailedFileLeavesNoFoldersItMade) {
  struct Case {
    std::vector<const char*> before;  // folders there before the run
    bool scriptStays;
    bool questStays;
  } cases[] = {
      {{}, false, false},
      {{"Script"}, true, false},
      {{"Script", "Script/Quest"}, true, true},
  };
  const std::string status =
      "Download check failed for quest/Script/Quest/a.zub: SHA-256 digest differs from the "
      "manifest";
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.before.size()) + " folders before";
    fs::remove_all(dir_ / "Script");
    for (const char* folder : c.before) fs::create_directory(dir_ / folder);
    WriteSetup(EnvInt("ZUB_FTP_PORT_NORMAL"), "quest/");
    recorder_.boxes.clear();
    TFrmMain& form = Start();
    ASSERT_TRUE(form.ListReady) << form.FedtInfo.Text();
    form.FbtnUpdate.Click();
    EXPECT_EQ(form.FedtInfo.Text(), status) << what;
    EXPECT_TRUE(FailureBoxAfter(status)) << what;
    EXPECT_EQ(fs::exists(dir_ / "Script"), c.scriptStays) << what;
    EXPECT_EQ(fs::exists(dir_ / "Script" / "Quest"), c.questStays) << what;
    EXPECT_FALSE(fs::exists(dir_ / "Script" / "Quest" / "a.zub")) << what;
  }
}

// A release that names the installed key by its short names, as Wine makes
// it (taken from the system here) and as NTFS makes it, lists nothing: the
// key stays, and so no later release signed with another key could pass.
TEST_F(UpdateRunTest, ShortNamesOfTheKeyReplaceNothing) {
  wchar_t shortName[MAX_PATH] = {};
  ASSERT_NE(GetShortPathNameW(L"update-key.pem", shortName, MAX_PATH), 0u);
  const std::wstring name = shortName;
  ASSERT_TRUE(name == L"UPDA~SWX.PEM" || name == L"UPDATE~1.PEM")
      << "the release names only these two";
  const std::string key = Read(dir_ / "update-key.pem");
  WriteSetup(EnvInt("ZUB_FTP_PORT_NORMAL"), "shortkey/");
  TFrmMain& form = Start();
  if (form.ListReady && !form.Closed()) form.FbtnUpdate.Click();
  EXPECT_EQ(Rows(), std::vector<std::string>{});
  EXPECT_EQ(form.FedtInfo.Text(), updater::kUpToDateText);
  EXPECT_TRUE(SameBytes(Read(dir_ / "update-key.pem"), key));
  EXPECT_FALSE(fs::exists(dir_ / "UPDATE~1.PEM"));
  EXPECT_FALSE(VersionRecorded());
  ExpectNoReceivingFiles();
}

// The bytes line after a file tells what arrived and was checked, measured
// as it came in, not what a later look at the disk finds: here something
// empties the receiving file once the client has closed it.
TEST_F(UpdateRunTest, TheBytesLineTellsWhatArrived) {
  WriteSetup(EnvInt("ZUB_FTP_PORT_NORMAL"), "two/");
  TFrmMain& form = Start();
  ASSERT_TRUE(form.ListReady) << form.FedtInfo.Text();
  std::string afterFirst;
  auto success = form.NMFTP1.OnSuccess;
  form.NMFTP1.OnSuccess = [&](ftp::TCmdType type) {
    const int32_t index = form.FileIndex;
    if (index == 1) Write(dir_ / "a.dat.~zubdl", "");
    success(type);
    if (index == 1) afterFirst = form.FedtInfo.Text();
  };
  form.FbtnUpdate.Click();
  EXPECT_EQ(afterFirst, "            已下載100字節,共計:0.09765625k");
}

TEST_F(UpdateRunTest, SectionNameThatIsNoNumber) {
  WriteSetup(EnvInt("ZUB_FTP_PORT_NORMAL"), "badlist/");
  TFrmMain& form = Start();
  EXPECT_FALSE(form.ListReady);
  EXPECT_EQ(form.FedtInfo.Text(), "'abc' is not a valid floating point value");
  EXPECT_EQ(form.FedtLoad.Text(), kFailed);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kFailed});
  EXPECT_TRUE(FailureBoxAfter("'abc' is not a valid floating point value"));
  ASSERT_EQ(Rows(), std::vector<std::string>{"a.dat"});
  EXPECT_FALSE(form.Clblist.Checked(0));
  recorder_.boxes.clear();
  form.FbtnUpdate.Click();
  EXPECT_TRUE(recorder_.boxes.empty());
  EXPECT_FALSE(fs::exists(dir_ / "a.dat"));
}

// A file that arrives cut off or altered fails its check: the run stops at
// it, the old file stays, "更新" is enabled again.
TEST_F(UpdateRunTest, FileFailingItsCheckKeepsTheOldFile) {
  struct Case {
    const char* category;
    int port;
    const char* failing;
    int32_t index;
    std::string status;
    bool readOnly;
  } cases[] = {
      {"full/", EnvInt("ZUB_FTP_PORT_CUT"), "a.dat", 1,
       "Download check failed for full/a.dat: size 6320 bytes, the manifest says 12640", false},
      {"tampered/", EnvInt("ZUB_FTP_PORT_NORMAL"), "b.dat", 2,
       "Download check failed for tampered/b.dat: SHA-256 digest differs from the manifest", false},
      // A checked file whose target cannot be replaced.
      {"two/", EnvInt("ZUB_FTP_PORT_NORMAL"), "b.dat", 2, "Cannot create file b.dat", true},
  };
  for (const Case& c : cases) {
    WriteSetup(c.port, c.category);
    SetFileAttributesW((dir_ / c.failing).c_str(), FILE_ATTRIBUTE_NORMAL);
    Write(dir_ / c.failing, "old content");
    if (c.readOnly) SetFileAttributesW((dir_ / c.failing).c_str(), FILE_ATTRIBUTE_READONLY);
    fs::remove(dir_ / "Setting" / "ver.ini");
    recorder_.boxes.clear();
    TFrmMain& form = Start();
    ASSERT_TRUE(form.ListReady) << c.category << form.FedtInfo.Text();
    form.FbtnUpdate.Click();
    EXPECT_EQ(form.FedtInfo.Text(), c.status) << c.category;
    EXPECT_EQ(form.FedtLoad.Text(), kFailed) << c.category;
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kFailed}) << c.category;
    EXPECT_TRUE(FailureBoxAfter(c.status)) << c.category;
    EXPECT_EQ(form.FileIndex, c.index) << c.category;
    EXPECT_TRUE(form.FbtnUpdate.Enabled()) << c.category;
    EXPECT_EQ(Read(dir_ / c.failing), "old content") << c.category;
    EXPECT_FALSE(form.Closed()) << c.category;
    EXPECT_FALSE(VersionRecorded()) << c.category;
    ExpectNoReceivingFiles();
    SetFileAttributesW((dir_ / c.failing).c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// "停止更新" and the close box in the middle of the second file: the
// transfer ends, its receiving file goes, the old file stays, main.dat starts
// once however often the window is closed.
TEST_F(UpdateRunTest, StopOrCloseDuringATransfer) {
  for (bool closeBox : {false, true}) {
    WriteSetup(EnvInt("ZUB_FTP_PORT_NORMAL"), "full/");
    Write(Big5Path(kBig5File), "old content");
    fs::remove(dir_ / "a.dat");
    started_.clear();
    recorder_.boxes.clear();
    TFrmMain& form = Start();
    ASSERT_TRUE(form.ListReady) << form.FedtInfo.Text();
    bool stopped = false;
    auto packet = form.NMFTP1.OnPacketRecvd;
    form.NMFTP1.OnPacketRecvd = [&] {
      packet();
      if (form.FileIndex != 2 || stopped) return;
      stopped = true;
      if (closeBox) {
        // The close box, handled by the message loop that the transfer keeps
        // running.
        PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
        ui::App().ProcessMessages();
      } else {
        form.FbtnStop.Click();
      }
    };
    form.FbtnUpdate.Click();
    EXPECT_TRUE(stopped) << closeBox;
    EXPECT_TRUE(form.Closed()) << closeBox;
    EXPECT_FALSE(form.Retrieving()) << closeBox;
    EXPECT_TRUE(SameBytes(Read(dir_ / "a.dat"), Served("full", "a.dat"))) << closeBox;
    EXPECT_EQ(Read(Big5Path(kBig5File)), "old content") << closeBox;
    EXPECT_FALSE(VersionRecorded()) << closeBox;
    EXPECT_TRUE(recorder_.boxes.empty()) << "nobody is left to answer: " << closeBox;
    form.Close();
    form.FbtnStop.Click();
    EXPECT_EQ(started_, std::vector<std::string>{"main.dat"}) << closeBox;
    ExpectNoReceivingFiles();
  }
}

// A server that announces no size: while a file arrives the kilobyte figure
// is 0 and the gauge stays empty, while the byte count grows; once it is in,
// the line and the gauge tell its real size.
TEST_F(UpdateRunTest, ServerThatAnnouncesNoSize) {
  WriteSetup(EnvInt("ZUB_FTP_PORT_NOSIZE"), "two/");
  TFrmMain& form = Start();
  ASSERT_TRUE(form.ListReady) << form.FedtInfo.Text();
  std::vector<std::string> during;
  std::vector<int> percents;
  auto packet = form.NMFTP1.OnPacketRecvd;
  form.NMFTP1.OnPacketRecvd = [&] {
    packet();
    if (form.FileIndex == 1) {
      during.push_back(form.FedtInfo.Text());
      percents.push_back(form.FlatGauge1.PercentDone());
    }
  };
  auto success = form.NMFTP1.OnSuccess;
  std::string afterFirst;
  form.NMFTP1.OnSuccess = [&](ftp::TCmdType type) {
    int32_t index = form.FileIndex;
    success(type);
    if (index == 1) afterFirst = form.FedtInfo.Text();
  };
  form.FbtnUpdate.Click();
  ASSERT_FALSE(during.empty());
  EXPECT_EQ(during.back(), "            已下載100字節,共計:0k");
  EXPECT_EQ(percents.back(), 0);
  EXPECT_EQ(afterFirst, "            已下載100字節,共計:0.09765625k");
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(Read(dir_ / "Setting" / "ver.ini"), "[ver]\r\nver=2\r\n");
}

TEST_F(UpdateRunTest, ConnectionLostAfterTwoOfFiveThenConnect) {
  WriteSetup(EnvInt("ZUB_FTP_PORT_DROP"), "five/");
  TFrmMain& form = Start();
  ASSERT_TRUE(form.ListReady) << form.FedtInfo.Text();
  std::string afterDisconnect;
  auto disconnect = form.NMFTP1.OnDisconnect;
  form.NMFTP1.OnDisconnect = [&] {
    disconnect();
    afterDisconnect = form.FedtInfo.Text();
  };
  form.FbtnUpdate.Click();
  EXPECT_EQ(form.FileIndex, 3);
  EXPECT_EQ(afterDisconnect, updater::kDisconnectedText);
  ASSERT_EQ(BoxTexts(), std::vector<std::string>{kFailed});
  EXPECT_TRUE(FailureBoxAfter(ftp::kClosedByServer));
  EXPECT_TRUE(fs::exists(dir_ / "f2.dat"));
  EXPECT_FALSE(fs::exists(dir_ / "f3.dat"));
  EXPECT_FALSE(VersionRecorded());

  recorder_.boxes.clear();
  form.FbtnUpdate.Click();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{std::string(updater::kServerGoneText)});

  // A retrieval that starts while not connected: the client asks for the
  // connection, then the retrieval fails.
  recorder_.boxes.clear();
  ui::CallHandler(std::function<void()>([&] { form.DownloadCurrentFile(); }));
  ASSERT_EQ(BoxTexts(), std::vector<std::string>{kFailed});
  EXPECT_TRUE(FailureBoxAfter(ftp::kNotConnected));
  EXPECT_EQ(form.FedtInfo.Text(), ftp::kNotConnected);
  EXPECT_EQ(form.FedtLoad.Text(), kFailed);
  EXPECT_FALSE(fs::exists(dir_ / "f3.dat"));

  form.FbtnConnect.Click();
  ASSERT_TRUE(form.ListReady) << form.FedtInfo.Text();
  EXPECT_EQ(form.FedtInfo.Text(), updater::kConnectedText);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"f1.dat", "f2.dat", "f3.dat", "f4.dat", "f5.dat"}));
  EXPECT_EQ(form.FileIndex, 1);
  int fetched = 0;
  auto success = form.NMFTP1.OnSuccess;
  form.NMFTP1.OnSuccess = [&](ftp::TCmdType type) {
    ++fetched;
    success(type);
  };
  form.FbtnUpdate.Click();
  EXPECT_EQ(fetched, 5) << "from the first file again";
  EXPECT_EQ(Read(dir_ / "Setting" / "ver.ini"), "[ver]\r\nver=1.2\r\n");
  for (int i = 1; i <= 5; ++i) {
    std::string name = "f" + std::to_string(i) + ".dat";
    EXPECT_TRUE(SameBytes(Read(dir_ / name), Served("five", name))) << name;
  }
  EXPECT_EQ(started_, std::vector<std::string>{"main.dat"});
  ExpectNoReceivingFiles();
}

// "連接" after a lost connection fetches the manifest again, while the list
// read before stays. Under another release's manifest (1.1, genuinely
// signed, with 1.2 installed and 1.3 listed) the list is not ready and no
// file is replaced; under the same one the run goes on.
TEST_F(UpdateRunTest, ConnectAgainNeedsTheManifestTheListWasReadUnder) {
  const std::string installed = "[ver]\r\nver=1.2\r\n";
  const std::string otherManifest =
      "Download check failed for swap/update.manifest: manifest differs from the one the update "
      "list was read under";
  struct Case {
    std::string folder;
    bool sameRelease;
    std::string status;
  } cases[] = {
      {"swap", false, otherManifest},
      {"stay", true, updater::EndText()},
  };
  for (const Case& c : cases) {
    WriteSetup(EnvInt("ZUB_FTP_PORT_SWAP"), c.folder + "/");
    Write(dir_ / "Setting" / "ver.ini", installed);
    Write(dir_ / "a.dat", "old a");
    Write(dir_ / "b.dat", "old b");
    TFrmMain& form = Start();
    ASSERT_TRUE(form.ListReady) << c.folder << form.FedtInfo.Text();
    ASSERT_EQ(Rows(), (std::vector<std::string>{"a.dat", "b.dat"})) << c.folder;
    form.FbtnUpdate.Click();
    ASSERT_FALSE(form.NMFTP1.Connected()) << c.folder << " the server dropped the connection";
    recorder_.boxes.clear();
    form.FbtnConnect.Click();
    EXPECT_EQ(form.ListReady, c.sameRelease) << c.folder << form.FedtInfo.Text();
    form.FbtnUpdate.Click();

    EXPECT_EQ(form.FedtInfo.Text(), c.status) << c.folder;
    for (const char* name : {"a.dat", "b.dat"}) {
      EXPECT_TRUE(SameBytes(Read(dir_ / name),
                            c.sameRelease ? Served(c.folder, name) : "old " + std::string(name, 1)))
          << c.folder << name;
    }
    EXPECT_EQ(Read(dir_ / "Setting" / "ver.ini"),
              c.sameRelease ? "[ver]\r\nver=1.3\r\n" : installed)
        << c.folder;
    EXPECT_EQ(form.Closed(), c.sameRelease) << c.folder;
    if (!c.sameRelease) {
      EXPECT_TRUE(FailureBoxAfter(otherManifest));
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{kFailed}) << "更新 starts nothing";
    }
    ExpectNoReceivingFiles();
  }
}

TEST_F(UpdateRunTest, FailedFileThenUpdateFetchesItAgain) {
  WriteSetup(EnvInt("ZUB_FTP_PORT_FLAKY"), "two/");
  TFrmMain& form = Start();
  ASSERT_TRUE(form.ListReady) << form.FedtInfo.Text();
  form.FbtnUpdate.Click();
  EXPECT_EQ(form.FileIndex, 2);
  EXPECT_EQ(form.FedtInfo.Text(), "451 Requested action aborted: local error in processing.");
  EXPECT_EQ(form.FedtLoad.Text(), kFailed);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kFailed});
  EXPECT_TRUE(FailureBoxAfter("451 Requested action aborted: local error in processing."));
  EXPECT_TRUE(SameBytes(Read(dir_ / "a.dat"), Served("two", "a.dat")));
  EXPECT_FALSE(fs::exists(dir_ / "b.dat"));

  std::vector<int32_t> fetched;
  auto success = form.NMFTP1.OnSuccess;
  form.NMFTP1.OnSuccess = [&](ftp::TCmdType type) {
    fetched.push_back(form.FileIndex);
    success(type);
  };
  form.FbtnUpdate.Click();
  EXPECT_EQ(fetched, std::vector<int32_t>{2});
  EXPECT_TRUE(SameBytes(Read(dir_ / "b.dat"), Served("two", "b.dat")));
  EXPECT_EQ(Read(dir_ / "Setting" / "ver.ini"), "[ver]\r\nver=2\r\n");
  EXPECT_TRUE(form.Closed());
  ExpectNoReceivingFiles();
}

TEST_F(UpdateRunTest, UnwritableVersionRecord) {
  fs::remove_all(dir_ / "Setting");
  WriteSetup(EnvInt("ZUB_FTP_PORT_NORMAL"), "two/");
  TFrmMain& form = Start();
  ASSERT_TRUE(form.ListReady) << form.FedtInfo.Text();
  form.FbtnUpdate.Click();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kFailed});
  EXPECT_TRUE(FailureBoxAfter("Unable to write to Setting\\ver.ini"));
  EXPECT_EQ(form.FedtInfo.Text(), "Unable to write to Setting\\ver.ini");
  EXPECT_EQ(form.FedtLoad.Text(), kFailed);
  EXPECT_TRUE(SameBytes(Read(dir_ / "a.dat"), Served("two", "a.dat")));
  EXPECT_TRUE(SameBytes(Read(dir_ / "b.dat"), Served("two", "b.dat")));
  EXPECT_FALSE(form.Closed());
  EXPECT_TRUE(started_.empty());
  ExpectNoReceivingFiles();
}

}  // namespace
