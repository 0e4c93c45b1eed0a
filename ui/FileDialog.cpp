// Windows only: the open and save dialogs.
#include "ui/FileDialog.h"

#include "ui/Application.h"

namespace ui {

bool FileDialog::Execute() {
  FileDialogCall call{kind_, title_, filter_, defaultExt_, initialDir_, fileName_};
  std::optional<std::filesystem::path> chosen = App().RunFileDialog(call);
  if (!chosen) return false;
  fileName_ = *chosen;
  return true;
}

}  // namespace ui
