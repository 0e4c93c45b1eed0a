// Windows only: a top-level window. Derived forms create their controls as
// members in their constructor, bind the events to their handler methods,
// and call FireCreate() last, which runs OnCreate as the form's creation
// handler (an exception there goes to the application's error handler and
// the form still opens).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/Control.h"

namespace ui {

enum class FormPosition { Designed, ScreenCenter, OwnerFormCenter };
enum class CloseAction { None, Hide, Free };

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
  void SetResizable(bool resizable);
  // 0: no limit.
  void SetMaxWidth(int maxWidth) { maxWidth_ = maxWidth; }

  // With key preview on, the form's OnKeyDown sees every key pressed in its
  // controls first (Enter and Escape included); a key it sets to 0 goes no
  // further. Off by default.
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool preview) { keyPreview_ = preview; }

  // Where the form goes when it is first shown; `over` for OwnerFormCenter.
  void SetPosition(FormPosition position, Form* over = nullptr);

  void SetVisible(bool visible) override;
  // Asks OnClose, then hides the form, ends a modal run (mrCancel) or, for
  // the main form, the program.
  void Close();

  // Runs the form modally through the application (a test's responder may
  // answer in its place); the result is the form's modal result.
  int ShowModal();
  int ModalResult() const { return modalResult_; }
  // Setting a result during a modal run ends it.
  void SetModalResult(int result) { modalResult_ = result; }
  bool InModalRun() const { return inModal_; }
  // The real modal loop; Application::RunModal calls it when no responder answers.
  int RunModalLoop();

  std::function<void()> OnCreate;
  std::function<void(CloseAction&)> OnClose;
  std::function<void()> OnDestroy;

  // Runs OnDestroy once; whoever frees a form calls it first (Application
  // and FormPtr do).
  void FireDestroy();

 protected:
  void FireCreate() { CallCreate(); }
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  void CallCreate();
  void PlaceOnFirstShow();

  std::string caption_;
  FormPosition position_ = FormPosition::Designed;
  Form* over_ = nullptr;
  bool placed_ = false;
  bool destroyed_ = false;
  bool inModal_ = false;
  int modalResult_ = mrNone;
  int maxWidth_ = 0;
  bool keyPreview_ = false;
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
  return FormPtr<F>(new F(std::forward<Args>(args)...));
}

}  // namespace ui
