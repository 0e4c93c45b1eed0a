/*
 * Turns the control connection's byte stream into FTP replies and judges them. Feed cuts the bytes
 * at each LF and carries an unfinished line over to the next call. TakeLine gathers lines into a
 * block until a line whose code is followed by a blank or by nothing, then queues the block as a
 * Reply. Next hands replies out first in, first out. heldBytes_ is raised in TakeLine and lowered
 * in Next by the same LineBytes sum, so it equals the line bytes of the queued replies.
 */
#include "ftp/FtpReply.h"

#include <algorithm>
#include <utility>

namespace ftp {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when the five bytes at `at` spell "bytes" in any letter case. `at` is below line.size() at
// every call, so the subtraction cannot wrap.
bool MatchesBytesWord(std::string_view line, size_t at) {
  static constexpr std::string_view kWord = "bytes";
  if (line.size() - at < kWord.size()) return false;
  for (size_t i = 0; i < kWord.size(); ++i) {
    if (Lower(line[at + i]) != kWord[i]) return false;
  }
  return true;
}

// The number that ends just before `end`, after skipping blanks, and starts
// at or after `first`; 0 when none.
int64_t NumberBefore(std::string_view line, size_t first, size_t end) {
  while (end > first && line[end - 1] == ' ') --end;
  size_t begin = end;
  while (begin > first && IsDigit(line[begin - 1])) --begin;
  if (begin == end) return 0;
  // Leading zeros do not count against the width of a 64-bit number.
  while (begin < end - 1 && line[begin] == '0') ++begin;
  // After the leading zeros at most 18 digits are read, so the value stays below 10^18 and fits
  // int64_t. "0012640" reads as 12640, and a 19-digit number reads as 0.
  if (end - begin > 18) return 0;
  int64_t value = 0;
  for (size_t i = begin; i < end; ++i) value = value * 10 + (line[i] - '0');
  return value;
}

size_t LineBytes(const Reply& reply) {
  size_t bytes = 0;
  for (const std::string& line : reply.lines) bytes += line.size();
  return bytes;
}

}  // namespace

int LineCode(std::string_view line) {
  if (line.size() < 3 || !IsDigit(line[0]) || !IsDigit(line[1]) || !IsDigit(line[2])) return -1;
  if (line.size() > 3 && line[3] != ' ' && line[3] != '-') return -1;
  return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

int64_t AnnouncedSize(const Reply& reply) {
  for (const std::string& line : reply.lines) {
    // The reply code is no size, even in "150 bytes follow".
    size_t text = LineCode(line) >= 0 ? std::min<size_t>(4, line.size()) : 0;
    for (size_t at = text; at < line.size(); ++at) {
      if (!MatchesBytesWord(line, at)) continue;
      int64_t size = NumberBefore(line, text, at);
      if (size > 0) return size;
    }
  }
  return 0;
}

bool RefusesAsUnsupported(const Reply& reply) {
  // A single-line reply such as "502 Not implemented" gives false; only the lines of a block are
  // looked at.
  if (!reply.MultiLine()) return false;
  for (const std::string& line : reply.lines) {
    int code = LineCode(line);
    if (code >= 500 && code <= 502) return true;
  }
  return false;
}

void ReplyReader::Feed(std::string_view bytes) {
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    std::string_view piece =
        bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!lineCut_) {
      // Once a line has been cut, the rest of it up to its LF is dropped. The CR check further
      // down sees only the kept bytes.
      size_t room = kMaxLine - line_.size();
      if (piece.size() > room) {
        line_.append(piece.substr(0, room));
        lineCut_ = true;
      } else {
        line_.append(piece);
      }
    }
    if (end == std::string_view::npos) break;
    std::string line = std::move(line_);
    line_.clear();
    lineCut_ = false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    TakeLine(std::move(line));
    start = end + 1;
  }
}

void ReplyReader::TakeLine(std::string line) {
  int code = LineCode(line);
  bool last = code >= 0 && (line.size() == 3 || line[3] == ' ');
  if (block_.empty() && code < 0) return;  // stray text between replies
  // Past kMaxLines only the closing line is still added, so a block holds at most kMaxLines + 1
  // lines.
  if (block_.size() < kMaxLines || last) block_.push_back(std::move(line));
  if (!last) return;
  Reply reply;
  reply.code = code;
  reply.lines = std::move(block_);
  block_.clear();
  heldBytes_ += LineBytes(reply);
  ready_.push_back(std::move(reply));
}

bool ReplyReader::Next(Reply& out) {
  if (ready_.empty()) return false;
  out = std::move(ready_.front());
  ready_.pop_front();
  heldBytes_ -= LineBytes(out);
  return true;
}

void ReplyReader::Clear() {
  line_.clear();
  lineCut_ = false;
  block_.clear();
  ready_.clear();
  heldBytes_ = 0;
}

}  // namespace ftp
