// Windows only: a top-level window. Derived forms create their controls as
// members in their constructor and bind the events to their handler methods;
// OnCreate then runs once as the form's creation handler, by itself (see
// FireCreate; an exception there goes to the application's error handler and
// the form still opens).
//
// A form is owned by the main form unless SetOwnerForm says otherwise, so it
// has no taskbar button of its own and never goes behind the main form. Its
// frame is set with SetBorderStyle and SetBorderIcons (before SetClientSize,
// which measures the frame), SetStayOnTop keeps it above other windows, and
// SetPosition centres it over its owner or the screen each time it is shown.
//
// Modal runs: ShowModal marks the form modal, runs OnShow and then either
// the real modal loop or, with a Responder installed, the responder, which
// plays the person inside the run (calls handlers, clicks, closes). Either
// way the result is the form's modal result: SetModalResult or Close() from
// a handler ends the run; a run that ends without one gives mrCancel.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/Control.h"

namespace ui {

enum class FormPosition { Designed, ScreenCenter, OwnerFormCenter };
enum class CloseAction { None, Hide, Free };
// None: no caption and no frame. Single: a caption and a fixed frame (no
// maximise button). Sizeable: a caption and a frame the user can drag.
enum class BorderStyle { None, Single, Sizeable };

class Form : public Control {
 public:
  Form();
  ~Form() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  // Outer size through SetBounds/SetWidth/SetHeight; the client area here.
  void SetClientSize(int width, int height);
  int ClientWidth() const;
  int ClientHeight() const;
  BorderStyle GetBorderStyle() const { return border_; }
  void SetBorderStyle(BorderStyle border);
  // The minimise and maximise buttons of a captioned form (both by default).
  void SetBorderIcons(bool minimize, bool maximize);
  // Sizeable or Single.
  void SetResizable(bool resizable);
  // 0: no limit.
  void SetMaxWidth(int maxWidth) { maxWidth_ = maxWidth; }
  bool StayOnTop() const { return stayOnTop_; }
  void SetStayOnTop(bool stayOnTop);
  // The form this one stays above; nullptr for a form of its own, with its
  // own taskbar button. The main form by default.
  Form* OwnerForm() const { return owner_; }
  void SetOwnerForm(Form* owner);

  // Where the form goes each time it is shown; `over` for OwnerFormCenter,
  // which without it centres over the owner form.
  void SetPosition(FormPosition position, Form* over = nullptr);

  // With key preview on, the form's OnKeyDown sees every key pressed in its
  // controls first (Enter and Escape included); a key it sets to 0 goes no
  // further. Off by default.
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool preview) { keyPreview_ = preview; }

  // The control that takes the focus when a modal run begins and the form
  // has not been left from another one. Without one, or while it cannot take
  // the focus, the first control in tab order does, and the form itself when
  // it has none. Each activation of the form gives the focus back this way.
  Control* ActiveControl() const { return activeControl_; }
  void SetActiveControl(Control* control) { activeControl_ = control; }

  void SetVisible(bool visible) override;
  // Asks OnClose, then hides the form, ends a modal run (mrCancel unless a
  // result is set) or, for the main form, the program.
  void Close();

  // Runs the form modally through the application (a test's responder may
  // answer in its place); the result is the form's modal result.
  int ShowModal();
  int ModalResult() const { return modalResult_; }
  // Setting a result during a modal run ends it.
  void SetModalResult(int result) { modalResult_ = result; }
  bool InModalRun() const { return inModal_; }
  // A modal run disables every other visible form of the program; a form
  // that floats beside all of them without blocking (a notice) stays usable.
  bool UsableInModalRuns() const { return usableInModalRuns_; }
  void SetUsableInModalRuns(bool usable) { usableInModalRuns_ = usable; }
  // A form that never takes the focus from the window being worked in (a
  // notice): it is shown and brought to the front without being activated,
  // and the window manager is told not to activate it either.
  bool TakesFocus() const { return takesFocus_; }
  void SetTakesFocus(bool takesFocus);
  // The real modal loop; Application::RunModal calls it when no responder answers.
  void RunModalLoop();

  std::function<void()> OnCreate;
  // The form is about to be seen: each Show() of a hidden form and each
  // modal run.
  std::function<void()> OnShow;
  std::function<void(CloseAction&)> OnClose;
  std::function<void()> OnDestroy;

  // Runs OnCreate once. App().CreateForm and NewForm call it right after
  // the constructor, and a form made otherwise gets it at its first show; a
  // constructor that calls it itself changes nothing.
  void FireCreate();
  void FireShow() { CallHandler(OnShow); }
  // Runs OnDestroy once, then destroys the form's hint tooltip while the
  // controls it watches still stand; whoever frees a form calls it first
  // (Application and FormPtr do).
  void FireDestroy();

 protected:
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  void ApplyFrame();
  void PlaceForShow();
  bool CanFocus(HWND window) const;
  void FocusActiveControl();
  // Over the work area's height, as wide as allowed.
  void Zoom();

  std::string caption_;
  FormPosition position_ = FormPosition::Designed;
  Form* over_ = nullptr;
  Form* owner_ = nullptr;
  BorderStyle border_ = BorderStyle::Sizeable;
  bool minimizeBox_ = true;
  bool maximizeBox_ = true;
  bool stayOnTop_ = false;
  bool created_ = false;
  bool destroyed_ = false;
  bool inModal_ = false;
  bool keyPreview_ = false;
  bool usableInModalRuns_ = false;
  Control* activeControl_ = nullptr;
  HWND lastFocus_ = nullptr;
  bool takesFocus_ = true;
  int modalResult_ = mrNone;
  int maxWidth_ = 0;
  bool zoomPending_ = false;
};

// A form created on demand and freed by its creator.
struct FormDeleter {
  void operator()(Form* form) const {
    form->FireDestroy();
    delete form;
  }
};
template <class F>
using FormPtr = std::unique_ptr<F, FormDeleter>;
template <class F, class... Args>
FormPtr<F> NewForm(Args&&... args) {
  FormPtr<F> form(new F(std::forward<Args>(args)...));
  form->FireCreate();
  return form;
}

}  // namespace ui
