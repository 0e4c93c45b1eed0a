// Windows only: the application object. Owns the forms created at start,
// runs the message loop, and is the one road to everything that blocks on a
// person (modal runs, message boxes, file dialogs): with a Responder
// installed those are answered by it, otherwise Win32 shows them.
#pragma once

#include <windows.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Responder.h"
#include "ui/Types.h"

namespace ui {

class Form;

class Application {
 public:
  // Registers the window classes and loads the common controls; repeated
  // calls do nothing. Every form calls it, so tests need not.
  void Initialize();

  // Creates a form that lives until the program ends and runs its OnCreate;
  // the first one becomes the main form, whose closing ends the message loop.
  template <class F, class... Args>
  F& CreateForm(Args&&... args) {
    Initialize();
    auto form = std::make_unique<F>(std::forward<Args>(args)...);
    F& ref = *form;
    Adopt(std::unique_ptr<Form>(std::move(form)));
    return ref;
  }
  Form* MainForm() const { return mainForm_; }

  // Shows the main form and runs the message loop until it closes.
  void Run();
  // Handles every message waiting now, then returns.
  void ProcessMessages();
  // Ends the message loop.
  void Terminate();
  // One step of every message loop (Run, ProcessMessages, modal runs): Tab
  // and Shift+Tab move the focus between the tab stops of a form (unless the
  // focused control wants tabs), a form that previews keys sees each key
  // first, and everything else, Enter and Escape included, goes to its
  // window as Win32 delivers it.
  void Dispatch(MSG& msg);
  bool Terminated() const { return terminated_; }

  // The caption of the default error box; the program's name by default.
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }

  // The modal run of a form (Form::ShowModal calls it): the responder plays
  // it, or the real modal loop runs. Returns the form's modal result.
  int RunModal(Form& form);
  int ShowMessageBox(const MessageBoxCall& call);
  // The name finally chosen, or nothing when the dialog was cancelled.
  std::optional<std::filesystem::path> RunFileDialog(const FileDialogCall& call);

  // Returns the responder that was installed before.
  Responder* SetResponder(Responder* responder);
  Responder* GetResponder() const { return responder_; }

  // Where an exception that no handler caught ends up. The default shows
  // the error box with the exception's text and the program goes on; a
  // program may install its own handler (nullptr restores the default).
  using ExceptionHandler = std::function<void(const std::exception&)>;
  void SetExceptionHandler(ExceptionHandler handler) { onException_ = std::move(handler); }
  void HandleException(std::exception_ptr error);
  void ShowException(const std::exception& error);

  // Shared GDI objects, made once for each description.
  HFONT FontHandle(const Font& font);
  HBRUSH BrushHandle(Color color);

  HINSTANCE Instance() const { return instance_; }

 private:
  friend Application& App();
  Application();
  ~Application();
  void Adopt(std::unique_ptr<Form> form);
  bool PreTranslate(MSG& msg);

  bool initialized_ = false;
  bool terminated_ = false;
  HINSTANCE instance_;
  std::string title_;
  Responder* responder_ = nullptr;
  ExceptionHandler onException_;
  Form* mainForm_ = nullptr;
  std::vector<std::unique_ptr<Form>> forms_;
  struct FontEntry {
    Font font;
    HFONT handle;
  };
  std::vector<FontEntry> fonts_;
  std::vector<std::pair<Color, HBRUSH>> brushes_;
};

Application& App();

// An error's message as the screen shows it, in UTF-16, when Big5 cannot
// hold it: a file error names its file by the path as the system gives it
// (the Big5 message has "?" for each character Big5 lacks). Empty for any
// other error, whose message shows as it stands.
std::wstring ErrorScreenText(const std::exception& error);

// Runs an event handler the way a Win32 message would: an exception it
// raises goes to the application's uncaught-error handler, never further.
template <class Handler, class... Args>
void CallHandler(const Handler& handler, Args&&... args) {
  if (!handler) return;
  try {
    handler(std::forward<Args>(args)...);
  } catch (...) {
    App().HandleException(std::current_exception());
  }
}

// Window class names of the toolkit's own windows.
inline constexpr wchar_t kFormClass[] = L"ZubUiForm";
inline constexpr wchar_t kContainerClass[] = L"ZubUiContainer";

}  // namespace ui
