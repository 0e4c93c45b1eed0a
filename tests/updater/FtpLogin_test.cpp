#include "updater/FtpLogin.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/common/ScratchFolder.h"
#include "updater/Manifest.h"

namespace {

namespace fs = std::filesystem;

class FtpLoginTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeScratchFolder("login_scratch"); }
  void TearDown() override { RemoveScratchFolder(dir_); }
  std::string FileBytes() const {
    std::ifstream in(dir_ / "ftplogin.ini", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  void WriteFile(const std::string& bytes) const {
    std::ofstream(dir_ / "ftplogin.ini", std::ios::binary) << bytes;
  }

  fs::path dir_;
};

TEST_F(FtpLoginTest, NoFileMeansAnonymous) {
  for (const fs::path& folder : {dir_, dir_ / "missing"}) {
    updater::FtpLogin login = updater::ReadFtpLogin(folder);
    EXPECT_EQ(login.user, "anonymous") << folder;
    EXPECT_EQ(login.password, "guest@") << folder;
  }
}

// When the check for the file fails, nobody can say that there is none: the
// run stops as for an unusable file. Tests run as root, for whom a folder
// without access cannot be made; a name the system refuses fails the check
// the same way.
TEST_F(FtpLoginTest, AFailedCheckForTheFileIsAnError) {
  EXPECT_THROW(updater::ReadFtpLogin(dir_ / "a*b"), updater::FtpLoginError);
}

TEST_F(FtpLoginTest, PasswordIsSealedAndComesBack) {
  const std::string password = "S3cret=玩家;pw";
  updater::WriteFtpLogin(dir_, {"玩家一號", password});
  std::string file = FileBytes();
  EXPECT_NE(file.find("user=玩家一號"), std::string::npos) << file;
  // Neither the password nor its bytes in hex stand in the file.
  EXPECT_EQ(file.find("S3cret"), std::string::npos) << file;
  std::vector<uint8_t> bytes(password.begin(), password.end());
  EXPECT_EQ(file.find(updater::ToHex(bytes)), std::string::npos) << file;

  updater::FtpLogin login = updater::ReadFtpLogin(dir_);
  EXPECT_EQ(login.user, "玩家一號");
  EXPECT_EQ(login.password, password);

  // Written again, the file keeps one entry of each.
  updater::WriteFtpLogin(dir_, {"other", "x"});
  EXPECT_EQ(updater::ReadFtpLogin(dir_).user, "other");
  EXPECT_EQ(updater::ReadFtpLogin(dir_).password, "x");
}

TEST_F(FtpLoginTest, UnusableFileIsAnError) {
  for (const char* text :
       {"[login]\r\nuser=a\r\n", "[login]\r\npassword=00ff\r\n",
        "[login]\r\nuser=a\r\npassword=00ff11\r\n", "[login]\r\nuser=a\r\npassword=zz\r\n"}) {
    WriteFile(text);
    EXPECT_THROW(updater::ReadFtpLogin(dir_), updater::FtpLoginError) << text;
  }
}

// UpdateLogin.exe as an installer runs it, its standard input a file, a
// pipe or the console.
class UpdateLoginTool : public FtpLoginTest {
 protected:
  // Runs the tool for the user (by default "zub") with the given standard
  // input and error; its exit code.
  DWORD Run(HANDLE input, HANDLE error, const std::wstring& user = L"zub") const {
    const char* tool = std::getenv("ZUB_UPDATE_LOGIN");
    EXPECT_NE(tool, nullptr) << "ZUB_UPDATE_LOGIN names the tool";
    if (!tool) return 99;
    // Wine shows the Unix root as drive Z:.
    const std::wstring exe = L"Z:" + fs::path(tool).wstring();
    std::wstring command = L"\"" + exe + L"\" \"" + user + L"\" \"" + dir_.wstring() + L"\"";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = input;
    start.hStdOutput = error;
    start.hStdError = error;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &start, &process)) {
      ADD_FAILURE() << "the tool does not start: " << GetLastError();
      return 99;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 99;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
  }

  static HANDLE Open(const wchar_t* name, DWORD disposition) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherited, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  }

  // Runs the tool with a file of these bytes as its standard input; its exit
  // code, and what it wrote to its standard error in `shown`.
  DWORD RunWithFile(const std::string& input, const std::wstring& user, std::string& shown) const {
    std::ofstream(dir_ / "input.txt", std::ios::binary) << input;
    HANDLE in = Open((dir_ / "input.txt").c_str(), OPEN_EXISTING);
    HANDLE error = Open((dir_ / "error.txt").c_str(), CREATE_ALWAYS);
    DWORD code = Run(in, error, user);
    CloseHandle(in);
    CloseHandle(error);
    std::ifstream text(dir_ / "error.txt", std::ios::binary);
    std::ostringstream bytes;
    bytes << text.rdbuf();
    shown = bytes.str();
    return code;
  }
};

