// POSIX sockets for the native build; the Windows build uses FtpSocketWin.cpp.
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "ftp/FtpSocket.h"

namespace ftp::net {

const Handle kNoSocket = -1;

namespace {

// errno as the Winsock number of the same meaning.
int WinsockError(int e) {
  // An errno with no case here passes through unchanged, so ErrorText shows it only as "Socket
  // error N".
  switch (e) {
    case EINTR:
      return 10004;
    case EBADF:
      return 10009;
    case EACCES:
      return 10013;
    case EFAULT:
      return 10014;
    case EINVAL:
      return 10022;
    case EMFILE:
      return 10024;
    case EAGAIN:
      return kWouldBlock;
    case EINPROGRESS:
      return kInProgress;
    case EALREADY:
      return 10037;
    case ENOTSOCK:
      return 10038;
    case EAFNOSUPPORT:
      return 10047;
    case EADDRINUSE:
      return 10048;
    case EADDRNOTAVAIL:
      return 10049;
    case ENETDOWN:
      return 10050;
    case ENETUNREACH:
      return 10051;
    case ENETRESET:
      return 10052;
    case ECONNABORTED:
      return 10053;
    case ECONNRESET:
      return 10054;
    case ENOBUFS:
      return 10055;
    case EISCONN:
      return 10056;
    case ENOTCONN:
      return 10057;
    case EPIPE:
      return 10058;
    case ETIMEDOUT:
      return kTimedOut;
    case ECONNREFUSED:
      return 10061;
    case EHOSTDOWN:
      return 10064;
    case EHOSTUNREACH:
      return 10065;
    default:
      return e;
  }
}

int LastError() {
  return WinsockError(errno);
}

sockaddr_in ToSockaddr(Endpoint at) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(at.ip);
  a.sin_port = htons(at.port);
  return a;
}

Endpoint FromSockaddr(const sockaddr_in& a) {
  return Endpoint{ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)};
}

// The flags are read first so that adding O_NONBLOCK keeps all the others.
bool SetNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL, 0);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

int PollOne(Handle socket, short events, int ms, int* error) {
  pollfd p{socket, events, 0};
  int n = poll(&p, 1, ms);
  if (n < 0) {
    // An interrupted poll counts as not ready yet, like a timeout, and the caller waits again in
    // its next slice.
    if (errno == EINTR) return 0;
    *error = LastError();
    return -1;
  }
  return n > 0 ? 1 : 0;
}

}  // namespace

uint64_t NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  // CLOCK_MONOTONIC does not move when the wall clock is set. Nanoseconds are cut to whole
  // milliseconds, so 2 s 999999999 ns gives 2999.
  return static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec / 1000000);
}

std::optional<uint32_t> Resolve(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // An empty name fails without a lookup. Of the addresses found, only the first is used, turned
  // into host byte order.
  if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) {
    return std::nullopt;
  }
  uint32_t ip = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(found);
  return ip;
}

Handle OpenTcp(int* error) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || !SetNonBlocking(fd)) {
    *error = LastError();
    if (fd >= 0) close(fd);
    return kNoSocket;
  }
  return fd;
}

void Close(Handle socket) {
  if (socket != kNoSocket) close(socket);
}

int StartConnect(Handle socket, Endpoint to) {
  sockaddr_in a = ToSockaddr(to);
  if (connect(socket, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return 0;
  int e = LastError();
  // A non-blocking connect normally fails with EINPROGRESS, which here means under way. The
  // outcome comes later from WaitConnected and ConnectResult.
  return (e == kInProgress || e == kWouldBlock) ? 0 : e;
}

int ConnectResult(Handle socket) {
  int e = 0;
  socklen_t len = sizeof e;
  if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &e, &len) != 0) return LastError();
  // SO_ERROR holds a raw errno, which is mapped like every other error here; 0 means the connect
  // went through.
  return e == 0 ? 0 : WinsockError(e);
}

