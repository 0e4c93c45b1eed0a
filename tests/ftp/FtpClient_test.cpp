// The client against real FTP servers (ftp_server.py, started by
// run_with_server.sh), one port per server behaviour.
#include "ftp/FtpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Allocations of half a megabyte or more, counted by the program's own
// operator new: a retrieval that allocates its receive block afresh shows.
std::atomic<long> bigAllocations{0};

}  // namespace

void* operator new(std::size_t size) {
  if (size >= 512 * 1024) ++bigAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

int ServerPort(const char* name) {
  const char* value = std::getenv((std::string("ZUB_FTP_PORT_") + name).c_str());
  return value ? std::atoi(value) : 0;
}

// The misbehaving servers of scripted_server.py.
int ScriptedPort(const std::string& name) {
  const char* value = std::getenv(("ZUB_SCRIPTED_PORT_" + name).c_str());
  return value ? std::atoi(value) : 0;
}

int64_t MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}

std::string EnvText(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The file holds the first `size` bytes of the content ftp_server.py gives
// its files: byte i is (i % 251) ^ ((i >> 16) & 255). Read in pieces (the
// 32-bit test process has little room), and a mismatch names the first wrong
// offset instead of printing megabytes.
::testing::AssertionResult HoldsPattern(const fs::path& path, size_t size) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << "cannot open " << path;
  std::vector<char> piece(1 << 20);
  size_t offset = 0;
  while (in) {
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    size_t got = static_cast<size_t>(in.gcount());
    for (size_t i = 0; i < got; ++i, ++offset) {
      if (offset >= size) return ::testing::AssertionFailure() << "longer than " << size;
      if (piece[i] != static_cast<char>((offset % 251) ^ ((offset >> 16) & 255))) {
        return ::testing::AssertionFailure() << "differs at " << offset;
      }
    }
  }
  if (offset != size)
    return ::testing::AssertionFailure() << "size " << offset << ", want " << size;
  return ::testing::AssertionSuccess();
}

class FtpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(ServerPort("NORMAL"), 0) << "run through run_with_server.sh";
    dir_ = fs::current_path() / "ftp_downloads" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    UseServer("NORMAL");
    client_.UserID = EnvText("ZUB_FTP_USER");
    client_.Password = EnvText("ZUB_FTP_PASSWORD");
    client_.TimeOut = 20000;
    client_.Pump = [this] {
      ++pumps_;
      if (pumpAction_) pumpAction_();
    };
    client_.OnConnect = [this] { Log("Connect"); };
    client_.OnConnectionFailed = [this] { Log("ConnectionFailed"); };
    client_.OnDisconnect = [this] { Log("Disconnect"); };
    client_.OnConnectionRequired = [this](bool& handled) {
      Log("ConnectionRequired");
      if (connectWhenRequired_) {
        client_.Connect();
        handled = true;
      }
    };
    client_.OnPacketRecvd = [this] {
      totals_.push_back(client_.ByteTotal());
      counts_.push_back(client_.ReceivedCount());
      if (log_.empty() || log_.back() != "PacketRecvd") Log("PacketRecvd");
    };
    client_.OnSuccess = [this](ftp::TCmdType type) {
      Log("Success " + std::to_string(type));
      if (onSuccess_) onSuccess_();
    };
    client_.OnFailure = [this](bool& handled, ftp::TCmdType type) {
      Log("Failure " + std::to_string(type));
      handled = handleFailure_;
    };
    client_.OnError = [this](uint16_t number, const std::string& text) {
      Log("Error " + std::to_string(number) + " " + text);
    };
    client_.OnUnSupportedFunction = [this](ftp::TCmdType type) {
      Log("Unsupported " + std::to_string(type));
    };
  }

  void TearDown() override {
    // Whatever happened, no notification and no error carried the password.
    const std::string password = EnvText("ZUB_FTP_PASSWORD");
    for (const std::string& entry : log_) {
      EXPECT_EQ(entry.find(password), std::string::npos) << entry;
    }
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  void UseServer(const char* name) {
    client_.Host = "127.0.0.1";
    client_.Port = ServerPort(name);
  }
  void UseScripted(const std::string& name) {
    client_.Host = "127.0.0.1";
    client_.Port = ScriptedPort(name);
    ASSERT_NE(client_.Port, 0) << name << ": run through run_with_server.sh";
  }

  // Retrieves with the pump timed: how long it took, the longest stretch
  // without a pump, and how long the client went on after it last heard from
  // the server. The time-out bounds each wait, not the retrieval: on a loaded
  // machine the server's own steps before it falls silent can take seconds.
  // The server's last word is the reply to RETR, seen by its announced size
  // at the next pump, or the last block of data, once the client has written
  // it and waits again.
  struct Timed {
    std::string error;
    int64_t ms = 0;
    int64_t longestGapMs = 0;
    int64_t afterLastWordMs = 0;
  };
  Timed TimedRetrieve(const std::string& remote, const fs::path& local) {
    Timed timed;
    auto start = std::chrono::steady_clock::now();
    auto last = start;
    auto lastWord = start;
    int64_t announced = 0;
    std::function<void()> action = pumpAction_;
    pumpAction_ = [&] {
      timed.longestGapMs = std::max<int64_t>(timed.longestGapMs, MsSince(last));
      last = std::chrono::steady_clock::now();
      if (client_.ByteTotal() != announced) {
        announced = client_.ByteTotal();
        lastWord = last;
      }
      if (action) action();
    };
    std::function<void()> packet = client_.OnPacketRecvd;
    client_.OnPacketRecvd = [&] {
      lastWord = std::chrono::steady_clock::now();
      if (packet) packet();
    };
    timed.error = RetrieveError(remote, local);
    timed.ms = MsSince(start);
    timed.longestGapMs = std::max<int64_t>(timed.longestGapMs, MsSince(last));
    timed.afterLastWordMs = MsSince(lastWord);
    pumpAction_ = action;
    client_.OnPacketRecvd = packet;
    return timed;
  }

  void Log(const std::string& entry) { log_.push_back(entry); }

  // The error the operation raised ("" when none); it joins the log too.
  template <typename Operation>
  std::string ErrorOf(Operation operation) {
    try {
      operation();
    } catch (const std::exception& e) {
      Log(std::string("raised ") + e.what());
      return e.what();
    }
    return "";
  }

  std::string ConnectError() {
    return ErrorOf([&] { client_.Connect(); });
  }
  std::string RetrieveError(const std::string& remote, const fs::path& local) {
    return ErrorOf([&] { client_.Retrieve(remote, local); });
  }

  // The log without the "raised" entries: the notifications in order.
  std::vector<std::string> Notifications() const {
    std::vector<std::string> out;
    for (const std::string& entry : log_) {
      if (entry.rfind("raised ", 0) != 0) out.push_back(entry);
    }
    return out;
  }

  void ConnectOk() {
    ASSERT_EQ(ConnectError(), "");
    ASSERT_TRUE(client_.Connected());
  }

  ftp::FtpClient client_;
  fs::path dir_;
  std::vector<std::string> log_;
  std::vector<int64_t> totals_, counts_;
  int pumps_ = 0;
  std::function<void()> pumpAction_;
  std::function<void()> onSuccess_;
  bool handleFailure_ = false;
  bool connectWhenRequired_ = false;
};

using Events = std::vector<std::string>;

TEST_F(FtpClientTest, RetrievesAFileWithItsAnnouncedSize) {
  ConnectOk();
  EXPECT_EQ(RetrieveError("small.bin", dir_ / "small.bin"), "");
  EXPECT_EQ(Notifications(), (Events{"Connect", "PacketRecvd", "Success 9"}));
  EXPECT_TRUE(HoldsPattern(dir_ / "small.bin", 12640));
  EXPECT_EQ(client_.ByteTotal(), 12640);
  ASSERT_FALSE(totals_.empty());
  for (int64_t total : totals_) EXPECT_EQ(total, 12640);  // announced before the data
  EXPECT_GT(counts_.front(), 0);
  EXPECT_EQ(counts_.back(), 12640);
  EXPECT_TRUE(std::is_sorted(counts_.begin(), counts_.end()));
}

// Under Wine a fresh megabyte per retrieval cost more than a small file's
// whole transfer: the receive block is allocated once.
TEST_F(FtpClientTest, LaterRetrievalsAllocateNoNewReceiveBlock) {
  ConnectOk();
  EXPECT_EQ(RetrieveError("small.bin", dir_ / "first.bin"), "");
  const long before = bigAllocations;
  EXPECT_EQ(RetrieveError("small.bin", dir_ / "second.bin"), "");
  EXPECT_EQ(bigAllocations - before, 0) << "large allocations during the second retrieval";
  EXPECT_TRUE(HoldsPattern(dir_ / "second.bin", 12640));
}

