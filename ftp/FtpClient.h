// The updater's FTP client: log-in, and retrieval of files over active data
// connections (PORT, then RETR). Before the first retrieval of a connection it
// asks for the image type (TYPE I): every session starts in the ASCII
// representation, in which many servers send each LF as CR LF, and a product
// file must arrive byte for byte. It speaks no other command: no QUIT.
//
// Every operation blocks its caller but keeps the caller's message loop
// running: while it waits it calls Pump (the program sets it to its
// ProcessMessages), so clicks, a close of the window and the notifications
// are handled meanwhile, and Abort from inside the pump ends a retrieval.
// Notifications fire on the caller's thread, inside the operation that
// causes them.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "ftp/FtpReply.h"
#include "ftp/FtpSocket.h"

namespace ftp {

// The kind of transaction a notification is about. Retrievals report 9.
using TCmdType = int32_t;
inline constexpr TCmdType kRetrieveTransType = 9;

// An error of the client. `SocketError` is the Winsock number when a socket
// operation failed, else 0.
class Error : public base::Error {
 public:
  explicit Error(const std::string& message, int socketError = 0)
      : base::Error(message), socketError_(socketError) {}
  int SocketError() const { return socketError_; }

 private:
  int socketError_;
};

// The texts of the client's own errors.
inline constexpr const char* kNotConnected = "Not Connected";
inline constexpr const char* kAborted = "Socket send aborted";
inline constexpr const char* kConnectionFailed = "Connection Failed";
inline constexpr const char* kTimedOut = "Connection Timed out";
inline constexpr const char* kHostNotFound = "Host not found";
inline constexpr const char* kClosedByServer = "Connection closed by server";
inline constexpr const char* kBusy = "Operation in progress";
inline constexpr const char* kBadArgument = "Line break in command argument";
inline constexpr const char* kTooLarge = "More data than the size limit";
// Followed by ": " and the first of the replies the server piled up.
inline constexpr const char* kTooManyReplies = "Too many replies from server";

class FtpClient {
 public:
  FtpClient() = default;
  FtpClient(const FtpClient&) = delete;
  FtpClient& operator=(const FtpClient&) = delete;
  // Closes the connections without notifications and without logging out.
  ~FtpClient();

  // Settings. The password is sent in PASS and nowhere else: no notification,
  // error text or anything else the client produces carries it.
  std::string Host;
  int Port = 21;
  std::string UserID;
  std::string Password;
  // ms: bounds the connect, each command's whole wait for its final reply
  // (however many preliminary replies come), the wait for the data
  // connection and each pause in the data.
  int TimeOut = 500000;
  // Only active data connections are spoken; the setting stays off.
  bool Passive = false;

  // Called between the short waits of every operation.
  std::function<void()> Pump;

  // The most bytes a retrieval may bring; negative for no limit. A server
  // that sends more fills no drive: the retrieval reads one byte past the
  // limit and no further, writes none of the block that brought it, and
  // fails (with kTooLarge unless OnData raises an error of its own first).
  int64_t SizeLimit = -1;
  // Each block of data of a retrieval, in order, before it is written into
  // the local file: the caller can measure what arrives as it arrives. An
  // error it raises fails the retrieval, and that block is not written.
  std::function<void(const char* data, size_t size)> OnData;

  // Notifications. A handler is bound with whatever it needs; none is passed
  // the client. An OnConnectionRequired handler that connects and sets
  // handled lets the retrieval go on; otherwise it fails with "Not Connected".
  std::function<void()> OnConnect;
  std::function<void()> OnConnectionFailed;
  std::function<void()> OnDisconnect;
  std::function<void(bool& handled)> OnConnectionRequired;
  std::function<void()> OnPacketRecvd;
  std::function<void(TCmdType transType)> OnSuccess;
  std::function<void(bool& handled, TCmdType transType)> OnFailure;
  std::function<void(uint16_t errNo, const std::string& errMsg)> OnError;
  std::function<void(TCmdType transType)> OnUnSupportedFunction;

