// Windows only: the application object.
#include "ui/Application.h"

#include <commctrl.h>
#include <commdlg.h>

#include "base/Errors.h"
#include "ui/Form.h"
#include "ui/Text.h"

namespace ui {

namespace {

UINT IconFlags(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Error:
      return MB_ICONERROR;
    case MsgIcon::Warning:
      return MB_ICONEXCLAMATION;
    case MsgIcon::Information:
      return MB_ICONINFORMATION;
    case MsgIcon::Question:
      return MB_ICONQUESTION;
    default:
      return 0;
  }
}

UINT ButtonFlags(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::OkCancel:
      return MB_OKCANCEL;
    case MsgButtons::YesNo:
      return MB_YESNO;
    case MsgButtons::YesNoCancel:
      return MB_YESNOCANCEL;
    default:
      return MB_OK;
  }
}

// "Text|*.ext|..." as the common dialogs want it: NUL separated, two NULs at the end.
std::wstring DialogFilter(const std::string& filter) {
  std::wstring wide = Widen(filter);
  for (wchar_t& c : wide) {
    if (c == L'|') c = L'\0';
  }
  wide.push_back(L'\0');
  wide.push_back(L'\0');
  return wide;
}

// What the common dialog does with a typed name: it is taken in the
// dialog's folder when relative, and gets the default extension when its
// last element has none. Worked out in UTF-16, where a Big5 trail byte 0x5C
// cannot pass for a backslash.
std::filesystem::path CompleteTypedName(const FileDialogCall& call,
                                        const std::filesystem::path& typed) {
  auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  std::wstring name = typed.native();
  bool absolute = (name.size() >= 2 && name[1] == L':') || (!name.empty() && separator(name[0]));
  if (!absolute && !call.initialDir.empty()) {
    std::wstring dir = call.initialDir.native();
    if (!separator(dir.back())) dir += L'\\';
    name = dir + name;
  }
  size_t last = name.find_last_of(L"\\/:");
  size_t start = last == std::wstring::npos ? 0 : last + 1;
  if (!call.defaultExt.empty() && name.find(L'.', start) == std::wstring::npos) {
    name += L"." + Widen(call.defaultExt);
  }
  return name;
}

std::optional<std::filesystem::path> RunCommonDialog(const FileDialogCall& call) {
  std::wstring filter = DialogFilter(call.filter);
  std::wstring title = Widen(call.title);
  const std::wstring& initialDir = call.initialDir.native();
  std::wstring defaultExt = Widen(call.defaultExt);
  std::vector<wchar_t> file(32768, L'\0');
  const std::wstring& proposed = call.fileName.native();
  std::copy_n(proposed.begin(), std::min(proposed.size(), file.size() - 1), file.begin());

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = GetActiveWindow();
  ofn.lpstrFilter = call.filter.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
  // No must-exist check: the forms ask for none. The question before a save
  // replaces a file is FileDialog's own, in the product's words.
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  BOOL ok = call.kind == FileDialogKind::Save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  if (!ok) return std::nullopt;
  // The chosen file as the system names it: through Big5 every character
  // Big5 lacks would turn into "?".
  return std::filesystem::path(file.data());
}

std::string ProgramTitle() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name = path;
  size_t slash = name.find_last_of(L"\\/");
  if (slash != std::wstring::npos) name.erase(0, slash + 1);
  size_t dot = name.rfind(L'.');
  if (dot != std::wstring::npos) name.resize(dot);
  return Narrow(name);
}

}  // namespace

Application& App() {
  static Application app;
  return app;
}

Application::Application() : instance_(GetModuleHandleW(nullptr)), title_(ProgramTitle()) {}

Application::~Application() {
  // The process is ending: the windows go with it, the GDI objects too.
}

void Application::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
  Control::RegisterWindowClasses(instance_);
}

void Application::Adopt(std::unique_ptr<Form> form) {
  if (!mainForm_) mainForm_ = form.get();
  Form& adopted = *form;
  forms_.push_back(std::move(form));
  // After adoption, so forms made by the main form's creation handler are
  // owned by it.
  adopted.FireCreate();
}

void Application::Run() {
  if (mainForm_) mainForm_->Show();
  MSG msg;
  while (!terminated_) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    Dispatch(msg);
  }
  terminated_ = true;
  // Forms are freed newest first, each told before it goes.
  while (!forms_.empty()) {
    forms_.back()->FireDestroy();
    forms_.pop_back();
  }
  mainForm_ = nullptr;
}