TEST_F(FtpClientTest, EmptyFileEmptiesTheLocalFileWithoutPackets) {
  std::ofstream(dir_ / "empty.bin") << "old content";
  ConnectOk();
  EXPECT_EQ(RetrieveError("empty.bin", dir_ / "empty.bin"), "");
  EXPECT_EQ(Notifications(), (Events{"Connect", "Success 9"}));
  EXPECT_TRUE(fs::exists(dir_ / "empty.bin"));
  EXPECT_EQ(fs::file_size(dir_ / "empty.bin"), 0u);
  EXPECT_EQ(client_.ByteTotal(), 0);
}

TEST_F(FtpClientTest, TwentyMegabytesArriveByteForByte) {
  ConnectOk();
  pumps_ = 0;
  EXPECT_EQ(RetrieveError("big.bin", dir_ / "big.bin"), "");
  EXPECT_EQ(Notifications(), (Events{"Connect", "PacketRecvd", "Success 9"}));
  EXPECT_EQ(client_.ByteTotal(), 20 * 1024 * 1024);
  EXPECT_TRUE(HoldsPattern(dir_ / "big.bin", 20 * 1024 * 1024));
  EXPECT_GT(pumps_, 0);  // the message loop ran during the transfer
}

TEST_F(FtpClientTest, NoAnnouncedSizeLeavesTheTotalAtZeroUntilTheEnd) {
  UseServer("NOSIZE");
  ConnectOk();
  EXPECT_EQ(RetrieveError("small.bin", dir_ / "small.bin"), "");
  EXPECT_EQ(Notifications(), (Events{"Connect", "PacketRecvd", "Success 9"}));
  for (int64_t total : totals_) EXPECT_EQ(total, 0);
  EXPECT_EQ(counts_.back(), 12640);
  EXPECT_EQ(client_.ByteTotal(), 12640);
}

// The close of the data connection ends the file and the last reply is not
// judged: a cut-off transfer counts as done, with the bytes that came. (The
// updater's download check is what turns such a file away.)
TEST_F(FtpClientTest, TransferCutOffByTheServerEndsWithWhatArrived) {
  UseServer("CUT");
  ConnectOk();
  EXPECT_EQ(RetrieveError("mid.bin", dir_ / "mid.bin"), "");
  EXPECT_EQ(Notifications(), (Events{"Connect", "PacketRecvd", "Success 9"}));
  EXPECT_EQ(client_.ByteTotal(), 1024 * 1024);
  EXPECT_TRUE(HoldsPattern(dir_ / "mid.bin", 1024 * 1024));
  // The "426" was read with the transfer: the next command gets its own reply.
  log_.clear();
  EXPECT_EQ(RetrieveError("small.bin", dir_ / "small.bin"), "");
  EXPECT_EQ(Notifications(), (Events{"PacketRecvd", "Success 9"}));
  EXPECT_TRUE(HoldsPattern(dir_ / "small.bin", 12640 / 2));
}

// The number depends on the socket layer (Wine reports a reset connection as
// not connected); the text raised is the one the error notification carried.
TEST_F(FtpClientTest, ResetDataConnectionIsASocketError) {
  UseServer("RESET");
  ConnectOk();
  log_.clear();
  std::string error = RetrieveError("mid.bin", dir_ / "mid.bin");
  std::vector<std::string> got = Notifications();
  got.erase(std::remove(got.begin(), got.end(), "PacketRecvd"), got.end());
#ifdef _WIN32
  // Wine at times reports a reset that arrives after the last data as an
  // orderly end of the data connection; the retrieval then ends as one cut
  // off by the server, which the download check refuses later.
  if (got.size() == 1 && got[0] == "Success 9") {
    EXPECT_EQ(error, "");
    EXPECT_TRUE(client_.Connected());
    return;
  }
#endif
  ASSERT_EQ(got.size(), 2u) << (got.empty() ? "" : got[0]) << " / error: " << error;
  EXPECT_EQ(got[1], "Failure 9");
  ASSERT_EQ(got[0].rfind("Error 100", 0), 0u) << got[0];
  EXPECT_EQ(got[0].substr(got[0].find(' ', 6) + 1), error);
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(client_.Connected());
}

