// The advanced editor's whole-script check, on lines: every line of the view
// and of the trigger memo through the line checker, then every jump and every
// trigger target looked up among the view's line labels. The first error
// found is the one reported; nothing after it is looked at. Labels compare as
// their low 16 bits.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace editor {

struct ScriptCheckError {
  // Where the error is shown: on a line of the view (highlighted there) or
  // as a trigger error (on the trigger page's label).
  bool InTriggers = false;
  int ViewLine = 0;  // 0-based view line, when !InTriggers
  std::string Message;
};

// Nothing when the script passes.
std::optional<ScriptCheckError> CheckScriptLines(const std::vector<std::string>& view,
                                                 const std::vector<std::string>& triggers);

}  // namespace editor
