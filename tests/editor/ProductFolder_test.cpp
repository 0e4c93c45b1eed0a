// Windows only: the editor in a product folder whose name holds characters
// Big5 lacks (é, and the simplified 载). The program's folder comes from the
// system, so this test program copies itself there with the editor's data
// and runs the disabled test below in that copy, as a process of its own.
// (Disabled rather than skipped: a skip is reported like a failure, through
// OutputDebugString, which crashes 32-bit Wine under qemu.)
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "editor/EditMain.h"
#include "editor/EditZub.h"
#include "editor/LookMap.h"
#include "editor/NpcList.h"
#include "tests/common/SampleFolder.h"
#include "tests/common/ScratchFolder.h"
#include "ui/Files.h"
#include "ui/RecordingResponder.h"

namespace editor {
namespace {

namespace fs = std::filesystem;

const std::string kScript = "回到[ci02] 城鎮\r\n自動戰斗\r\n";

fs::path ThisProgram() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

// Runs the copy's own test in `program`; what it printed.
std::string RunCopy(const fs::path& program, const fs::path& outputFile) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE output = CreateFileW(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (output == INVALID_HANDLE_VALUE) return "no output file";
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  start.hStdOutput = output;
  start.hStdError = output;
  std::wstring commandLine =
      L"\"" + program.native() +
      L"\" --gtest_filter=EditorInItsFolder.* --gtest_also_run_disabled_tests"
      L" --gtest_color=no";
  PROCESS_INFORMATION process{};
  BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                nullptr, nullptr, &start, &process);
  CloseHandle(output);
  if (!started) return "the copy did not start";
  if (WaitForSingleObject(process.hProcess, 300000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::ifstream in(outputFile, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The copy's own run: start-up finds the NPC list and makes the Script
// folder, a save and an open under a Big5 name go to that folder, the map
// picker shows the world map, and the advanced editor finds its help file and
// saves into the same folder.
TEST(EditorInItsFolder, DISABLED_FindsItsDataAndKeepsItsScriptsThere) {
  const fs::path folder = ui::ProgramFolder();
  ui::RecordingResponder person;

  ui::FormPtr<TFrmMain> main = ui::NewForm<TFrmMain>();
  EXPECT_TRUE(person.messageBoxes.empty()) << person.messageBoxes[0].text;
  EXPECT_EQ(NpcCount(), 61);
  EXPECT_TRUE(ui::DirectoryExists(folder / "Script"));
  main->edtPrg.SetText(kScript);
  person.fileDialogAnswers = {base::Big5Path("第一個"), base::Big5Path("第一個")};
  main->btnsaveClick();
  main->edtPrg.Clear();
  person.messageBoxAnswers = {ui::mrYes};  // the emptied script may go
  main->btnopenClick();
  EXPECT_EQ(main->edtPrg.Text(), kScript);
  EXPECT_EQ(person.messageBoxes.size(), 1u) << "the question before the open only";
  person.messageBoxes.clear();

  ui::FormPtr<TFrmLookMap> picker = ui::NewForm<TFrmLookMap>();
  EXPECT_EQ(picker->Image1.GetPicture().Width(), 650);

  ui::FormPtr<TFrmEditZub> advanced = ui::NewForm<TFrmEditZub>();
  EXPECT_EQ(HelpFileName, folder / "setting\\default\\scrhelp.txt");
  const std::vector<std::string> opening = advanced->Memo1.Lines();
  advanced->OtherGrid.SetRow(13);
  advanced->OtherGridClick();
  EXPECT_FALSE(advanced->Memo1.Lines().empty());
  EXPECT_NE(advanced->Memo1.Lines(), opening);
  advanced->ScriptBuffer = {"10 自動戰斗"};
  advanced->LoadScriptLines(advanced->ScriptBuffer);
  person.fileDialogAnswers = {base::Big5Path("高級")};
  advanced->btnsaveClick();
  EXPECT_TRUE(person.messageBoxes.empty()) << person.messageBoxes[0].text;
}

TEST(ProductFolder, TheEditorWorksInAFolderNamedWithCharactersBig5Lacks) {
  const fs::path scratch = MakeScratchFolder("folder_scratch");
  for (const wchar_t* name : {L"Caf\u00e9", L"\u4e0b\u8f7d"}) {
    const fs::path folder = scratch / name;
    const fs::path data = folder / "Setting" / "Default";
    fs::create_directories(data);
    for (const char* file : {"npcs.ini", "smmap.bmp", "scrhelp.txt"}) {
      fs::copy_file(SampleFolder() / file, data / file);
    }
    const fs::path copy = folder / ThisProgram().filename();
    fs::copy_file(ThisProgram(), copy);
    const std::string output = RunCopy(copy, scratch / "output.txt");
    const std::string where = base::PathText(folder);
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << where << "\n" << output;
    // Names built from Big5 land on the files they named before.
    EXPECT_EQ(ui::ReadFileBytes(folder / "Script" / base::Big5Path("第一個.zub")), kScript)
        << where;
    EXPECT_TRUE(ui::FileExists(folder / "script" / base::Big5Path("高級.zub"))) << where;
  }
  RemoveScratchFolder(scratch);
}

}  // namespace
}  // namespace editor
