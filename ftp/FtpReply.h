// The server side of the control connection: replies are cut out of a byte
// stream that may split or join them anywhere, and judged by their codes.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace ftp {

// One complete reply: a single line "ddd text", or a multi-line block that
// starts with "ddd-" and ends with the first line "ddd text" (any code, as
// servers are not consistent about repeating it). The code is the one of the
// last line. Lines are kept without their line end.
struct Reply {
  int code = 0;
  std::vector<std::string> lines;

  bool MultiLine() const { return lines.size() > 1; }
  bool Preliminary() const { return code >= 100 && code < 200; }
  // The last line: what an error message carries.
  const std::string& Text() const { return lines.back(); }
};

// The code a line starts with when it is a reply line (three digits followed
// by a blank, a hyphen or nothing), else -1.
int LineCode(std::string_view line);

// The file size a reply announces: the decimal number just before the word
// "bytes" in any letter case, blanks allowed between, e.g. "(12640 bytes)".
// 0 when no line announces one or the number does not fit.
int64_t AnnouncedSize(const Reply& reply);

// True when a line of a multi-line reply carries a code from 500 to 502,
// the server's way of saying it does not support what was asked.
bool RefusesAsUnsupported(const Reply& reply);

// Collects bytes of the control connection and hands out complete replies.
// Lines end with LF, a CR before it is dropped. Lines that are no reply line
// outside a multi-line block (stray text) are skipped. A line longer than
// kMaxLine keeps only its first kMaxLine bytes, and a block keeps at most
// kMaxLines lines, so a server cannot make the client hold unbounded memory.
class ReplyReader {
 public:
  static constexpr size_t kMaxLine = 8192;
  static constexpr size_t kMaxLines = 1000;

  void Feed(std::string_view bytes);
  // Moves the next complete reply into `out`; false when none is complete yet.
  bool Next(Reply& out);
  // The next complete reply without taking it; null when none is complete.
  const Reply* Peek() const { return ready_.empty() ? nullptr : &ready_.front(); }
  // The complete replies not yet taken, and the bytes of their lines.
  size_t Held() const { return ready_.size(); }
  size_t HeldBytes() const { return heldBytes_; }
  void Clear();

 private:
  void TakeLine(std::string line);

  std::string line_;                // the line being received
  bool lineCut_ = false;            // the line being received has outgrown kMaxLine
  std::vector<std::string> block_;  // lines of an unfinished multi-line reply
  std::deque<Reply> ready_;
  size_t heldBytes_ = 0;
};

}  // namespace ftp
