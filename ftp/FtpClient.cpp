#include "ftp/FtpClient.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "base/Big5Wide.h"

namespace ftp {

namespace {

// How long one wait lasts before the message loop gets its turn.
constexpr int kSliceMs = 10;
// The most the client reads from the data connection at once. Under Wine
// every recv costs a trip to the wine server, so big blocks (loopback hands
// out several hundred KB per call) keep a fast transfer at the socket's pace.
constexpr size_t kBlockSize = 1024 * 1024;
constexpr int kReceiveBuffer = 4 * 1024 * 1024;
// While the data connection is awaited the server owes at most its final
// reply to RETR, and between operations it owes nothing; one that piles up
// replies beyond these is not listened to any longer, or it would fill the
// memory.
constexpr size_t kMaxHeldReplies = 8;
constexpr size_t kMaxHeldBytes = 64 * 1024;

// A CR or LF in an argument would end the command early and let the rest of
// the text be read as a command of its own.
bool BreaksCommand(const std::string& argument) {
  return argument.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

bool Refuses(const Reply& reply, int low, int high) {
  return reply.code >= low && reply.code <= high;
}

std::string WithPath(const char* format, const std::filesystem::path& path) {
  std::string text(format);
  text.replace(text.find("%s"), 2, base::PathText(path));
  return text;
}

}  // namespace

class FtpClient::Socket {
 public:
  explicit Socket(net::Handle handle = net::kNoSocket) : handle_(handle) {}
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() { net::Close(handle_); }
  net::Handle Get() const { return handle_; }
  net::Handle Release() {
    net::Handle handle = handle_;
    handle_ = net::kNoSocket;
    return handle;
  }
  void Reset(net::Handle handle = net::kNoSocket) {
    net::Close(handle_);
    handle_ = handle;
  }

 private:
  net::Handle handle_;
};

// One operation at a time: an operation started from inside the message loop
// that another one keeps running would read the other's replies.
class FtpClient::Busy {
 public:
  explicit Busy(FtpClient& client) : client_(client) {
    if (client.busy_) throw Error(kBusy);
    client.busy_ = true;
    client.controlLost_ = false;
    client.abortRequested_ = false;
  }
  ~Busy() {
    client_.busy_ = false;
    client_.abortRequested_ = false;
  }

 private:
  FtpClient& client_;
};

class FtpClient::Retrieving {
 public:
  explicit Retrieving(FtpClient& client) : client_(client) {
    client.retrieving_ = true;
    client.abortRequested_ = false;
  }
  ~Retrieving() {
    client_.retrieving_ = false;
    client_.abortRequested_ = false;
  }

