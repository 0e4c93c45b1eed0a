#include "tests/common/ScratchFolder.h"
#include "updater/FtpLogin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "updater/Manifest.h"

namespace {

namespace fs = std::filesystem;

class FtpLoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeScratchFolder("login_scratch");
  }
  void TearDown() override {
    RemoveScratchFolder(dir_);
  }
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
  updater::FtpLogin login = updater::ReadFtpLogin(dir_);
  EXPECT_EQ(login.user, "anonymous");
  EXPECT_EQ(login.password, "guest@");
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

}  // namespace
