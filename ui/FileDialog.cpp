// Windows only: the open and save dialogs.
#include "ui/FileDialog.h"

#include "base/Big5Wide.h"
#include "ui/Application.h"
#include "ui/Files.h"
#include "ui/Text.h"

namespace ui {

namespace {

// Asked before a save replaces a file, as Windows' own save dialog asks,
// but in the product's words. The name is shown as the system gives it.
bool ConfirmReplace(const std::filesystem::path& file) {
  const std::filesystem::path name = file.filename();
  const std::string question = "已存在。\n要取代它嗎？";
  MessageBoxCall call("「" + base::PathText(name) + "」" + question, "注意", MsgIcon::Warning,
                      MsgButtons::YesNo, L"「" + name.native() + L"」" + Widen(question));
  return App().ShowMessageBox(call) == mrYes;
}

}  // namespace

bool FileDialog::Execute() {
  FileDialogCall call{kind_, title_, filter_, defaultExt_, initialDir_, fileName_};
  for (;;) {
    std::optional<std::filesystem::path> chosen = App().RunFileDialog(call);
    if (!chosen) return false;
    if (kind_ != FileDialogKind::Save || !FileExists(*chosen) || ConfirmReplace(*chosen)) {
      fileName_ = *chosen;
      return true;
    }
    // No: the dialog again, on the same name in its folder, as Windows does.
    call.initialDir = chosen->parent_path();
    call.fileName = chosen->filename();
  }
}

}  // namespace ui