 private:
  FtpClient& client_;
};

FtpClient::~FtpClient() {
  CloseControl(false);
}

void FtpClient::Connect() {
  if (Connected()) return;
  {
    Busy busy(*this);
    std::optional<uint32_t> ip = net::Resolve(Host);
    if (!ip) throw Error(kHostNotFound, net::kHostNotFound);
    OpenControl(*ip);
    try {
      LogIn();
    } catch (...) {
      // An abort is the caller's own doing, no failure of the server.
      if (OnConnectionFailed && !abortRequested_) OnConnectionFailed();
      CloseControl(true);
      throw;
    }
    connected_ = true;
    closeWatch_.Watch(control_, [this] { Connected(); });
  }
  if (OnConnect) OnConnect();
}

void FtpClient::OpenControl(uint32_t ip) {
  int error = 0;
  const char* failure = kConnectionFailed;
  Socket socket(net::OpenTcp(&error));
  if (socket.Get() != net::kNoSocket && Port > 0 && Port <= 0xFFFF) {
    error = net::StartConnect(socket.Get(), net::Endpoint{ip, static_cast<uint16_t>(Port)});
    uint64_t deadline = Deadline();
    while (error == 0) {
      int done = net::WaitConnected(socket.Get(), kSliceMs, &error);
      if (done < 0) break;
      if (done > 0) {
        error = net::ConnectResult(socket.Get());
        if (error == 0) {
          control_ = socket.Release();
          return;
        }
        break;
      }
      PumpMessages(true);
      CheckAbort();
      if (net::NowMs() >= deadline) {
        failure = kTimedOut;
        error = net::kTimedOut;
      }
    }
  }
  if (OnConnectionFailed) OnConnectionFailed();
  throw Error(failure, error);
}

// The greeting, then USER and, when the server asks for it, PASS.
void FtpClient::LogIn() {
  replies_.Clear();
  outstanding_ = 1;  // the greeting
  Reply greeting = ReadFinalReply();
  if (greeting.code > 400) throw Error(greeting.Text());
  if (BreaksCommand(UserID) || BreaksCommand(Password)) throw Error(kBadArgument);
  SendCommand("USER " + UserID);
  Reply user = ReadFinalReply();
  if (Refuses(user, 401, 599)) throw Error(user.Text());
  if (user.code != 331) return;
  SendCommand("PASS " + Password);
  Reply pass = ReadFinalReply();
  if (Refuses(pass, 401, 599)) throw Error(pass.Text());
}

bool FtpClient::Connected() {
  if (connected_ && !busy_) {
    // Between operations nobody reads the control connection; a close by the
    // server shows here as the end of the stream.
    try {
      while (RecvControl() > 0) CheckHeldReplies();
    } catch (const Error&) {
      CloseControl(true);
    }
  }
  return connected_;
}

void FtpClient::Abort() {
  if (busy_) abortRequested_ = true;
}

void FtpClient::Retrieve(const std::string& remote, const std::filesystem::path& local) {
  if (busy_) throw Error(kBusy);
  byteTotal_ = 0;
  received_ = 0;
  try {
    if (!Connected()) {
      bool handled = false;
      if (OnConnectionRequired) OnConnectionRequired(handled);
      if (!handled || !Connected()) throw Error(kNotConnected);
    }
    Transfer(remote, local);
  } catch (...) {
    if (ReportFailure()) throw;
    return;
  }
  try {
    if (OnSuccess) OnSuccess(kRetrieveTransType);
  } catch (...) {
    if (ReportFailure()) throw;
  }
}

bool FtpClient::ReportFailure() {
  std::exception_ptr error = std::current_exception();
  if (error == reported_) return true;
  reported_ = error;
  bool handled = false;
  if (OnFailure) OnFailure(handled, kRetrieveTransType);
  return !handled;
}

// PORT, RETR, the data connection, the data, the last reply. The local file
// and both data sockets are closed when this returns or throws, before any
// notification about the result fires.
void FtpClient::Transfer(const std::string& remote, const std::filesystem::path& local) {
  Busy busy(*this);
  Retrieving retrieving(*this);
  net::LocalFile file;
  bool opened = false;
  try {
    if (BreaksCommand(remote)) throw Error(kBadArgument);
    SkipOutstandingReplies();

    // Every session starts in the ASCII representation, in which a server
    // may send each LF as CR LF; a product file must arrive byte for byte.
    if (!imageType_) {
      SendCommand("TYPE I");
      Reply type = ReadFinalReply();
      if (Refuses(type, 301, 599)) throw Error(type.Text());
      imageType_ = true;
    }

    // The data connection is taken on the address the server already
    // reaches us at, and only from the server's own address.
    net::Endpoint here;
    if (!net::LocalEndpoint(control_, &here)) SocketFailure(10057);
    int error = 0;
    Socket listener(net::OpenTcp(&error));
    if (listener.Get() == net::kNoSocket) SocketFailure(error);
    net::SetReceiveBuffer(listener.Get(), kReceiveBuffer);
    error = net::Listen(listener.Get(), net::Endpoint{here.ip, 0}, 4);
    if (error != 0 || !net::LocalEndpoint(listener.Get(), &here)) SocketFailure(error);
    SendCommand("PORT " + std::to_string(here.ip >> 24) + "," +
                std::to_string((here.ip >> 16) & 0xFF) + "," +
                std::to_string((here.ip >> 8) & 0xFF) + "," + std::to_string(here.ip & 0xFF) + "," +
                std::to_string(here.port >> 8) + "," + std::to_string(here.port & 0xFF));
    Reply port = ReadFinalReply();
    if (Refuses(port, 301, 599)) throw Error(port.Text());

    SendCommand("RETR " + remote);
    Reply first = ReadReply(Deadline());
    if (RefusesAsUnsupported(first)) {
      if (OnUnSupportedFunction) OnUnSupportedFunction(kRetrieveTransType);
      throw Error(first.Text());
    }
    if (Refuses(first, 301, 599)) throw Error(first.Text());
    byteTotal_ = AnnouncedSize(first);

    if (!file.Open(local)) throw Error(WithPath("Cannot create file %s", local));
    opened = true;
    Socket data(AcceptDataConnection(listener.Get()));
    listener.Reset();
    ReceiveInto(data.Get(), file, local);
    if (!file.Close()) throw Error(WithPath("Unable to write to %s", local));
    byteTotal_ = received_;
    data.Reset();

    // The end of the data connection ended the file; the reply that follows
    // is read so that it does not answer a later command, but not judged.
    if (first.Preliminary()) {
      try {
        ReadFinalReply();
      } catch (const Error&) {
        if (abortRequested_) throw;
        if (controlLost_) CloseControl(true);
      }
    }
  } catch (...) {
    file.Close();
    // What arrived of a failed retrieval is no file anyone should use, and
    // what stood at `local` before was emptied by the open.
    if (opened) {
      std::error_code ignored;
      std::filesystem::remove(local, ignored);
    }
    if (controlLost_) CloseControl(true);
    throw;
  }
}

net::Handle FtpClient::AcceptDataConnection(net::Handle listener) {
  net::Endpoint server;
  if (!net::PeerEndpoint(control_, &server)) SocketFailure(10057);
  uint64_t deadline = Deadline();
  for (;;) {
    net::Handle waitFor[2] = {listener, control_};
    bool ready[2] = {false, false};
    if (WaitSlice(waitFor, ready, 2)) {
      if (ready[0]) {
        int error = 0;
        net::Endpoint peer;
        net::Handle data = net::Accept(listener, &peer, &error);
        if (data != net::kNoSocket) {
          if (peer.ip == server.ip) return data;
          net::Close(data);  // not the server: refused
        } else if (error != net::kWouldBlock) {
          SocketFailure(error);
        }
      }
    }
    // The server may give up on the data connection and say so on the
    // control connection, after any number of preliminary replies. A
    // connection already waiting goes first: a server that cuts a transfer
    // short may have sent its complaint before we took the connection.
    while (const Reply* reply = replies_.Peek()) {
      if (reply->Preliminary()) {
        Reply skipped;
        replies_.Next(skipped);
      } else {
        if (reply->code >= 400) throw Error(ReadReply(deadline).Text());
        break;  // a final reply before the data: read after the transfer
      }
    }
    CheckHeldReplies();
    // Read only once the replies held are judged: the complaint of a server
    // that closes may have come in one read with an earlier reply, and the
    // close must not hide it.
    if (ready[1]) RecvControl();
    CheckDeadline(deadline);
  }
}

void FtpClient::ReceiveInto(net::Handle data, net::LocalFile& file,
                            const std::filesystem::path& local) {
  std::vector<char>& block = block_;
  if (block.empty()) block.resize(kBlockSize);
  uint64_t deadline = Deadline();
  for (;;) {
    size_t want = block.size();
    if (SizeLimit >= 0) {
      want = static_cast<size_t>(
          std::min<int64_t>(static_cast<int64_t>(want), SizeLimit + 1 - received_));
    }
    int error = 0;
    long got = net::Recv(data, block.data(), want, &error);
    if (got > 0) {
      received_ += got;
      if (OnData) OnData(block.data(), static_cast<size_t>(got));
      if (SizeLimit >= 0 && received_ > SizeLimit) throw Error(kTooLarge);
      if (!file.Write(block.data(), static_cast<size_t>(got))) {
        throw Error(WithPath("Unable to write to %s", local));
      }
      if (OnPacketRecvd) OnPacketRecvd();
      CheckAbort();
      // A fast transfer never waits; the window must still be served.
      PumpMessages(false);
      CheckAbort();
      deadline = Deadline();
      continue;
    }
    if (got == 0) return;
    if (error != net::kWouldBlock) SocketFailure(error);
    bool ready = false;
    if (!WaitSlice(&data, &ready, 1)) CheckDeadline(deadline);
  }
}

void FtpClient::SendCommand(std::string line) {
  line += "\r\n";
  size_t sent = 0;
  uint64_t deadline = Deadline();
  while (sent < line.size()) {
    int error = 0;
    long n = net::Send(control_, line.data() + sent, line.size() - sent, &error);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (error != net::kWouldBlock) {
      controlLost_ = true;
      SocketFailure(error);
    }
    int ready = net::WaitWritable(control_, kSliceMs, &error);
    if (ready < 0) {
      controlLost_ = true;
      SocketFailure(error);
    }
    if (ready == 0) {
      PumpMessages(true);
      CheckAbort();
      CheckDeadline(deadline);
    }
  }
  // The line may hold the password; it does not stay in freed memory.
  std::fill(line.begin(), line.end(), '\0');
  ++outstanding_;
}

// A server that keeps sending without ever completing a reply (endless
// continuation lines) must not hold the message loop or outlast `deadline`:
// every round pumps when its slice is due and looks at the clock.
Reply FtpClient::ReadReply(uint64_t deadline) {
  Reply reply;
  while (!replies_.Next(reply)) {
    CheckDeadline(deadline);
    if (RecvControl() > 0) {
      PumpMessages(false);
      CheckAbort();
      continue;
    }
    bool ready = false;
    WaitSlice(&control_, &ready, 1);
  }
  if (!reply.Preliminary() && outstanding_ > 0) --outstanding_;
  return reply;
}

// One time-out for the whole wait, however many preliminary replies come.
Reply FtpClient::ReadFinalReply() {
  uint64_t deadline = Deadline();
  for (;;) {
    Reply reply = ReadReply(deadline);
    if (!reply.Preliminary()) return reply;
  }
}

void FtpClient::SkipOutstandingReplies() {
  uint64_t deadline = Deadline();
  while (outstanding_ > 0) ReadReply(deadline);
}

// Takes what the control connection holds right now into the reply reader.
size_t FtpClient::RecvControl() {
  char buffer[4096];
  int error = 0;
  long got = net::Recv(control_, buffer, sizeof buffer, &error);
  if (got > 0) {
    replies_.Feed(std::string_view(buffer, static_cast<size_t>(got)));
    return static_cast<size_t>(got);
  }
  if (got == 0) {
    controlLost_ = true;
    throw Error(kClosedByServer);
  }
  if (error == net::kWouldBlock) return 0;
  controlLost_ = true;
  SocketFailure(error);
}

void FtpClient::CheckHeldReplies() const {
  if (replies_.Held() > kMaxHeldReplies || replies_.HeldBytes() > kMaxHeldBytes) {
    throw Error(std::string(kTooManyReplies) + ": " + replies_.Peek()->Text());
  }
}

bool FtpClient::WaitSlice(const net::Handle* sockets, bool* ready, int n) {
  CheckAbort();
  int error = 0;
  int got = net::WaitReadable(sockets, ready, n, kSliceMs, &error);
  if (got < 0) SocketFailure(error);
  PumpMessages(got == 0);
  CheckAbort();
  return got > 0;
}

void FtpClient::PumpMessages(bool always) {
  uint64_t now = net::NowMs();
  if (!always && now - lastPump_ < kSliceMs) return;
  lastPump_ = now;
  if (Pump) Pump();
}

void FtpClient::CheckAbort() {
  if (busy_ && abortRequested_) throw Error(kAborted);
}

uint64_t FtpClient::Deadline() const {
  if (TimeOut <= 0) return std::numeric_limits<uint64_t>::max();
  return net::NowMs() + static_cast<uint64_t>(TimeOut);
}

void FtpClient::CheckDeadline(uint64_t deadline) {
  if (net::NowMs() >= deadline) throw Error(kTimedOut, net::kTimedOut);
}

void FtpClient::SocketFailure(int error) {
  std::string text = net::ErrorText(error);
  if (OnError) OnError(static_cast<uint16_t>(error), text);
  throw Error(text, error);
}

void FtpClient::CloseControl(bool notify) {
  if (control_ == net::kNoSocket) return;
  closeWatch_.Stop();
  net::Close(control_);
  control_ = net::kNoSocket;
  replies_.Clear();
  outstanding_ = 0;
  connected_ = false;
  imageType_ = false;
  if (notify && OnDisconnect) OnDisconnect();
}

}  // namespace ftp
