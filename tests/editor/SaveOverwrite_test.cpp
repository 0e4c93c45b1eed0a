// Windows only: saving over an existing script, from the main window and
// from the advanced editor (both created for real, hidden), in a folder whose
// name holds characters Big5 lacks. The person answers the save dialog and the
// question before a file is replaced through a recording responder.
#include <gtest/gtest.h>
#include <windows.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/EditMain.h"
#include "editor/EditZub.h"
#include "tests/common/ScratchFolder.h"
#include "ui/Files.h"
#include "ui/RecordingResponder.h"
#include "ui/Text.h"

namespace editor {
namespace {

namespace fs = std::filesystem;

// One way to save: shows its window's save dialog once with `script`.
struct Window {
  const char* name;
  std::function<void(const std::string& script)> save;
  // What the file holds after a save of `script`.
  std::function<std::string(const std::string& script)> written;
};

class SaveOverwrite : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeScratchFolder("save_overwrite") / L"試用-Café-下载";
    fs::create_directories(dir_);
    main_ = ui::NewForm<TFrmMain>();  // without an NPC list: the one message
    editor_ = ui::NewForm<TFrmEditZub>();
    person_.messageBoxes.clear();
  }
  void TearDown() override {
    editor_.reset();
    main_.reset();
    RemoveScratchFolder(dir_.parent_path());
  }

  std::vector<Window> Windows() {
    return {
        {"main window",
         [this](const std::string& script) {
           main_->edtPrg.SetText(script);
           main_->btnsave.Click();
         },
         [](const std::string& script) { return script; }},
        {"advanced editor",
         [this](const std::string& script) {
           editor_->LoadScriptLines({script});
           editor_->btnsave.Click();
         },
         [](const std::string& script) { return script + "\r\n"; }},
    };
  }

  fs::path dir_;
  ui::RecordingResponder person_;
  ui::FormPtr<TFrmMain> main_;
  ui::FormPtr<TFrmEditZub> editor_;
};

TEST_F(SaveOverwrite, AnExistingScriptIsReplacedOnlyAfterAYes) {
  const fs::path existing = dir_ / L"舊é.zub";
  const fs::path other = dir_ / L"新.zub";
  // Big5 has no "é": the question names the file in UTF-16.
  const std::wstring question = L"「舊é.zub」已存在。\n要取代它嗎？";
  const std::string script = "10 自動戰斗";
  struct Case {
    const char* what;
    std::vector<std::optional<fs::path>> typed;
    std::deque<int> answers;
    bool replaced;
    bool otherWritten;
  };
  const Case cases[] = {
      {"Yes", {existing}, {ui::mrYes}, true, false},
      {"No, then Cancel", {existing, std::nullopt}, {ui::mrNo}, false, false},
      {"No, then another name", {existing, fs::path(L"新")}, {ui::mrNo}, false, true},
  };
  for (const Window& window : Windows()) {
    for (const Case& c : cases) {
      const std::string what = std::string(window.name) + ", " + c.what;
      ui::WriteFileBytes(existing, "old bytes\r\n");
      DeleteFileW(other.c_str());
      person_.messageBoxes.clear();
      person_.fileDialogs.clear();
      person_.fileDialogAnswers.assign(c.typed.begin(), c.typed.end());
      person_.messageBoxAnswers = c.answers;
      window.save(script);
      ASSERT_EQ(person_.messageBoxes.size(), 1u) << what;
      EXPECT_EQ(person_.messageBoxes[0].caption, "注意") << what;
      EXPECT_EQ(person_.messageBoxes[0].screenText, question) << what;
      EXPECT_EQ(person_.fileDialogs.size(), c.typed.size()) << what;
      EXPECT_EQ(ui::ReadFileBytes(existing), c.replaced ? window.written(script) : "old bytes\r\n")
          << what;
      EXPECT_EQ(ui::FileExists(other), c.otherWritten) << what;
      if (c.otherWritten) {
        EXPECT_EQ(ui::ReadFileBytes(other), window.written(script)) << what;
      }
    }
  }
}

// A new name is saved at once, as before.
TEST_F(SaveOverwrite, ANewNameIsSavedWithoutAQuestion) {
  for (const Window& window : Windows()) {
    const fs::path file = dir_ / (std::wstring(L"下载") + ui::Widen(window.name) + L".zub");
    person_.messageBoxes.clear();
    person_.fileDialogAnswers = {file};
    window.save("10 自動戰斗");
    EXPECT_TRUE(person_.messageBoxes.empty()) << window.name;
    EXPECT_EQ(ui::ReadFileBytes(file), window.written("10 自動戰斗")) << window.name;
  }
}

}  // namespace
}  // namespace editor