// Not at a console, the password is one line of the input, of which only
// the line end goes: cmd's "echo PASSWORD |" leaves a blank before the bar,
// and that blank is then part of the password.
TEST_F(UpdateLoginTool, TakesOneLineOfAFileOrPipe) {
  struct Case {
    std::string input;
    std::string password;
    bool piped;
  } cases[] = {
      {"pw\r\n", "pw", false},
      {"pw\n", "pw", false},
      {"pw", "pw", false},
      {" 玩家 pw\t\r\nsecond line\r\n", " 玩家 pw\t", false},
      {"PASSWORD \r\n", "PASSWORD ", true},
  };
  for (const Case& c : cases) {
    fs::remove(dir_ / "ftplogin.ini");
    HANDLE input = INVALID_HANDLE_VALUE;
    if (c.piped) {
      SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
      HANDLE writer = nullptr;
      ASSERT_TRUE(CreatePipe(&input, &writer, &inherited, 0));
      DWORD written = 0;
      ::WriteFile(writer, c.input.data(), static_cast<DWORD>(c.input.size()), &written, nullptr);
      CloseHandle(writer);
    } else {
      std::ofstream(dir_ / "input.txt", std::ios::binary) << c.input;
      input = Open((dir_ / "input.txt").c_str(), OPEN_EXISTING);
    }
    HANDLE error = Open((dir_ / "error.txt").c_str(), CREATE_ALWAYS);
    EXPECT_EQ(Run(input, error), 0u) << c.input;
    CloseHandle(input);
    CloseHandle(error);
    EXPECT_EQ(updater::ReadFtpLogin(dir_).password, c.password) << c.input;
  }
}

// A log-in the updater could never send is refused, and the one written
// before stays: the FTP command ends at its line end, so a CR or a NUL would
// cut the password short or break the command, an empty one is no log-in,
// and a byte-order mark or UTF-16 means the file was saved as other text
// than the Big5 the server is sent.
TEST_F(UpdateLoginTool, RefusesALogInTheUpdaterCannotSend) {
  struct Case {
    std::wstring user;
    std::string input;
    DWORD code;
    const char* shown;
  } cases[] = {
      {L"zub", "", 1, "the password is empty"},
      {L"zub", "\r\n", 1, "the password is empty"},
      {L"zub", "pw\r\r\n", 1, "the password holds a line break"},
      {L"zub", "pw\r", 1, "the password holds a line break"},
      {L"zub", "\r\r\n", 1, "the password holds a line break"},
      {L"zub", std::string("p\0w\r\n", 5), 1, "the password holds a NUL byte"},
      {L"zub", std::string("p\0w\0\r\0\n\0", 8), 1, "the password holds a NUL byte"},
      {L"zub", std::string("\xFF\xFEp\0w\0\r\0\n\0", 10), 1, "the password is UTF-16"},
      {L"zub", std::string("\xFE\xFF\0p\0w\0\r\0\n", 10), 1, "the password is UTF-16"},
      {L"zub", "\xEF\xBB\xBFpw\r\n", 1, "the password starts with a UTF-8 byte-order mark"},
      {L"", "pw\r\n", 2, "the user name is empty"},
      {L"a\rb", "pw\r\n", 2, "the user name holds a line break"},
      {L"\xFEFFzub", "pw\r\n", 2, "the user name starts with a byte-order mark"},
  };
  for (const Case& c : cases) {
    updater::WriteFtpLogin(dir_, {"earlier", "old"});
    std::string shown;
    EXPECT_EQ(RunWithFile(c.input, c.user, shown), c.code) << c.shown;
    EXPECT_NE(shown.find(c.shown), std::string::npos) << c.shown << ": " << shown;
    EXPECT_NE(shown.find("nothing written"), std::string::npos) << c.shown << ": " << shown;
    updater::FtpLogin kept = updater::ReadFtpLogin(dir_);
    EXPECT_EQ(kept.user, "earlier") << c.shown;
    EXPECT_EQ(kept.password, "old") << c.shown;
  }
}

// At a console the tool asks twice and shows nothing of what is typed; two
// answers that differ write nothing.
TEST_F(UpdateLoginTool, AtAConsoleAsksTwiceWithoutEcho) {
  // A console of our own, whose keys we type and whose screen we read.
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  HANDLE input = Open(L"CONIN$", OPEN_EXISTING);
  HANDLE screen = Open(L"CONOUT$", OPEN_EXISTING);
  struct Case {
    std::wstring typed;
    DWORD code;
    std::string password;  // empty: no file written
  } cases[] = {
      {L"Zq-7 玩\rZq-7 玩\r", 0, "Zq-7 玩"},
      {L"Zq-7 玩\rZq-7 xx\r", 1, ""},
      {L"\r\r", 1, ""},
  };
  for (const Case& c : cases) {
    fs::remove(dir_ / "ftplogin.ini");
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(screen, &info));
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    DWORD done = 0;
    FillConsoleOutputCharacterW(screen, L' ', cells, {0, 0}, &done);
    SetConsoleCursorPosition(screen, {0, 0});
    for (wchar_t key : c.typed) {
      INPUT_RECORD press[2]{};
      for (int i = 0; i < 2; ++i) {
        press[i].EventType = KEY_EVENT;
        press[i].Event.KeyEvent.bKeyDown = i == 0;
        press[i].Event.KeyEvent.wRepeatCount = 1;
        press[i].Event.KeyEvent.wVirtualKeyCode = key == L'\r' ? VK_RETURN : 0;
        press[i].Event.KeyEvent.uChar.UnicodeChar = key;
      }
      ASSERT_TRUE(WriteConsoleInputW(input, press, 2, &done));
    }

    EXPECT_EQ(Run(input, screen), c.code) << c.password;
    std::wstring shown(cells, L' ');
    ReadConsoleOutputCharacterW(screen, shown.data(), cells, {0, 0}, &done);
    EXPECT_NE(shown.find(L"Password again"), std::wstring::npos) << c.password;
    EXPECT_EQ(shown.find(L"Zq-7"), std::wstring::npos) << "what was typed shows: " << c.password;
    if (c.password.empty()) {
      EXPECT_FALSE(fs::exists(dir_ / "ftplogin.ini"));
    } else {
      EXPECT_EQ(updater::ReadFtpLogin(dir_).password, c.password);
    }
  }
  CloseHandle(input);
  CloseHandle(screen);
  FreeConsole();
}

}  // namespace
