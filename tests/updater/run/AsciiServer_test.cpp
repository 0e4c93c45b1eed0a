// The update run against a vsftpd that honours the ASCII representation, in
// which every FTP session starts (run_with_vsftpd.sh with ZUB_VSFTPD_ASCII=1):
// unless asked for the image type it sends each LF of a file as CR LF, and
// proftpd and pure-ftpd do the same by default. The release "lftext" of
// lf_release_server.py holds a text file with LF line ends and a binary file.
#include <string>

#include "RunFixture.h"

namespace {

using namespace runtest;  // NOLINT: the fixture's helpers read as the test's own
using updater::TFrmMain;

TEST_F(UpdateRunTest, FilesWithLineFeedsInstallFromAServerStartingInAscii) {
  const int port = EnvInt("ZUB_VSFTPD_PORT");
  ASSERT_NE(port, 0) << "run through run_with_server.sh with ZUB_WITH_VSFTPD=1";
  WriteSetup(port, "lftext/");
  Write(dir_ / "Script" / "readme.txt", "old readme\r\n");
  TFrmMain& form = Start([](TFrmMain& f) { f.NMFTP1.TimeOut = 20000; });
  ASSERT_TRUE(form.ListReady) << form.FedtInfo.Text();
  EXPECT_TRUE(SameBytes(Read(dir_ / "update.ini"), Served("lftext", "update.ini")));

  form.FbtnUpdate.Click();
  EXPECT_EQ(form.FedtInfo.Text(), updater::EndText());
  EXPECT_TRUE(
      SameBytes(Read(dir_ / "Script" / "readme.txt"), "first line\nsecond line\n\nlast line\n"));
  EXPECT_TRUE(SameBytes(Read(dir_ / "bin.dat"), Served("lftext", "bin.dat")));
  EXPECT_EQ(Read(dir_ / "Setting" / "ver.ini"), "[ver]\r\nver=1.1\r\n");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
  ExpectNoReceivingFiles();
}

}  // namespace