TEST_F(FtpClientTest, RefusedRetrievalKeepsTheConnectionUsable) {
  ConnectOk();
  std::string error = RetrieveError("missing.bin", dir_ / "missing.bin");
  EXPECT_EQ(error.substr(0, 4), "550 ");
  EXPECT_EQ(Notifications(), (Events{"Connect", "Failure 9"}));
  EXPECT_FALSE(fs::exists(dir_ / "missing.bin"));
  EXPECT_TRUE(client_.Connected());
  // A refused RETR leaves an existing local file as it was.
  std::ofstream(dir_ / "kept.bin") << "old content";
  EXPECT_EQ(RetrieveError("missing.bin", dir_ / "kept.bin").substr(0, 4), "550 ");
  EXPECT_EQ(fs::file_size(dir_ / "kept.bin"), 11u);
  EXPECT_EQ(RetrieveError("small.bin", dir_ / "small.bin"), "");
  EXPECT_TRUE(HoldsPattern(dir_ / "small.bin", 12640));
}

TEST_F(FtpClientTest, HandledFailureIsNotRaised) {
  ConnectOk();
  handleFailure_ = true;
  EXPECT_EQ(RetrieveError("missing.bin", dir_ / "missing.bin"), "");
  EXPECT_EQ(Notifications(), (Events{"Connect", "Failure 9"}));
}

struct RefusalCase {
  const char* server;
  const char* password;  // nullptr: the right one
  const char* errorStart;
  Events notifications;
};

TEST_F(FtpClientTest, RefusedConnects) {
  const RefusalCase cases[] = {
      {"NORMAL", "wrong-Pw-9f3Kq7", "530 ", {"ConnectionFailed", "Disconnect"}},
      {"GREET421", nullptr, "421 ", {"ConnectionFailed", "Disconnect"}},
      {"CLOSED", nullptr, "Connection Failed", {"ConnectionFailed"}},
  };
  const std::string password = client_.Password;
  for (const RefusalCase& c : cases) {
    // No SCOPED_TRACE: its thread-local stack starts a thread in GoogleTest,
    // and a 32-bit Wine process under qemu is unstable once it has one.
    log_.clear();
    UseServer(c.server);
    client_.Password = c.password ? c.password : password;
    std::string error = ConnectError();
    EXPECT_EQ(error.substr(0, std::string(c.errorStart).size()), c.errorStart)
        << c.server << ": " << error;
    EXPECT_EQ(Notifications(), c.notifications) << c.server;
    EXPECT_FALSE(client_.Connected()) << c.server;
    EXPECT_EQ(error.find(client_.Password), std::string::npos) << c.server;
  }
  client_.Password = password;
}

TEST_F(FtpClientTest, UnresolvableNameRaisesWithoutNotifications) {
  client_.Host = "no-such-host.invalid";
  EXPECT_EQ(ConnectError(), "Host not found");
  EXPECT_EQ(Notifications(), Events{});
  EXPECT_FALSE(client_.Connected());
}

// A server that accepts (the kernel does it for the listener) and never
// says a word. Returns the listener; its port goes into *port.
ftp::net::Handle ListenSilently(int* port) {
  int error = 0;
  ftp::net::Handle listener = ftp::net::OpenTcp(&error);
  ftp::net::Endpoint at;
  if (ftp::net::Listen(listener, ftp::net::Endpoint{0x7F000001, 0}, 1) != 0 ||
      !ftp::net::LocalEndpoint(listener, &at)) {
    ADD_FAILURE() << "no listener on 127.0.0.1";
  }
  *port = at.port;
  return listener;
}

TEST_F(FtpClientTest, SilentServerTimesOut) {
  ftp::net::Handle listener = ListenSilently(&client_.Port);
  client_.TimeOut = 300;
  EXPECT_EQ(ConnectError(), "Connection Timed out");
  EXPECT_EQ(Notifications(), (Events{"ConnectionFailed", "Disconnect"}));
  ftp::net::Close(listener);
}

// A user closing the window while a silent server holds the connect: the
// wait ends at once, and the server is not blamed.
TEST_F(FtpClientTest, AbortEndsAWaitingConnect) {
  ftp::net::Handle listener = ListenSilently(&client_.Port);
  client_.TimeOut = 20000;
  pumpAction_ = [this] {
    if (pumps_ == 3) client_.Abort();
  };
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ConnectError(), "Socket send aborted");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(Notifications(), (Events{"Disconnect"}));
  EXPECT_FALSE(client_.Connected());
  ftp::net::Close(listener);
}

TEST_F(FtpClientTest, ConnectWhenConnectedDoesNothing) {
  ConnectOk();
  ConnectOk();
  EXPECT_EQ(Notifications(), (Events{"Connect"}));
}

