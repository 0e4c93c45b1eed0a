// Windows only: a Responder that records every call and answers from queues;
// installed for its lifetime. Tests use it to play the person at the screen.
#pragma once

#include <deque>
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
  std::deque<std::optional<std::string>> fileDialogAnswers;
  // Plays a modal run; without one a modal run ends at once with mrCancel.
  std::function<int(Form&)> onModal;

  int AnswerMessageBox(const MessageBoxCall& call) override {
    messageBoxes.push_back(call);
    if (messageBoxAnswers.empty()) return mrOk;
    int answer = messageBoxAnswers.front();
    messageBoxAnswers.pop_front();
    return answer;
  }

  std::optional<std::string> AnswerFileDialog(const FileDialogCall& call) override {
    fileDialogs.push_back(call);
    if (fileDialogAnswers.empty()) return std::nullopt;
    auto answer = fileDialogAnswers.front();
    fileDialogAnswers.pop_front();
    return answer;
  }

  int AnswerModal(Form& form) override {
    modalCaptions.push_back(form.Caption());
    return onModal ? onModal(form) : mrCancel;
  }

 private:
  Responder* previous_;
};

}  // namespace ui
