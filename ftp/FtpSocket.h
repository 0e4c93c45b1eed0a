// The thin layer between the FTP client and the platform: Winsock on Windows,
// POSIX sockets elsewhere (the native tests), plus the local file the data
// goes into. Sockets are non-blocking; the client waits with WaitReadable and
// friends in short slices so that it can keep the caller's message loop going.
// Error numbers are Winsock's on every platform, so that the texts and the
// numbers the client reports are the same everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace ftp::net {

#ifdef _WIN32
using Handle = uintptr_t;  // SOCKET
#else
using Handle = int;
#endif
extern const Handle kNoSocket;

// Winsock error numbers the client looks at.
enum : int {
  kWouldBlock = 10035,    // WSAEWOULDBLOCK
  kInProgress = 10036,    // WSAEINPROGRESS
  kTimedOut = 10060,      // WSAETIMEDOUT
  kHostNotFound = 11001,  // WSAHOST_NOT_FOUND
};

// IPv4 address and port in host byte order.
struct Endpoint {
  uint32_t ip = 0;
  uint16_t port = 0;
};

// Milliseconds of a clock that never goes back.
uint64_t NowMs();

// The IPv4 address of a name or dotted address; nothing when it cannot be resolved.
std::optional<uint32_t> Resolve(const std::string& host);

// A new non-blocking TCP socket, kNoSocket with *error set when none.
Handle OpenTcp(int* error);
void Close(Handle socket);

// Starts a connect. Returns 0 when it completed or is under way, else the error.
int StartConnect(Handle socket, Endpoint to);
// After WaitConnected: 0 when the connect succeeded, else its error.
int ConnectResult(Handle socket);
// Binds to `at` (port 0 for any) and listens. Returns 0 or the error.
int Listen(Handle socket, Endpoint at, int backlog);
// Takes one pending connection as a non-blocking socket; kNoSocket with *error
// (kWouldBlock when none is waiting).
Handle Accept(Handle listener, Endpoint* peer, int* error);

// Asks for a receive buffer of `bytes`; set on a listener before it accepts,
// the accepted connections inherit it. False when refused.
bool SetReceiveBuffer(Handle socket, int bytes);

bool LocalEndpoint(Handle socket, Endpoint* out);
bool PeerEndpoint(Handle socket, Endpoint* out);

// Bytes moved (> 0), 0 when the peer closed (Recv only), -1 with *error set
// (kWouldBlock when nothing can move right now).
long Recv(Handle socket, char* buffer, size_t size, int* error);
long Send(Handle socket, const char* data, size_t size, int* error);

// Up to `ms` milliseconds: 1 when ready, 0 when not yet, -1 with *error.
// WaitReadable sets ready[i] for each of the n sockets that can be read (or
// accepted, or has closed).
int WaitReadable(const Handle* sockets, bool* ready, int n, int ms, int* error);
int WaitWritable(Handle socket, int ms, int* error);
// A connect under way has finished, well or badly.
int WaitConnected(Handle socket, int ms, int* error);

// The platform's description of a Winsock error number.
std::string ErrorText(int error);

// The file the retrieved data is written into, created or emptied on Open.
class LocalFile {
 public:
  LocalFile() = default;
  LocalFile(const LocalFile&) = delete;
  LocalFile& operator=(const LocalFile&) = delete;
  ~LocalFile() { Close(); }

  bool Open(const std::filesystem::path& path);
  bool Write(const char* data, size_t size);
  bool Close();  // false when the last bytes could not be written
  bool IsOpen() const;

 private:
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};

// Tells the caller's message loop when the peer closes a socket that nobody
// is reading at the time. On Windows a message-only window receives the
// close (WSAAsyncSelect) and runs `onClose` when the loop dispatches it; on
// other platforms it does nothing and the close is noticed on the next use.
class CloseWatch {
 public:
  CloseWatch() = default;
  CloseWatch(const CloseWatch&) = delete;
  CloseWatch& operator=(const CloseWatch&) = delete;
  ~CloseWatch();

  void Watch(Handle socket, std::function<void()> onClose);
  void Stop();
  // Called by the window with the socket that closed.
  void Closed(Handle socket);

 private:
  void* window_ = nullptr;
  Handle socket_ = kNoSocket;
  std::function<void()> onClose_;
};

}  // namespace ftp::net