int Listen(Handle socket, Endpoint at, int backlog) {
  sockaddr_in a = ToSockaddr(at);
  if (bind(socket, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return LastError();
  if (listen(socket, backlog) != 0) return LastError();
  return 0;
}

Handle Accept(Handle listener, Endpoint* peer, int* error) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  // accept4 makes the new socket non-blocking and close-on-exec in the same call, as OpenTcp does
  // for its own sockets.
  int fd = accept4(listener, reinterpret_cast<sockaddr*>(&a), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) {
    *error = LastError();
    return kNoSocket;
  }
  *peer = FromSockaddr(a);
  return fd;
}

bool SetReceiveBuffer(Handle socket, int bytes) {
  return setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes) == 0;
}

bool LocalEndpoint(Handle socket, Endpoint* out) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&a), &len) != 0) return false;
  *out = FromSockaddr(a);
  return true;
}

bool PeerEndpoint(Handle socket, Endpoint* out) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (getpeername(socket, reinterpret_cast<sockaddr*>(&a), &len) != 0) return false;
  *out = FromSockaddr(a);
  return true;
}

long Recv(Handle socket, char* buffer, size_t size, int* error) {
  ssize_t n;
  do {
    n = recv(socket, buffer, size, 0);
  } while (n < 0 && errno == EINTR);
  if (n < 0) *error = LastError();
  return static_cast<long>(n);
}

long Send(Handle socket, const char* data, size_t size, int* error) {
  ssize_t n;
  do {
    // With MSG_NOSIGNAL, sending to a closed peer returns EPIPE, reported as 10058, instead of
    // raising SIGPIPE.
    n = send(socket, data, size, MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  if (n < 0) *error = LastError();
  return static_cast<long>(n);
}

int WaitReadable(const Handle* sockets, bool* ready, int n, int ms, int* error) {
  pollfd p[4];
  // At most four sockets fit in p; ready entries past the fourth are left as they were.
  if (n > 4) n = 4;
  for (int i = 0; i < n; ++i) p[i] = pollfd{sockets[i], POLLIN, 0};
  int got = poll(p, static_cast<nfds_t>(n), ms);
  if (got < 0) {
    if (errno == EINTR)
      got = 0;
    else {
      *error = LastError();
      return -1;
    }
  }
  // Hang-up and error count as ready so that the next Recv or Accept reports them. After an
  // interrupted poll every revents is still 0, so all flags are false.
  for (int i = 0; i < n; ++i) ready[i] = (p[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
  return got > 0 ? 1 : 0;
}

int WaitWritable(Handle socket, int ms, int* error) {
  return PollOne(socket, POLLOUT, ms, error);
}

int WaitConnected(Handle socket, int ms, int* error) {
  // poll reports POLLERR even though only POLLOUT is asked for, so a failed connect also ends this
  // wait. ConnectResult then tells success from failure.
  return PollOne(socket, POLLOUT, ms, error);
}

bool LocalFile::Open(const std::filesystem::path& path) {
  Close();
  // Any file still open is closed first. O_TRUNC empties an existing file, and a new file gets
  // mode 0644.
  fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return fd_ >= 0;
}

bool LocalFile::Write(const char* data, size_t size) {
  while (size > 0) {
    // write may take fewer bytes than asked, so the loop moves on by what it took until all are
    // written, and retries after an interruption.
    ssize_t n = write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool LocalFile::Close() {
  // Closing when nothing is open succeeds, so the destructor can still call this after an explicit
  // Close.
  if (fd_ < 0) return true;
  bool ok = close(fd_) == 0;
  fd_ = -1;
  return ok;
}

bool LocalFile::IsOpen() const {
  return fd_ >= 0;
}

// Nothing to watch with: without a message loop of its own, the native
// client notices a close when it next reads the socket.
CloseWatch::~CloseWatch() = default;
// Neither the socket nor the callback is kept, so onClose never runs.
void CloseWatch::Watch(Handle, std::function<void()>) {}
void CloseWatch::Stop() {}
void CloseWatch::Closed(Handle) {}

}  // namespace ftp::net
