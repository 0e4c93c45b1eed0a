// Texts of the Winsock error numbers, shared by both socket layers so that a
// socket error reads the same on every platform.
#include <string>

#include "ftp/FtpSocket.h"

namespace ftp::net {

// The entry is found by a linear search of the table, so 10061 gives "Connection refused". A
// number with no entry, such as an errno the POSIX layer passes on unchanged, gives "Socket error
// " followed by the number.
std::string ErrorText(int error) {
  struct Entry {
    int error;
    const char* text;
  };
  // Being static, the table is built once. Besides the numbers both layers produce, it holds ones
  // only the Windows layer reports, such as WSANOTINITIALISED from OpenTcp.
  static const Entry kTexts[] = {
      {10004, "Interrupted function call"},
      {10009, "Bad file descriptor"},
      {10013, "Permission denied"},
      {10014, "Bad address"},
      {10022, "Invalid argument"},
      {10024, "Too many open files"},
      {10035, "Resource temporarily unavailable"},
      {10036, "Operation now in progress"},
      {10037, "Operation already in progress"},
      {10038, "Socket operation on nonsocket"},
      {10047, "Address family not supported by protocol family"},
      {10048, "Address already in use"},
      {10049, "Cannot assign requested address"},
      {10050, "Network is down"},
      {10051, "Network is unreachable"},
      {10052, "Network dropped connection on reset"},
      {10053, "Software caused connection abort"},
      {10054, "Connection reset by peer"},
      {10055, "No buffer space available"},
      {10056, "Socket is already connected"},
      {10057, "Socket is not connected"},
      {10058, "Cannot send after socket shutdown"},
      {10060, "Connection timed out"},
      {10061, "Connection refused"},
      {10064, "Host is down"},
      {10065, "No route to host"},
      {10093, "Successful WSAStartup not yet performed"},
      {11001, "Host not found"},
      {11002, "Nonauthoritative host not found"},
      {11004, "Valid name, no data record of requested type"},
  };
  for (const Entry& entry : kTexts) {
    if (entry.error == error) return entry.text;
  }
  return "Socket error " + std::to_string(error);
}

}  // namespace ftp::net
