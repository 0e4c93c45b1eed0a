// Windows only: the advanced editor's command palette: its five grids.
#include "editor/EditZub.h"

namespace editor {

void TFrmEditZub::FillCommandGrids() {}

}  // namespace editor
