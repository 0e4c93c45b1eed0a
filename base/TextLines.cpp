/*
 * Cuts bytes into lines by the rules in TextLines.h, one byte at a time, with the splitter's state
 * (the current line, a CR that waits for its next byte, whether a Ctrl+Z was seen) carried across
 * Feed calls, so a text can arrive in pieces of any size. Finish must follow the last Feed, or an
 * unfinished last line is never passed on. ReadTextLines feeds a file to a splitter in 64 KiB
 * pieces and stops at end of file or at a Ctrl+Z. SplitTextLines and ReadTextFileLines gather the
 * lines into a vector.
 */
#include "base/TextLines.h"

#include <cstdio>
#include <memory>
#include <system_error>

#include "base/Errors.h"

namespace base {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kEndOfText = '\x1A';

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

FileHandle OpenForReading(const std::filesystem::path& path) {
#ifdef _WIN32
  // The wide call keeps a Chinese folder name intact whatever the ANSI code page.
  return FileHandle(_wfopen(path.c_str(), L"rb"));
#else
  return FileHandle(std::fopen(path.c_str(), "rb"));
#endif
}

}  // namespace

// Clearing lineStarted_ here means that a line end as the last byte leaves nothing for Finish to
// pass on.
void TextLineSplitter::EndLine() {
  sink_(line_);
  line_.clear();
  lineStarted_ = false;
}

void TextLineSplitter::Feed(std::string_view bytes) {
  for (char byte : bytes) {
    if (ended_) return;
    // pendingCr_ survives between Feed calls, so a CR at the end of one piece and an LF at the
    // start of the next still make one CR/LF.
    if (pendingCr_) {
      pendingCr_ = false;
      if (byte == kLf) {
        EndLine();
        continue;
      }
      // The CR had no LF after it: it is dropped, and this byte counts as usual.
    }
    switch (byte) {
      case kLf:
        EndLine();
        break;
      case kCr:
        pendingCr_ = true;
        // A lone CR still marks the line as started: for "x\n\r" the lines are "x" and then "",
        // because Finish ends the started line.
        lineStarted_ = true;
        break;
      case kEndOfText:
        // Finish runs before ended_ is set, since Finish does nothing once ended_ is true.
        Finish();
        ended_ = true;
        break;
      default:
        line_.push_back(byte);
        lineStarted_ = true;
    }
  }
}

void TextLineSplitter::Finish() {
  if (ended_) return;
  // A CR that waits at the end of the text has no LF left to come, so it is dropped.
  pendingCr_ = false;
  if (lineStarted_) EndLine();
}

std::vector<std::string> SplitTextLines(std::string_view bytes) {
  std::vector<std::string> lines;
  TextLineSplitter splitter([&lines](std::string_view line) { lines.emplace_back(line); });
  splitter.Feed(bytes);
  splitter.Finish();
  return lines;
}

bool FileExists(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::file_status status = std::filesystem::status(path, error);
  // The error_code overload reports a missing or unreachable path as false instead of raising.
  return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

void ReadTextLines(const std::filesystem::path& path, const TextLineSplitter::LineSink& onLine) {
  FileHandle file = OpenForReading(path);
  if (!file) throw FileError(kCannotOpenFile, path);
  TextLineSplitter splitter(onLine);
  std::vector<char> buffer(64 * 1024);
  while (!splitter.Ended()) {
    size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
    splitter.Feed(std::string_view(buffer.data(), got));
    // A short read means end of file or a failed read, and ferror tells them apart; lines fed so
    // far have already reached the sink.
    if (got < buffer.size()) {
      if (std::ferror(file.get())) throw FileError(kCannotReadFile, path);
      break;
    }
  }
  splitter.Finish();
}

std::vector<std::string> ReadTextFileLines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  ReadTextLines(path, [&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

}  // namespace base
