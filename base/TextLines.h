// Text files read line by line the way the run-time library's text-file
// reader does it: a line ends at CR/LF or at a lone LF, a CR that no LF
// follows is dropped from the line, a Ctrl+Z byte (0x1A) ends the text, and a
// line may be of any length. The bytes of a line are passed on untouched
// (Big5 stays Big5).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace base {

// Splits bytes that arrive in pieces into lines. A line end at the very end
// of the text opens no further line; bytes after the last line end make a
// last line even without one.
class TextLineSplitter {
 public:
  using LineSink = std::function<void(std::string_view line)>;

  explicit TextLineSplitter(LineSink sink) : sink_(std::move(sink)) {}

  // Passes on every line that these bytes complete. Once a Ctrl+Z has been
  // seen, the line before it is passed on and all later bytes are ignored.
  void Feed(std::string_view bytes);
  // The text has ended: passes on the unfinished last line, if any.
  void Finish();
  // A Ctrl+Z has ended the text.
  bool Ended() const { return ended_; }

 private:
  void EndLine();

  LineSink sink_;
  std::string line_;
  bool lineStarted_ = false;  // a byte of the current line was seen (a dropped CR counts)
  bool pendingCr_ = false;    // the last byte was a CR whose fate the next byte decides
  bool ended_ = false;
};

// All lines of a text held in memory.
std::vector<std::string> SplitTextLines(std::string_view bytes);

// True when a file (not a folder) is at `path`.
bool FileExists(const std::filesystem::path& path);

// Reads the file at `path` and passes each line on as soon as it is read.
// Raises FileError with "Cannot open file %s" when the file cannot be opened
// (missing, a folder, locked) and with "Cannot read file %s" when a read
// fails; lines passed on before the failure stay passed on.
void ReadTextLines(const std::filesystem::path& path, const TextLineSplitter::LineSink& onLine);

// All lines of the file at `path`; raises as ReadTextLines does.
std::vector<std::string> ReadTextFileLines(const std::filesystem::path& path);

}  // namespace base
