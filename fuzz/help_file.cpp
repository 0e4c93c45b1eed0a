// The help-file reader on any file and key: no crash, and every line passed
// on is a non-empty line of the file (less the CRs the text reader drops).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/Palette.h"
#include "fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string key = input.ConsumeRandomLengthString(16);
  const std::string file = input.ConsumeRemainingBytesAsString();
  // The text reader drops a CR that no LF follows.
  std::string text;
  for (size_t i = 0; i < file.size(); ++i) {
    if (file[i] != '\r' || (i + 1 < file.size() && file[i + 1] == '\n')) text += file[i];
  }
  size_t passed = 0;
  editor::ReadHelpSection(fuzz::ScratchFile(file), key, [&](std::string_view line) {
    fuzz::Check(!line.empty(), "an empty line passed on");
    fuzz::Check(line.find_first_of("\r\n") == std::string_view::npos, "a line break in a line");
    fuzz::Check(text.find(line) != std::string::npos, "a line that is not in the file", line);
    ++passed;
  });
  fuzz::Check(passed == 0 || text.find(key) != std::string::npos, "lines of a missing key");
  return 0;
}
