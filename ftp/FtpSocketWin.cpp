// Windows only: Winsock 2 for the FTP client.
#include <windows.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <string>
#include <utility>

#include "base/Big5Wide.h"
#include "ftp/FtpSocket.h"

namespace ftp::net {

const Handle kNoSocket = static_cast<Handle>(INVALID_SOCKET);

namespace {

// Winsock is started once for the life of the process and never cleaned up:
// sockets may outlive any particular client object.
bool Started() {
  // A function-local static is initialized once even when several threads get here, so WSAStartup
  // runs on the first call only. A failed start stays failed for every later call.
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

SOCKET S(Handle h) {
  return static_cast<SOCKET>(h);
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

// Splits milliseconds into seconds and microseconds for select, so 1500 gives 1 s and 500000 µs.
timeval Millis(int ms) {
  timeval t;
  t.tv_sec = ms / 1000;
  t.tv_usec = (ms % 1000) * 1000;
  return t;
}

// The message WSAAsyncSelect posts to a CloseWatch window.
constexpr UINT kSocketClosed = WM_APP + 0x3A1;

LRESULT CALLBACK CloseWatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kSocketClosed) {
    // The window's user data holds the CloseWatch that Watch stored there and is null before that.
    // Only an FD_CLOSE event runs the callback, and wParam names the socket it concerns.
    auto* watch = reinterpret_cast<CloseWatch*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (watch && WSAGETSELECTEVENT(lParam) == FD_CLOSE) watch->Closed(static_cast<Handle>(wParam));
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND NewCloseWatchWindow() {
  static const wchar_t kClass[] = L"ZubFtpCloseWatch";
  // The class is registered once per process and shared by every CloseWatch; when registration
  // fails, no window is ever made.
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = CloseWatchProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    return RegisterClassW(&wc) != 0;
  }();
  if (!registered) return nullptr;
  // HWND_MESSAGE makes a message-only window: it is never shown and only receives the messages
  // sent or posted to it.
  return CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

CloseWatch::~CloseWatch() {
  // Stop cancels the notification first, so no close is posted to a window that is already gone.
  Stop();
  if (window_) DestroyWindow(static_cast<HWND>(window_));
}

void CloseWatch::Watch(Handle socket, std::function<void()> onClose) {
  Stop();
  // The window is made on first use and kept for later Watch calls. Its user data points at this
  // object, so the object must stay in place for as long as the window lives.
  if (!window_) {
    HWND window = NewCloseWatchWindow();
    if (!window) return;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    window_ = window;
  }
  // When WSAAsyncSelect fails, nothing is watched: socket_ stays kNoSocket and Stop has already
  // dropped the old callback.
  if (WSAAsyncSelect(S(socket), static_cast<HWND>(window_), kSocketClosed, FD_CLOSE) != 0) return;
  socket_ = socket;
  onClose_ = std::move(onClose);
}

void CloseWatch::Stop() {
  // WSAAsyncSelect with no events ends the notifications for that socket.
  if (socket_ != kNoSocket) WSAAsyncSelect(S(socket_), static_cast<HWND>(window_), 0, 0);
  socket_ = kNoSocket;
  onClose_ = nullptr;
}

// A close posted before Stop may still arrive; it names a socket no longer
// watched and is dropped.
void CloseWatch::Closed(Handle socket) {
  if (socket != socket_ || !onClose_) return;
  // The callback is copied before it runs, so it may call Stop or Watch, which replace onClose_,
  // without destroying the function that is running.
  std::function<void()> onClose = onClose_;
  onClose();
}

uint64_t NowMs() {
  return GetTickCount64();
}

std::optional<uint32_t> Resolve(const std::string& host) {
  if (!Started() || host.empty()) return std::nullopt;
  ADDRINFOW hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  ADDRINFOW* found = nullptr;
  // base::Widen turns the name into wide text for GetAddrInfoW. Only the first IPv4 address found
  // is used.
  if (GetAddrInfoW(base::Widen(host).c_str(), nullptr, &hints, &found) != 0 || !found) {
    return std::nullopt;
  }
  uint32_t ip = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  FreeAddrInfoW(found);
  return ip;
}

Handle OpenTcp(int* error) {
  if (!Started()) {
    *error = WSANOTINITIALISED;
    return kNoSocket;
  }
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) {
    *error = WSAGetLastError();
    return kNoSocket;
  }
  u_long on = 1;
  // FIONBIO with a nonzero value makes the socket non-blocking; a socket that cannot be switched
  // is closed, not returned.
  if (ioctlsocket(s, FIONBIO, &on) != 0) {
    *error = WSAGetLastError();
    closesocket(s);
    return kNoSocket;
  }
  return static_cast<Handle>(s);
}

void Close(Handle socket) {
  if (socket != kNoSocket) closesocket(S(socket));
}

int StartConnect(Handle socket, Endpoint to) {
  sockaddr_in a = ToSockaddr(to);
  if (connect(S(socket), reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return 0;
  int e = WSAGetLastError();
  // Winsock usually reports a non-blocking connect under way as WSAEWOULDBLOCK, and both codes
  // count as success so far.
  return (e == WSAEWOULDBLOCK || e == WSAEINPROGRESS) ? 0 : e;
}

int ConnectResult(Handle socket) {
  int e = 0;
  int len = sizeof e;
  if (getsockopt(S(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&e), &len) != 0) {
    return WSAGetLastError();
  }
  // SO_ERROR already holds a Winsock number, so unlike on POSIX no mapping is needed.
  return e;
}

int Listen(Handle socket, Endpoint at, int backlog) {
  sockaddr_in a = ToSockaddr(at);
  if (bind(S(socket), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return WSAGetLastError();
  if (listen(S(socket), backlog) != 0) return WSAGetLastError();
  return 0;
}

Handle Accept(Handle listener, Endpoint* peer, int* error) {
  sockaddr_in a{};
  int len = sizeof a;
  SOCKET s = accept(S(listener), reinterpret_cast<sockaddr*>(&a), &len);
  if (s == INVALID_SOCKET) {
    *error = WSAGetLastError();
    return kNoSocket;
  }
  u_long on = 1;
  ioctlsocket(s, FIONBIO, &on);
  *peer = FromSockaddr(a);
  return static_cast<Handle>(s);
}

bool SetReceiveBuffer(Handle socket, int bytes) {
  return setsockopt(S(socket), SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&bytes),
                    sizeof bytes) == 0;
}

bool LocalEndpoint(Handle socket, Endpoint* out) {
  sockaddr_in a{};
  int len = sizeof a;
  if (getsockname(S(socket), reinterpret_cast<sockaddr*>(&a), &len) != 0) return false;
  *out = FromSockaddr(a);
  return true;
}

bool PeerEndpoint(Handle socket, Endpoint* out) {
  sockaddr_in a{};
  int len = sizeof a;
  if (getpeername(S(socket), reinterpret_cast<sockaddr*>(&a), &len) != 0) return false;
  *out = FromSockaddr(a);
  return true;
}

long Recv(Handle socket, char* buffer, size_t size, int* error) {
  int n = recv(S(socket), buffer, static_cast<int>(size), 0);
  if (n == SOCKET_ERROR) *error = WSAGetLastError();
  return n;
}

long Send(Handle socket, const char* data, size_t size, int* error) {
  int n = send(S(socket), data, static_cast<int>(size), 0);
  if (n == SOCKET_ERROR) *error = WSAGetLastError();
  return n;
}

int WaitReadable(const Handle* sockets, bool* ready, int n, int ms, int* error) {
  fd_set reads;
  FD_ZERO(&reads);
  // Winsock ignores the first argument of select. Afterwards, ready[i] is set only for the sockets
  // still left in the set.
  for (int i = 0; i < n; ++i) FD_SET(S(sockets[i]), &reads);
  timeval t = Millis(ms);
  int got = select(0, &reads, nullptr, nullptr, &t);
  if (got == SOCKET_ERROR) {
    *error = WSAGetLastError();
    return -1;
  }
  for (int i = 0; i < n; ++i) ready[i] = FD_ISSET(S(sockets[i]), &reads) != 0;
  return got > 0 ? 1 : 0;
}

int WaitWritable(Handle socket, int ms, int* error) {
  fd_set writes;
  FD_ZERO(&writes);
  FD_SET(S(socket), &writes);
  timeval t = Millis(ms);
  int got = select(0, nullptr, &writes, nullptr, &t);
  if (got == SOCKET_ERROR) {
    *error = WSAGetLastError();
    return -1;
  }
  return got > 0 ? 1 : 0;
}

// Winsock reports a failed connect in the exception set, not the write set.
int WaitConnected(Handle socket, int ms, int* error) {
  fd_set writes, failures;
  FD_ZERO(&writes);
  FD_ZERO(&failures);
  FD_SET(S(socket), &writes);
  FD_SET(S(socket), &failures);
  timeval t = Millis(ms);
  // The socket lands in the write set when the connect succeeds and in the exception set when it
  // fails. Either one ends the wait, and ConnectResult tells which happened.
  int got = select(0, nullptr, &writes, &failures, &t);
  if (got == SOCKET_ERROR) {
    *error = WSAGetLastError();
    return -1;
  }
  return got > 0 ? 1 : 0;
}

bool LocalFile::Open(const std::filesystem::path& path) {
  Close();
  // CREATE_ALWAYS makes the file or empties an existing one; FILE_SHARE_READ lets others read it
  // while it is being written.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  handle_ = h;
  return true;
}

bool LocalFile::Write(const char* data, size_t size) {
  while (size > 0) {
    // Each WriteFile takes at most 0x40000000 bytes so that the count fits a DWORD. Writing
    // nothing is taken as failure, so the loop cannot spin.
    DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(static_cast<HANDLE>(handle_), data, chunk, &written, nullptr) || written == 0) {
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

bool LocalFile::Close() {
  // A null handle means closed, so a second Close, or the destructor's, succeeds without a system
  // call.
  if (!handle_) return true;
  bool ok = CloseHandle(static_cast<HANDLE>(handle_)) != 0;
  handle_ = nullptr;
  return ok;
}

bool LocalFile::IsOpen() const {
  return handle_ != nullptr;
}

}  // namespace ftp::net
