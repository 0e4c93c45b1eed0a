// The update run's test fixture: the updater's window and its FTP client in
// the test process, each test in a product folder of its own (also the
// updater's own folder), every message box answered and recorded.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/ScratchFolder.h"
#include "ui/Application.h"
#include "ui/Responder.h"
#include "updater/FtpLogin.h"
#include "updater/RunTexts.h"
#include "updater/UpdateList.h"
#include "updater/uMain.h"

namespace runtest {

namespace fs = std::filesystem;
using updater::Big5Path;
using updater::TFrmMain;

// Big5 names of the release "full": a folder and a file whose second bytes
// are 0x5C.
inline const std::string kBig5File = "資料\\許功.dat";

inline int EnvInt(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : 0;
}

inline std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

inline std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A served file, read where the server keeps it (Wine shows the Unix root
// as drive Z:).
inline std::string Served(const std::string& category, const std::string& key) {
  return Read(fs::path(L"Z:" + fs::path(Env("ZUB_FTP_ROOT")).wstring()) / category / Big5Path(key));
}

// Compares file contents without printing them.
inline ::testing::AssertionResult SameBytes(const std::string& got, const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the bytes differ: " << got.size() << " bytes, expected " << want.size();
}

inline const std::string kFailed = "連接失敗！";

// A message box as it was shown, with the two lines of the window at that
// moment.
struct Box {
  std::string text;
  std::string status;
  std::string fileLine;
};

class BoxRecorder : public ui::Responder {
 public:
  explicit BoxRecorder(TFrmMain*& form) : form_(form), previous_(ui::App().SetResponder(this)) {}
  ~BoxRecorder() override { ui::App().SetResponder(previous_); }

  int AnswerMessageBox(const ui::MessageBoxCall& call) override {
    boxes.push_back(
        {call.text, form_ ? form_->FedtInfo.Text() : "", form_ ? form_->FedtLoad.Text() : ""});
    return ui::mrOk;
  }
  std::optional<fs::path> AnswerFileDialog(const ui::FileDialogCall&) override {
    return std::nullopt;
  }
  void AnswerModal(ui::Form&) override {}

  std::vector<Box> boxes;

 private:
  TFrmMain*& form_;
  ui::Responder* previous_;
};

class UpdateRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    dir_ = MakeScratchFolder("run_scratch");
    fs::create_directories(dir_ / "Setting");
    fs::copy_file(home_ / ".." / "publish_fixture" / "keys" / "good.pub.pem",
                  dir_ / "update-key.pem");
    fs::current_path(dir_);
  }

  void TearDown() override {
    form_.reset();
    raw_ = nullptr;
    fs::current_path(home_);
    RemoveScratchFolder(dir_);
  }

  void WriteSetup(int port, const std::string& category, const std::string& host = "127.0.0.1") {
    Write(dir_ / "setup.ini", "[setup]\r\nip=" + host + "\r\nport=" + std::to_string(port) +
                                  "\r\ncategory=" + category + "\r\n");
  }

  // Creates the window and lets its timer run the start sequence, which
  // returns once the list is shown or the run has stopped.
  TFrmMain& Start(const std::function<void(TFrmMain&)>& prepare = {}) {
    form_ = ui::NewForm<TFrmMain>(dir_);
    raw_ = form_.get();
    form_->StartProgram = [this](const std::string& program) { started_.push_back(program); };
    if (prepare) prepare(*form_);
    for (int i = 0; i < 500 && form_->Timer1.Enabled(); ++i) {
      ui::App().ProcessMessages();
      Sleep(2);
    }
    EXPECT_FALSE(form_->Timer1.Enabled()) << "the timer never fired";
    return *form_;
  }

  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < form_->Clblist.Count(); ++i) rows.push_back(form_->Clblist.Item(i));
    return rows;
  }

  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const Box& box : recorder_.boxes) texts.push_back(box.text);
    return texts;
  }

  // The last box was the failure box, and when it came up the status line
  // already held the failure's reason and the current-file line the failure
  // text: the user reads why while the box waits for OK.
  ::testing::AssertionResult FailureBoxAfter(const std::string& status) const {
    if (recorder_.boxes.empty()) return ::testing::AssertionFailure() << "no box";
    const Box& box = recorder_.boxes.back();
    if (box.text == kFailed && box.status == status && box.fileLine == kFailed) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "box \"" << box.text << "\" with status line \"" << box.status
           << "\", current-file line \"" << box.fileLine << "\"";
  }

  // No receiving file anywhere in the product folder.
  void ExpectNoReceivingFiles() const {
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      EXPECT_NE(entry.path().extension(), ".~zubdl") << entry.path().string();
    }
  }

  bool VersionRecorded() const { return fs::exists(dir_ / "Setting" / "ver.ini"); }

  fs::path home_;
  fs::path dir_;
  TFrmMain* raw_ = nullptr;
  BoxRecorder recorder_{raw_};
  ui::FormPtr<TFrmMain> form_;
  std::vector<std::string> started_;
};

}  // namespace runtest