TEST_F(FtpClientTest, MultiLine500ReplyIsUnsupported) {
  UseServer("MULTI500");
  ConnectOk();
  EXPECT_EQ(RetrieveError("small.bin", dir_ / "small.bin"), "500 End of reply.");
  EXPECT_EQ(Notifications(), (Events{"Connect", "Unsupported 9", "Failure 9"}));
}

TEST_F(FtpClientTest, AbortFromThePumpEndsTheTransfer) {
  // The client serves its window at most every few milliseconds while data
  // keeps coming; at full loopback speed the whole file can be in before
  // the first turn.
  UseServer("SLOW");
  ConnectOk();
  client_.Abort();  // nothing runs: no effect on the next retrieval
  pumpAction_ = [this] {
    if (client_.ReceivedCount() > 0) client_.Abort();
  };
  EXPECT_EQ(RetrieveError("big.bin", dir_ / "big.bin"), "Socket send aborted");
  EXPECT_EQ(Notifications(), (Events{"Connect", "PacketRecvd", "Failure 9"}));
  EXPECT_LT(client_.ReceivedCount(), 20 * 1024 * 1024);
  // What arrived of the failed retrieval is gone before the failure is told.
  EXPECT_FALSE(fs::exists(dir_ / "big.bin"));
  // The reply the server owes for the aborted transfer does not answer the
  // next command.
  pumpAction_ = nullptr;
  log_.clear();
  EXPECT_EQ(RetrieveError("small.bin", dir_ / "small.bin"), "");
  EXPECT_EQ(Notifications(), (Events{"PacketRecvd", "Success 9"}));
  EXPECT_TRUE(HoldsPattern(dir_ / "small.bin", 12640));
}

TEST_F(FtpClientTest, ServerClosingTheControlConnectionDuringRetrieval) {
  UseServer("DROPRETR");
  ConnectOk();
  EXPECT_EQ(RetrieveError("small.bin", dir_ / "small.bin"), "Connection closed by server");
  EXPECT_EQ(Notifications(), (Events{"Connect", "Disconnect", "Failure 9"}));
  EXPECT_FALSE(client_.Connected());
  log_.clear();
  EXPECT_EQ(RetrieveError("small.bin", dir_ / "small.bin"), "Not Connected");
  EXPECT_EQ(Notifications(), (Events{"ConnectionRequired", "Failure 9"}));
}