  // Connects and logs in; nothing when already connected. A connection that
  // cannot be made or a greeting or log-in the server refuses fires
  // OnConnectionFailed and raises ftp::Error (after a refusal the control
  // connection is closed, which fires OnDisconnect). A host name that cannot
  // be resolved raises ftp::Error without any notification.
  void Connect();

  // Retrieves `remote` into `local` (created, or emptied when it exists,
  // once the server has accepted the RETR). Fires OnPacketRecvd after each
  // block and OnSuccess at the end. Any failure, an error raised by the
  // OnSuccess handler included, fires OnFailure once and is raised on unless
  // the handler set Handled; OnFailure fires while that error is being
  // handled, so std::current_exception() in the handler gives it. A retrieval
  // that fails after the local file was opened deletes it before OnFailure
  // fires (a refusal of TYPE or RETR leaves `local` untouched); the end of
  // the data connection ends the file, so a transfer the server cuts off
  // cleanly counts as done with what arrived.
  void Retrieve(const std::string& remote, const std::filesystem::path& local);

  // Makes the connect or retrieval in progress fail with "Socket send
  // aborted" (an aborted connect fires no OnConnectionFailed); nothing when
  // none runs.
  void Abort();

  // True from a successful connect until the control connection closes. A
  // close by the server while no operation runs fires OnDisconnect from the
  // message loop on Windows, and is noticed here on every platform; so is a
  // server that floods the idle connection with replies, which is closed.
  bool Connected();

  // The size the server announced for the retrieval in progress (0 when
  // none), and after a successful retrieval the number of bytes received.
  int64_t ByteTotal() const { return byteTotal_; }
  // The bytes received so far by the retrieval in progress.
  int64_t ReceivedCount() const { return received_; }

 private:
  class Busy;
  class Retrieving;
  class Socket;

  void OpenControl(uint32_t ip);
  void LogIn();
  void Transfer(const std::string& remote, const std::filesystem::path& local);
  // Inside a catch block: fires OnFailure unless an inner retrieval already
  // reported this error; true when the error is to be raised on.
  bool ReportFailure();

  void SendCommand(std::string line);
  Reply ReadReply(uint64_t deadline);
  Reply ReadFinalReply();
  void SkipOutstandingReplies();
  size_t RecvControl();
  // Raises kTooManyReplies when the replies held have outgrown what any
  // server owes.
  void CheckHeldReplies() const;
  net::Handle AcceptDataConnection(net::Handle listener);
  void ReceiveInto(net::Handle data, net::LocalFile& file, const std::filesystem::path& local);

  // Waits up to one short slice for one of the sockets and keeps the message
  // loop going; true when one is ready. Raises the abort of a retrieval.
  bool WaitSlice(const net::Handle* sockets, bool* ready, int n);
  void PumpMessages(bool always);
  void CheckAbort();
  uint64_t Deadline() const;
  void CheckDeadline(uint64_t deadline);
  [[noreturn]] void SocketFailure(int error);
  void CloseControl(bool notify);

  net::Handle control_ = net::kNoSocket;
  // Between operations, a close by the server reaches the message loop.
  net::CloseWatch closeWatch_;
  ReplyReader replies_;
  // Final replies the server still owes for commands sent earlier; a failed
  // or aborted retrieval leaves some, and they are read before the next one.
  int outstanding_ = 0;
  bool connected_ = false;
  // The server has agreed to TYPE I on this control connection.
  bool imageType_ = false;
  // The control connection broke during the operation in progress.
  bool controlLost_ = false;
  bool busy_ = false;
  bool retrieving_ = false;
  bool abortRequested_ = false;
  uint64_t lastPump_ = 0;
  // What the data connection is read into, kept from one retrieval to the
  // next: under Wine a fresh megabyte costs milliseconds to map and clear,
  // more than a small file's whole transfer.
  std::vector<char> block_;
  int64_t byteTotal_ = 0;
  int64_t received_ = 0;
  // The failure the innermost retrieval has already reported: when it passes
  // through the OnSuccess handler of an outer retrieval, it is not reported
  // a second time.
  std::exception_ptr reported_;
};

}  // namespace ftp
