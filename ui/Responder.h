// Windows only: what blocks on a person, described for whoever answers it.
// Application hands these to the installed Responder (tests) or to Win32.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "ui/Types.h"

namespace ui {

class Form;

struct MessageBoxCall {
  MessageBoxCall() = default;
  MessageBoxCall(std::string text, std::string caption, MsgIcon icon = MsgIcon::None,
                 MsgButtons buttons = MsgButtons::Ok, std::wstring screenText = {})
      : text(std::move(text)),
        caption(std::move(caption)),
        icon(icon),
        buttons(buttons),
        screenText(std::move(screenText)) {}

  std::string text;
  std::string caption;
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
  // What the box shows, when it is more than `text` can hold: a message that
  // names a file carries the path in UTF-16 as the system gives it, while
  // `text` has the same message in Big5, with "?" for each character Big5
  // lacks. Empty: the box shows `text`.
  std::wstring screenText;
};

enum class FileDialogKind { Open, Save };

struct FileDialogCall {
  FileDialogKind kind = FileDialogKind::Open;
  std::string title;
  std::string filter;      // "description|pattern|description|pattern"
  std::string defaultExt;  // without the dot
  std::filesystem::path initialDir;
  std::filesystem::path fileName;  // the name proposed in the dialog
};

// Answers in place of the person in front of the screen. Installed on the
// Application, it is asked before anything is shown.
class Responder {
 public:
  virtual ~Responder() = default;
  // The button pressed (mrOk, mrCancel, mrYes ...).
  virtual int AnswerMessageBox(const MessageBoxCall& call) = 0;
  // What the person typed or picked in the dialog, or nothing for Cancel.
  // Like the real dialog, a relative name lands in the dialog's folder and
  // a name without an extension gets the default one.
  virtual std::optional<std::filesystem::path> AnswerFileDialog(const FileDialogCall& call) = 0;
  // Plays the person inside a modal run of the form, which is marked modal
  // and has had its OnShow: calls its handlers, clicks, closes. The run's
  // result is the form's modal result when this returns (mrCancel if none
  // was set, as when the person left without closing it).
  virtual void AnswerModal(Form& form) = 0;
};

}  // namespace ui
