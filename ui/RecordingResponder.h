// Windows only: a Responder that records every call and answers from queues;
// installed for its lifetime. Tests use it to play the person at the screen.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Responder.h"

namespace ui {

class RecordingResponder : public Responder {
 public:
  RecordingResponder() : previous_(App().SetResponder(this)) {}
  ~RecordingResponder() override { App().SetResponder(previous_); }
  RecordingResponder(const RecordingResponder&) = delete;
  RecordingResponder& operator=(const RecordingResponder&) = delete;

  std::vector<MessageBoxCall> messageBoxes;
  std::vector<FileDialogCall> fileDialogs;
  std::vector<std::string> modalCaptions;

  // Answers used in order; when a queue is empty: mrOk for message boxes,
  // Cancel for file dialogs.
  std::deque<int> messageBoxAnswers;
  std::deque<std::optional<std::filesystem::path>> fileDialogAnswers;
  // Plays the modal runs of forms no typed answer (below) takes; without
  // either a modal run ends at once with mrCancel. What it returns is not
  // used: the run's result is the form's modal result.
  std::function<void(Form&)> onModal;

  // Plays the modal runs of forms of class F (or derived from it), so the
  // play gets the form as what it is:
  //   person.Answer<TFrmLookMap>([&](TFrmLookMap& picker) { ...; picker.Close(); });
  // A later answer for a class goes before earlier ones.
  template <class F, class Play>
  void Answer(Play play) {
    typed_.insert(typed_.begin(), [play](Form& form) mutable {
      F* typed = dynamic_cast<F*>(&form);
      if (typed) play(*typed);
      return typed != nullptr;
    });
  }

  int AnswerMessageBox(const MessageBoxCall& call) override {
    messageBoxes.push_back(call);
    if (messageBoxAnswers.empty()) return mrOk;
    int answer = messageBoxAnswers.front();
    messageBoxAnswers.pop_front();
    return answer;
  }

  std::optional<std::filesystem::path> AnswerFileDialog(const FileDialogCall& call) override {
    fileDialogs.push_back(call);
    if (fileDialogAnswers.empty()) return std::nullopt;
    auto answer = fileDialogAnswers.front();
    fileDialogAnswers.pop_front();
    return answer;
  }

  void AnswerModal(Form& form) override {
    modalCaptions.push_back(form.Caption());
    for (auto& answer : typed_) {
      if (answer(form)) return;
    }
    if (onModal) onModal(form);
  }

 private:
  Responder* previous_;
  std::vector<std::function<bool(Form&)>> typed_;
};

}  // namespace ui
