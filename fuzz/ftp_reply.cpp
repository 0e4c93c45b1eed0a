// The FTP reply reader on any byte stream fed in random pieces: the same
// replies as when fed whole, every one within the reader's bounds, and the
// judges of a reply safe on all of them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ftp/FtpReply.h"
#include "fuzz/FuzzFile.h"

namespace {

// Takes out every reply the reader holds; before each Next, Peek must show the same lines, copied
// first so the check does not rely on the peeked reply after Next, and once Next fails Peek must
// find nothing.
std::vector<ftp::Reply> Drain(ftp::ReplyReader& reader) {
  std::vector<ftp::Reply> replies;
  ftp::Reply reply;
  while (true) {
    const ftp::Reply* next = reader.Peek();
    const std::vector<std::string> peeked = next ? next->lines : std::vector<std::string>{};
    if (!reader.Next(reply)) break;
    fuzz::Check(next != nullptr && peeked == reply.lines, "Peek and Next differ");
    replies.push_back(reply);
  }
  fuzz::Check(reader.Peek() == nullptr, "Peek finds what Next does not");
  return replies;
}

bool Same(const ftp::Reply& a, const ftp::Reply& b) {
  return a.code == b.code && a.lines == b.lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<size_t> pieces;
  // Up to 16 piece lengths of 1 to 64 bytes, used in turn; with none the stream goes in a byte at
  // a time.
  for (int i = input.ConsumeIntegralInRange(0, 16); i > 0; --i) {
    pieces.push_back(input.ConsumeIntegralInRange<size_t>(1, 64));
  }
  const std::string stream = input.ConsumeRemainingBytesAsString();

  ftp::ReplyReader whole;
  whole.Feed(stream);
  std::vector<ftp::Reply> expected = Drain(whole);

  // The same stream in pieces, taking replies out between them.
  ftp::ReplyReader split;
  std::vector<ftp::Reply> got;
  size_t at = 0;
  for (size_t i = 0; at < stream.size(); ++i) {
    // With pieces {3, 5} a 10-byte stream goes in as 3, 5 and 2 bytes: substr clips the last piece
    // and the min keeps `at` at the stream's size, ending the loop.
    size_t length = pieces.empty() ? 1 : pieces[i % pieces.size()];
    split.Feed(std::string_view(stream).substr(at, length));
    at += std::min(length, stream.size() - at);
    for (ftp::Reply& reply : Drain(split)) got.push_back(std::move(reply));
  }
  // Replies are drained after every piece, so a reply split across pieces must still come out once
  // and whole.
  fuzz::Check(got.size() == expected.size(), "a split changed the number of replies");
  for (size_t i = 0; i < got.size(); ++i) {
    fuzz::Check(Same(got[i], expected[i]), "a split changed a reply");
  }

  for (const ftp::Reply& reply : expected) {
    fuzz::Check(!reply.lines.empty(), "a reply without lines");
    fuzz::Check(reply.code >= 0 && reply.code <= 999, "a code of more than three digits");
    fuzz::Check(ftp::LineCode(reply.Text()) == reply.code, "the code is not the last line's");
    fuzz::Check(reply.lines.size() <= ftp::ReplyReader::kMaxLines + 1, "too many lines kept");
    for (const std::string& line : reply.lines) {
      fuzz::Check(line.size() <= ftp::ReplyReader::kMaxLine, "a line over the limit kept");
      fuzz::Check(line.find('\n') == std::string::npos, "a line break inside a line");
    }
    fuzz::Check(ftp::AnnouncedSize(reply) >= 0, "a negative size");
    // Its answer is not checked; the call only has to run without fault on every reply.
    ftp::RefusesAsUnsupported(reply);
  }
  return 0;
}
