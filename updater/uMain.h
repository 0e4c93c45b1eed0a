// Windows only: the updater's window and its update run. Started with the
// product folder as its current folder, it reads its settings, connects to
// the FTP server, fetches the signed manifest and the update list, and lists
// the product files newer than the installed version; "更新" fetches them
// one after another, each checked before it takes its place, then records
// the new version. Whenever the window closes it starts main.dat once.
//
// Everything runs on the user-interface thread: the FTP client's blocking
// operations keep the message loop going, so the buttons and the close box
// work in the middle of a transfer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ftp/FtpClient.h"
#include "ui/CheckListBox.h"
#include "ui/FlatEdit.h"
#include "ui/Form.h"
#include "ui/Gauge.h"
#include "ui/Label.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"
#include "updater/UpdateList.h"

namespace updater {

class TFrmMain : public ui::Form {
 public:
  // `programFolder`: where setup.ini, the log-in file, the public key and
  // update.ini lie; the program file's folder unless a caller says otherwise.
  explicit TFrmMain(std::filesystem::path programFolder = {});
  ~TFrmMain() override;

  ui::Label Label1;
  ui::CheckListBox Clblist;
  ui::FlatEdit FedtLoad;  // the current-file line
  ui::FlatEdit FedtInfo;  // the status line
  ui::Gauge FlatGauge1;
  ui::SpeedButton FbtnUpdate;
  ui::SpeedButton FbtnStop;
  ui::SpeedButton FbtnConnect;
  ftp::FtpClient NMFTP1;
  ui::Timer Timer1;

  // Starts the main program by its bare name; WinExec with SW_SHOW unless
  // replaced.
  std::function<void(const std::string& program)> StartProgram;
  // Milliseconds that never go back, for the pace of the progress display;
  // GetTickCount64 unless replaced.
  std::function<uint64_t()> Clock;
  // The progress of a file is shown at most this often, besides its first
  // and its last block.
  static constexpr uint64_t kProgressMs = 50;

  // ---- Handlers ----
  void FormCreate();
  void Timer1Timer();
  void FbtnUpdateClick();
  void FbtnStopClick();
  void FbtnConnectClick();
  void FormClose(ui::CloseAction& action);
  void FormDestroy();
  void AppException(const std::exception& error);
  void DownloadCurrentFile();

  void NMFTP1Connect();
  void NMFTP1ConnectionFailed();
  void NMFTP1Disconnect();
  void NMFTP1ConnectionRequired(bool& handled);
  void NMFTP1PacketRecvd();
  void NMFTP1Success(ftp::TCmdType transType);
  void NMFTP1Failure(bool& handled, ftp::TCmdType transType);
  void NMFTP1Error(uint16_t errNo, const std::string& errMsg);
  void NMFTP1UnSupportedFunction(ftp::TCmdType transType);

  // ---- State of the run ----
  std::filesystem::path ExeDir;
  std::string Category;
  std::string MainProgram;
  double LocalVersion = kDefaultVersion;
  double NewVersion = kDefaultVersion;
  std::vector<std::string> UpdateFiles;
  int32_t FileTotal = 0;
  int32_t FileIndex = 0;
  bool ListReady = false;
  int32_t LaunchPending = 0;

  bool Retrieving() const { return retrieving_; }
  bool Closed() const { return closed_; }

 private:
  // What the list fetch is retrieving while the list is not ready.
  enum class ListPhase { Manifest, List };

  void ReadSetup();
  void Connect();
  void FetchUpdateList();
  // `cap`: the most bytes the file may have, whatever the manifest says.
  void Retrieve(const std::string& remote, const std::filesystem::path& receiving,
                uint64_t cap = std::numeric_limits<uint64_t>::max());
  void LoadManifest();
  void ListArrived();
  void FileArrived();
  void ShowList();
  void RemoveMadeFolders();
  void ShowMessage(std::string_view text);
  std::filesystem::path ManifestTarget() const;
  std::filesystem::path ListTarget() const;
  std::string CurrentPath() const;

  std::filesystem::path programFolder_;
  std::vector<ListRow> rows_;
  // The folders that MakeDirPath created for the file in progress, until it
  // has taken its place.
  std::vector<std::filesystem::path> madeFolders_;
  // The manifest last loaded, and whether the update list has been read
  // under it: the list is never emptied, so every later manifest must be
  // this one.
  std::string listManifest_;
  bool listBound_ = false;
  ListPhase phase_ = ListPhase::Manifest;
  bool connecting_ = false;
  bool retrieving_ = false;
  bool closed_ = false;
  // The file that just arrived asks for the next one; the button's handler
  // starts it once this notification has returned.
  bool nextPending_ = false;
  bool handlerInstalled_ = false;
  // The progress of the retrieval in progress has been shown, last at
  // progressShownAt_ (Clock).
  bool progressShown_ = false;
  uint64_t progressShownAt_ = 0;
};

}  // namespace updater
