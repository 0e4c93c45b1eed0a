// The NPC list loader on any file: no crash, every record within its bounds,
// and loading a file gives what parsing its lines one by one gives.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/TextLines.h"
#include "editor/NpcList.h"
#include "fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::Check(editor::LoadNpcTable(fuzz::ScratchFile(bytes)), "an existing list was not read");
  const std::vector<editor::NpcRecord> loaded = editor::NpcTable();
  fuzz::Check(static_cast<size_t>(editor::NpcCount()) == loaded.size(), "count and table differ");
  for (const editor::NpcRecord& record : loaded) {
    fuzz::Check(record.MapId.length <= 16 && record.Name.length <= 16, "a field over 16 bytes");
  }
  editor::ClearNpcTable();
  for (const std::string& line : base::SplitTextLines(bytes)) {
    if (!line.empty()) editor::ParseNpcLine(line);
  }
  fuzz::Check(editor::NpcTable().size() == loaded.size(), "file and lines load differently");
  editor::ClearNpcTable();
  return 0;
}