TEST_F(FtpClientTest, ServerClosingAnIdleConnectionIsNoticed) {
  UseServer("DROPIDLE");
  ConnectOk();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (client_.Connected() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(client_.Connected());
  EXPECT_EQ(Notifications(), (Events{"Connect", "Disconnect"}));
}

TEST_F(FtpClientTest, ConnectionRequiredHandlerMayConnect) {
  connectWhenRequired_ = true;
  EXPECT_EQ(RetrieveError("small.bin", dir_ / "small.bin"), "");
  EXPECT_EQ(Notifications(), (Events{"ConnectionRequired", "Connect", "PacketRecvd", "Success 9"}));
}

TEST_F(FtpClientTest, ErrorOfTheSuccessHandlerFailsTheRetrieval) {
  ConnectOk();
  onSuccess_ = [] { throw std::runtime_error("check failed"); };
  EXPECT_EQ(RetrieveError("small.bin", dir_ / "small.bin"), "check failed");
  EXPECT_EQ(Notifications(), (Events{"Connect", "PacketRecvd", "Success 9", "Failure 9"}));
}

// Each next file starts inside the previous one's success notification; a
// failure deep in the chain is told once and reaches the first caller.
TEST_F(FtpClientTest, ChainedRetrievalsReportAFailureOnce) {
  ConnectOk();
  std::vector<std::string> files = {"small.bin", "empty.bin", "missing.bin", "small.bin"};
  size_t next = 1;
  onSuccess_ = [&] {
    if (next < files.size()) {
      const std::string name = files[next++];
      client_.Retrieve(name, dir_ / (std::to_string(next) + name));
    }
  };
  std::string error = RetrieveError(files[0], dir_ / files[0]);
  EXPECT_EQ(error.substr(0, 4), "550 ");
  EXPECT_EQ(Notifications(),
            (Events{"Connect", "PacketRecvd", "Success 9", "Success 9", "Failure 9"}));
  EXPECT_EQ(next, 3u);
}

// A server that sends more than the caller allows fills no drive: the
// retrieval reads one byte past the limit and stops there, the data seen
// by OnData is what arrived, in order, and an error OnData raises is the
// one reported. The connection stays usable.
TEST_F(FtpClientTest, SizeLimitEndsTheRetrievalAtTheFirstByteOver) {
  const std::string overLimit = "over the caller's limit";
  struct Case {
    int64_t limit;
    bool dataRaises;
    std::string error;
  } cases[] = {
      {-1, false, ""},
      {12640, false, ""},
      {12639, false, ftp::kTooLarge},
      {0, false, ftp::kTooLarge},
      {5000, true, overLimit},
  };
  ConnectOk();
  for (const Case& c : cases) {
    const std::string what = "limit " + std::to_string(c.limit);
    std::string seen;
    client_.SizeLimit = c.limit;
    client_.OnData = [&](const char* data, size_t size) {
      seen.append(data, size);
      if (c.dataRaises && static_cast<int64_t>(seen.size()) > c.limit) throw ftp::Error(overLimit);
    };
    const fs::path local = dir_ / "small.bin";
    EXPECT_EQ(RetrieveError("small.bin", local), c.error) << what;
    if (c.error.empty()) {
      EXPECT_TRUE(HoldsPattern(local, 12640)) << what;
      EXPECT_EQ(seen.size(), 12640u) << what;
    } else {
      EXPECT_FALSE(fs::exists(local)) << what;
      EXPECT_EQ(client_.ReceivedCount(), c.limit + 1) << what;
      EXPECT_EQ(seen.size(), static_cast<size_t>(c.limit + 1)) << what;
    }
    for (size_t i = 0; i < seen.size(); ++i) {
      ASSERT_EQ(seen[i], static_cast<char>(i % 251)) << what << ": byte " << i;
    }
  }
}

TEST_F(FtpClientTest, DataConnectionFromAnotherAddressIsRefused) {
  UseServer("FOREIGN");
  ConnectOk();
  EXPECT_EQ(RetrieveError("small.bin", dir_ / "small.bin"), "");
  EXPECT_TRUE(HoldsPattern(dir_ / "small.bin", 12640));
}

TEST_F(FtpClientTest, LocalFileThatCannotBeCreated) {
  ConnectOk();
  fs::path local = dir_ / "no-such-folder" / "small.bin";
  std::string error = RetrieveError("small.bin", local);
  EXPECT_EQ(error.rfind("Cannot create file ", 0), 0u) << error;
  EXPECT_EQ(Notifications(), (Events{"Connect", "Failure 9"}));
  log_.clear();
  EXPECT_EQ(RetrieveError("small.bin", dir_ / "small.bin"), "");
  EXPECT_TRUE(HoldsPattern(dir_ / "small.bin", 12640));
}

TEST_F(FtpClientTest, LineBreakInTheRemoteNameIsRefused) {
  ConnectOk();
  EXPECT_EQ(RetrieveError("small.bin\r\nDELE small.bin", dir_ / "x"), ftp::kBadArgument);
  EXPECT_EQ(Notifications(), (Events{"Connect", "Failure 9"}));
  EXPECT_EQ(RetrieveError("small.bin", dir_ / "small.bin"), "");
}

// A server that honours the ASCII representation, in which every session
// starts, sends each LF of a file as CR LF unless the client asks for the
// image type; the pattern files hold LF bytes all through.
TEST_F(FtpClientTest, FilesFromAServerStartingInAsciiArriveByteForByte) {
  client_.Port = std::atoi(EnvText("ZUB_VSFTPD_PORT").c_str());
  ASSERT_NE(client_.Port, 0) << "run through run_with_server.sh with ZUB_WITH_VSFTPD=1";
  client_.UserID = "anonymous";
  ConnectOk();
  struct File {
    const char* name;
    size_t size;
  } files[] = {{"small.bin", 12640}, {"mid.bin", 2 * 1024 * 1024}};
  for (const File& file : files) {
    EXPECT_EQ(RetrieveError(file.name, dir_ / file.name), "") << file.name;
    EXPECT_TRUE(HoldsPattern(dir_ / file.name, file.size)) << file.name;
  }
}

// The image type is asked for once a connection, after the log-in and before
// its first PORT; a new connection asks again. The recording server serves
// the commands it has heard on the connection as the file.
TEST_F(FtpClientTest, ImageTypeIsAskedForOnceAConnection) {
  UseScripted("RECORDER");
  struct Step {
    const char* remote;
    const char* heard;
  } steps[] = {
      {"one", "USER\nPASS\nTYPE I\nPORT\nRETR one"},
      {"two", "USER\nPASS\nTYPE I\nPORT\nRETR one\nPORT\nRETR two"},
      // The server closes the connection after this one.
      {"bye", "USER\nPASS\nTYPE I\nPORT\nRETR one\nPORT\nRETR two\nPORT\nRETR bye"},
      {"three", "USER\nPASS\nTYPE I\nPORT\nRETR three"},
  };
  connectWhenRequired_ = true;
  for (const Step& step : steps) {
    if (std::string(step.remote) == "three") {
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (client_.Connected() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      ASSERT_FALSE(client_.Connected()) << "the server closes after \"bye\"";
    }
    const fs::path local = dir_ / step.remote;
    ASSERT_EQ(RetrieveError(step.remote, local), "") << step.remote;
    std::ifstream in(local, std::ios::binary);
    const std::string heard((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(heard, step.heard) << step.remote;
  }
}

// A server that refuses the image type fails the retrieval with its reply,
// before anything touched the local file; the connection stays usable.
TEST_F(FtpClientTest, RefusedImageTypeFailsTheRetrievalWithTheServersReply) {
  UseScripted("REFUSE_TYPE");
  ConnectOk();
  std::ofstream(dir_ / "small.bin") << "old content";
  EXPECT_EQ(RetrieveError("small.bin", dir_ / "small.bin"),
            "504 Command not implemented for that parameter.");
  EXPECT_EQ(Notifications(), (Events{"Connect", "Failure 9"}));
  EXPECT_EQ(fs::file_size(dir_ / "small.bin"), 11u);
  EXPECT_TRUE(client_.Connected());
}

// ---- Servers that misbehave (scripted_server.py) ----

// Under qemu a slice can take far longer than on a real machine; the bounds
// are loose, yet the faults they guard against took seconds.
constexpr int64_t kSlackMs = 1500;
// A loaded machine can hold a process off the processor for a few hundred
// milliseconds; a frozen loop shows a gap as long as the whole 1 s wait.
constexpr int64_t kLongestPumpGapMs = 900;
// The client's deadline and the test's stopwatch read the clock at slightly
// different moments and round each to whole milliseconds.
constexpr int64_t kClockSkewMs = 20;

// Replies without end: "150" lines to PORT (each a complete preliminary
// reply), a "150-" block whose lines never end (no reply is ever complete),
// or a "150" line that never ends. The time-out bounds the whole wait, the
// message loop keeps running all the while, and what the client holds of the
// flood stays small.
class FloodTest : public FtpClientTest {
 protected:
  void ExpectBounded(const char* server) {
    UseScripted(server);
    ConnectOk();
    client_.TimeOut = 1000;
    const long before = bigAllocations;
    Timed timed = TimedRetrieve("small.bin", dir_ / "small.bin");
    EXPECT_EQ(bigAllocations - before, 0) << "large allocations while the server floods";
    EXPECT_EQ(timed.error, ftp::kTimedOut);
    EXPECT_GE(timed.ms, 1000 - kClockSkewMs);
    EXPECT_LT(timed.ms, 1000 + kSlackMs);
    EXPECT_LT(timed.longestGapMs, kLongestPumpGapMs);
    EXPECT_FALSE(fs::exists(dir_ / "small.bin"));
  }
};

TEST_F(FloodTest, EndlessPreliminaryReplies) {
  ExpectBounded("FLOOD_150");
}

TEST_F(FloodTest, EndlessContinuationLines) {
  ExpectBounded("FLOOD_CONTINUATION");
}

TEST_F(FloodTest, EndlessReplyLine) {
  ExpectBounded("ENDLESS_LINE");
}

// A server that answers RETR with 150 and then complete replies without end,
// never opening the data connection: the client keeps only a few of them and
// gives up at once with the server's words, and the file it had opened for
// the data goes as with any failed retrieval.
TEST_F(FloodTest, EndlessCompleteRepliesEndTheRetrieval) {
  UseScripted("FLOOD_COMPLETE");
  ConnectOk();
  client_.TimeOut = 5000;
  std::ofstream(dir_ / "small.bin") << "old content";
  Timed timed = TimedRetrieve("small.bin", dir_ / "small.bin");
  EXPECT_EQ(timed.error, std::string(ftp::kTooManyReplies) + ": 226 Transfer complete.");
  EXPECT_LT(timed.ms, kSlackMs);
  EXPECT_EQ(Notifications(), (Events{"Connect", "Failure 9"}));
  EXPECT_FALSE(fs::exists(dir_ / "small.bin"));
}

// Between operations nobody asked the server anything: one that floods the
// idle connection with replies is not listened to for long, the connection
// is given up as lost.
TEST_F(FloodTest, EndlessRepliesOnAnIdleConnectionCloseIt) {
  UseScripted("FLOOD_AFTER_LOGIN");
  ASSERT_EQ(ConnectError(), "");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (client_.Connected() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(client_.Connected());
  EXPECT_EQ(Notifications(), (Events{"Connect", "Disconnect"}));
}

// A stop from the message loop acts at once while the server floods.
TEST_F(FloodTest, AbortActsAtOnce) {
  UseScripted("FLOOD_CONTINUATION");
  ConnectOk();
  client_.TimeOut = 20000;
  pumpAction_ = [this] { client_.Abort(); };
  Timed timed = TimedRetrieve("small.bin", dir_ / "small.bin");
  EXPECT_EQ(timed.error, ftp::kAborted);
  EXPECT_LT(timed.ms, kSlackMs);
}

// A refusal of the data connection after any number of preliminary replies,
// sent apart or in one packet, ends the wait with the server's text; the
// local file the retrieval had opened is gone.
class RefusalTest : public FtpClientTest {
 protected:
  static constexpr const char* kClosing = "421 Service not available, closing control connection.";

  void ExpectRefusalSeen(const char* server,
                         const std::string& text = "425 Cannot open data connection.") {
    UseScripted(server);
    ConnectOk();
    std::ofstream(dir_ / "small.bin") << "old content";
    Timed timed = TimedRetrieve("small.bin", dir_ / "small.bin");
    EXPECT_EQ(timed.error, text);
    EXPECT_LT(timed.ms, kSlackMs);
    EXPECT_EQ(Notifications(), (Events{"Connect", "Failure 9"}));
    EXPECT_FALSE(fs::exists(dir_ / "small.bin"));
    // A 421 closes the control connection; any other refusal keeps it.
    if (text.rfind("421 ", 0) != 0) EXPECT_TRUE(client_.Connected());
  }
};

TEST_F(RefusalTest, AfterTwoPreliminaryReplies) {
  ExpectRefusalSeen("REFUSE_425");
}

TEST_F(RefusalTest, AfterTwoPreliminaryRepliesInOnePacket) {
  ExpectRefusalSeen("REFUSE_425_JOINED");
}

// The server's reason comes first even when the close of the control
// connection follows it at once, or arrived with it.
TEST_F(RefusalTest, ClosingTheControlConnection) {
  ExpectRefusalSeen("REFUSE_421", kClosing);
}

TEST_F(RefusalTest, ClosingTheControlConnectionInOnePacket) {
  ExpectRefusalSeen("REFUSE_421_JOINED", kClosing);
}

// A data connection that never comes (none, or only from a foreign address)
// or stops halfway times out one time-out after the server's last word; the
// failed retrieval leaves no local file behind, even where one stood.
class SilentDataTest : public FtpClientTest {
 protected:
  void ExpectTimedOutWithoutFile(const char* server) {
    UseScripted(server);
    ConnectOk();
    client_.TimeOut = 1000;
    std::ofstream(dir_ / "mid.bin") << "old content";
    Timed timed = TimedRetrieve("mid.bin", dir_ / "mid.bin");
    EXPECT_EQ(timed.error, ftp::kTimedOut);
    EXPECT_LT(timed.afterLastWordMs, 1000 + kSlackMs) << "the whole retrieval took " << timed.ms;
    // A server held off the processor may not answer RETR within the
    // time-out at all (the size it announces never came); the client then
    // never opened the local file and leaves it as it was.
    if (client_.ByteTotal() == 0) {
      EXPECT_EQ(fs::file_size(dir_ / "mid.bin"), 11u);
    } else {
      EXPECT_FALSE(fs::exists(dir_ / "mid.bin"));
    }
  }
};

TEST_F(SilentDataTest, NoDataConnection) {
  ExpectTimedOutWithoutFile("NEVER_CONNECTS");
}

TEST_F(SilentDataTest, OnlyAForeignDataConnection) {
  ExpectTimedOutWithoutFile("FOREIGN");
}

TEST_F(SilentDataTest, DataStopsHalfway) {
  ExpectTimedOutWithoutFile("SILENT_DATA");
}

}  // namespace