void Application::ProcessMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      terminated_ = true;
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    Dispatch(msg);
  }
}

void Application::Dispatch(MSG& msg) {
  if (PreTranslate(msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

// True when the message has been dealt with here. IsDialogMessage is not
// used: it would take Enter and Escape from the controls, and it puts
// multi-line edits into a dialog mode in which Escape closes their parent.
bool Application::PreTranslate(MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  HWND root = GetAncestor(msg.hwnd, GA_ROOT);
  auto* form = dynamic_cast<Form*>(Control::FromHandle(root));
  if (!form) return false;
  if (form->KeyPreview() && msg.hwnd != root) {
    WORD key = static_cast<WORD>(msg.wParam);
    form->KeyDown(key, Control::KeyShiftState());
    if (key == 0) return true;
    msg.wParam = key;
  }
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || GetKeyState(VK_CONTROL) < 0) {
    return false;
  }
  // The wrapper of the focused window (which may be a window inside it).
  Control* focused = nullptr;
  HWND window = msg.hwnd;
  for (; window && window != root; window = GetParent(window)) {
    if ((focused = Control::FromHandle(window))) break;
  }
  if (focused && focused->WantTabs()) return false;
  HWND next =
      GetNextDlgTabItem(root, focused ? focused->Handle() : nullptr, GetKeyState(VK_SHIFT) < 0);
  if (next) Control::FocusFromKeyboard(next);
  return true;
}

void Application::Terminate() {
  terminated_ = true;
  PostQuitMessage(0);
}

int Application::RunModal(Form& form) {
  Initialize();
  if (responder_) {
    responder_->AnswerModal(form);
  } else {
    form.RunModalLoop();
  }
  return form.ModalResult();
}

int Application::ShowMessageBox(const MessageBoxCall& call) {
  Initialize();
  if (responder_) return responder_->AnswerMessageBox(call);
  const std::wstring text = call.screenText.empty() ? Widen(call.text) : call.screenText;
  return MessageBoxW(GetActiveWindow(), text.c_str(), Widen(call.caption).c_str(),
                     IconFlags(call.icon) | ButtonFlags(call.buttons));
}

std::optional<std::filesystem::path> Application::RunFileDialog(const FileDialogCall& call) {
  Initialize();
  if (!responder_) return RunCommonDialog(call);
  std::optional<std::filesystem::path> typed = responder_->AnswerFileDialog(call);
  if (!typed || typed->empty()) return std::nullopt;
  return CompleteTypedName(call, *typed);
}

Responder* Application::SetResponder(Responder* responder) {
  Responder* previous = responder_;
  responder_ = responder;
  return previous;
}

void Application::HandleException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    if (onException_) {
      onException_(e);
    } else {
      ShowException(e);
    }
  } catch (...) {
    std::runtime_error unknown("Unknown exception");
    if (onException_) {
      onException_(unknown);
    } else {
      ShowException(unknown);
    }
  }
}

void Application::ShowException(const std::exception& error) {
  ShowMessageBox({error.what(), title_, MsgIcon::Error, MsgButtons::Ok, ErrorScreenText(error)});
}

std::wstring ErrorScreenText(const std::exception& error) {
  const auto* file = dynamic_cast<const base::FileError*>(&error);
  if (!file) return {};
  const std::string& format = file->FormatText();
  size_t at = format.find("%s");
  if (at == std::string::npos) return Widen(format);
  return Widen(format.substr(0, at)) + file->Path().native() + Widen(format.substr(at + 2));
}

HFONT Application::FontHandle(const Font& font) {
  for (const FontEntry& entry : fonts_) {
    if (entry.font.name == font.name && entry.font.height == font.height &&
        entry.font.bold == font.bold && entry.font.underline == font.underline &&
        entry.font.charset == font.charset) {
      return entry.handle;
    }
  }
  HFONT handle =
      CreateFontW(font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, font.underline,
                  FALSE, font.charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                  DEFAULT_PITCH | FF_DONTCARE, Widen(font.name).c_str());
  fonts_.push_back({font, handle});
  return handle;
}

HBRUSH Application::BrushHandle(Color color) {
  if (color & 0x80000000u) return GetSysColorBrush(static_cast<int>(color & 0xFF));
  for (const auto& [c, brush] : brushes_) {
    if (c == color) return brush;
  }
  HBRUSH brush = CreateSolidBrush(ToColorRef(color));
  brushes_.emplace_back(color, brush);
  return brush;
}

}  // namespace ui
