// Windows only: the updater's window and its update run.
#include "updater/uMain.h"

#include <windows.h>

#include <exception>

#include "base/IniFile.h"
#include "ui/Application.h"
#include "ui/Files.h"
#include "updater/DownloadCheck.h"
#include "updater/FtpLogin.h"
#include "updater/Manifest.h"
#include "updater/RunTexts.h"

namespace updater {

namespace {

constexpr ui::Color kListBorder = 11391447;
constexpr ui::Color kGaugeBorder = 8623776;
constexpr ui::Color kGaugeAdvBorder = 0;

// The folder part of a listed path: up to and including its last backslash
// that is a character of its own (a Big5 second byte 0x5C is none).
std::string FolderOf(const std::string& path) {
  size_t end = 0;
  for (size_t at = 0; at < path.size();) {
    size_t length = base::Big5CharLength(path, at);
    at += length;
    if (length == 1 && path[at - 1] == '\\') end = at;
  }
  return path.substr(0, end);
}

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

TFrmMain::TFrmMain(std::filesystem::path programFolder)
    : Label1(this, {5, 2, 77, 11}, "文件更新列表："),
      Clblist(this, {3, 16, 407, 151}),
      FedtLoad(this, {3, 180, 407, 16}),
      FedtInfo(this, {3, 197, 407, 16}),
      FlatGauge1(this, {3, 214, 407, 18}),
      FbtnUpdate(this, {47, 244, 68, 21}, "更新"),
      FbtnStop(this, {163, 244, 69, 21}, "停止更新"),
      FbtnConnect(this, {284, 244, 69, 21}, "連接"),
      Timer1(*this, 1, true),
      programFolder_(programFolder.empty() ? ui::ProgramFolder() : std::move(programFolder)) {
  SetCaption("自動更新程序");
  SetBorderStyle(ui::BorderStyle::Single);
  SetBorderIcons(true, false);
  SetBounds({240, 120, 423, 308});
  SetColor(ui::kBtnFace);
  ui::Font font;
  font.name = "新細明體";
  font.height = -11;
  font.charset = CHINESEBIG5_CHARSET;
  SetFont(font);

  Clblist.SetItemHeight(19);
  Clblist.SetEnabled(false);
  Clblist.SetBorderColor(kListBorder);
  Clblist.SetUseAdvColors(true);
  for (ui::FlatEdit* line : {&FedtLoad, &FedtInfo}) {
    line->SetEnabled(false);
    line->SetColorFlat(ui::kBtnFace);
    line->SetColorFocused(ui::kBtnFace);
  }
  FlatGauge1.SetMinValue(0);
  FlatGauge1.SetMaxValue(100);
  FlatGauge1.SetProgress(0);
  FlatGauge1.SetShowText(true);
  FlatGauge1.SetBorderColor(kGaugeBorder);
  FlatGauge1.SetAdvBorderColor(kGaugeAdvBorder);

  FbtnUpdate.OnClick = [this] { FbtnUpdateClick(); };
  FbtnStop.OnClick = [this] { FbtnStopClick(); };
  FbtnConnect.OnClick = [this] { FbtnConnectClick(); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
  OnCreate = [this] { FormCreate(); };
  OnClose = [this](ui::CloseAction& action) { FormClose(action); };
  OnDestroy = [this] { FormDestroy(); };

  // Active mode, the default time-out; only the log-in comes from the
  // installation.
  NMFTP1.Passive = false;
  NMFTP1.TimeOut = 500000;
  NMFTP1.Pump = [] { ui::App().ProcessMessages(); };
  NMFTP1.OnConnect = [this] { NMFTP1Connect(); };
  NMFTP1.OnConnectionFailed = [this] { NMFTP1ConnectionFailed(); };
  NMFTP1.OnDisconnect = [this] { NMFTP1Disconnect(); };
  NMFTP1.OnConnectionRequired = [this](bool& handled) { NMFTP1ConnectionRequired(handled); };
  NMFTP1.OnData = [](const char* data, size_t size) { Receive(data, size); };
  NMFTP1.OnPacketRecvd = [this] { NMFTP1PacketRecvd(); };
  NMFTP1.OnSuccess = [this](ftp::TCmdType type) { NMFTP1Success(type); };
  NMFTP1.OnFailure = [this](bool& handled, ftp::TCmdType type) { NMFTP1Failure(handled, type); };
  NMFTP1.OnError = [this](uint16_t errNo, const std::string& errMsg) {
    NMFTP1Error(errNo, errMsg);
  };
  NMFTP1.OnUnSupportedFunction = [this](ftp::TCmdType type) { NMFTP1UnSupportedFunction(type); };

  StartProgram = [](const std::string& program) { WinExec(program.c_str(), SW_SHOW); };
  Clock = [] { return static_cast<uint64_t>(GetTickCount64()); };
}

TFrmMain::~TFrmMain() {
  if (handlerInstalled_) ui::App().SetExceptionHandler(nullptr);
}

// ---- The form's own handlers ----

void TFrmMain::FormCreate() {
  LaunchPending = 1;
}

// The start sequence, once, as soon as the message loop runs.
void TFrmMain::Timer1Timer() {
  FedtInfo.SetText(std::string(kGettingListText));
  Timer1.SetEnabled(false);
  UpdateFiles.clear();
  ui::App().SetExceptionHandler([this](const std::exception& error) { AppException(error); });
  handlerInstalled_ = true;
  ExeDir = programFolder_;
  ReadSetup();
  LocalVersion = ReadLocalVersion();
  NewVersion = LocalVersion;
  Connect();
  if (!closed_) FetchUpdateList();
}

void TFrmMain::ReadSetup() {
  Setup setup = updater::ReadSetup(ExeDir);
  Category = setup.category;
  MainProgram = setup.mainProgram;
  NMFTP1.Host = setup.host;
  NMFTP1.Port = setup.port;
  FtpLogin login = ReadFtpLogin(ExeDir);
  NMFTP1.UserID = login.user;
  NMFTP1.Password = login.password;
}

void TFrmMain::AppException(const std::exception& error) {
  FedtInfo.SetText(error.what());
}

void TFrmMain::FormClose(ui::CloseAction&) {
  closed_ = true;
  // Ends a connect or a retrieval that is waiting; its failure removes the
  // receiving file before the program ends.
  if (connecting_ || retrieving_) NMFTP1.Abort();
  if (LaunchPending == 1) {
    LaunchPending = 2;
    StartProgram(MainProgram.empty() ? std::string(kMainProgram) : MainProgram);
  }
}

void TFrmMain::FormDestroy() {
  UpdateFiles.clear();
}

// ---- Buttons ----

void TFrmMain::FbtnUpdateClick() {
  if (!NMFTP1.Connected()) {
    ShowMessage(kServerGoneText);
    return;
  }
  // Until a list has been read nothing is known about what is newer: after a
  // manifest or a list that failed, the status line keeps saying why, and no
  // box may claim that the product is up to date.
  if (!ListReady || retrieving_ || connecting_ || closed_) return;
  if (UpdateFiles.empty()) {
    ShowMessage(kUpToDateText);
    return;
  }
  FbtnUpdate.SetEnabled(false);
  // Each file that arrives asks for the next; the next starts here, after
  // that notification has returned, so a long list does not nest deeper.
  do {
    nextPending_ = false;
    DownloadCurrentFile();
  } while (nextPending_ && !closed_);
}

void TFrmMain::FbtnStopClick() {
  try {
    FbtnUpdate.SetEnabled(true);
    NMFTP1.Abort();
    Close();
  } catch (...) {
    // Stopping shows nothing, not even its own failure.
  }
}

void TFrmMain::FbtnConnectClick() {
  if (NMFTP1.Connected()) {
    ShowMessage(kAlreadyConnectedText);
    return;
  }
  if (retrieving_ || connecting_ || closed_) return;
  Connect();
  ListReady = false;
  FetchUpdateList();
}

// ---- The run ----

void TFrmMain::Connect() {
  connecting_ = true;
  try {
    NMFTP1.Connect();
  } catch (...) {
    connecting_ = false;
    throw;
  }
  connecting_ = false;
}

std::filesystem::path TFrmMain::ManifestTarget() const {
  return ExeDir / kManifestName;
}

std::filesystem::path TFrmMain::ListTarget() const {
  return ExeDir / kUpdateListFileName;
}

std::string TFrmMain::CurrentPath() const {
  return UpdateFiles.at(static_cast<size_t>(FileIndex - 1));
}

// The signed manifest first, then the update list that it vouches for.
void TFrmMain::FetchUpdateList() {
  ClearVerificationData();
  phase_ = ListPhase::Manifest;
  DiscardDownload(ManifestTarget());
  Retrieve(Category + std::string(kManifestName), ReceivingPath(ManifestTarget()), kListCap);
  if (closed_) return;
  phase_ = ListPhase::List;
  DiscardDownload(ListTarget());
  Retrieve(Category + std::string(kUpdateListFileName), ReceivingPath(ListTarget()), kListCap);
}

void TFrmMain::DownloadCurrentFile() {
  const std::string path = CurrentPath();
  const std::string folder = FolderOf(path);
  madeFolders_.clear();
  if (!IsBlank(folder) && !ui::DirectoryExists(Big5Path(folder))) {
    madeFolders_ = MakeDirPath(folder);
  }
  DiscardDownload(Big5Path(path));
  Retrieve(RemoteFileName(Category, path), ReceivingPath(Big5Path(path)));
}

void TFrmMain::Retrieve(const std::string& remote, const std::filesystem::path& receiving,
                        uint64_t cap) {
  // Nothing is written past the size the manifest allows, whatever the
  // server sends.
  NMFTP1.SizeLimit = static_cast<int64_t>(BeginReceiving(remote, cap));
  progressShown_ = false;
  retrieving_ = true;
  try {
    NMFTP1.Retrieve(remote, receiving);
  } catch (...) {
    retrieving_ = false;
    throw;
  }
  retrieving_ = false;
}

// ---- Notifications of the client ----

void TFrmMain::NMFTP1Connect() {
  FedtInfo.SetText(std::string(kConnectedText));
}

void TFrmMain::NMFTP1ConnectionFailed() {
  if (closed_) return;
  FedtInfo.SetText(std::string(kConnectFailedText));
  ShowMessage(kConnectFailedText);
  Close();
}

void TFrmMain::NMFTP1Disconnect() {
  FedtInfo.SetText(std::string(kDisconnectedText));
}

void TFrmMain::NMFTP1ConnectionRequired(bool&) {
  FedtInfo.SetText(std::string(kConnectingText));
}

// Under Wine every change of a line costs a repaint, which a fast transfer
// would pay for each block: a file's first block and its last are shown, in
// between at most one every kProgressMs. FileArrived shows where it ended.
void TFrmMain::NMFTP1PacketRecvd() {
  if (!ListReady) return;
  const uint64_t now = Clock();
  const bool first = !progressShown_;
  const bool whole = NMFTP1.ReceivedCount() == NMFTP1.ByteTotal();
  if (!first && !whole && now - progressShownAt_ < kProgressMs) return;
  progressShown_ = true;
  progressShownAt_ = now;
  if (first) FedtLoad.SetText(FileText(FileTotal, FileIndex, Clblist.Item(FileIndex - 1)));
  FedtInfo.SetText(BytesText(NMFTP1.ReceivedCount(), NMFTP1.ByteTotal()));
  FlatGauge1.SetMaxValue(NMFTP1.ByteTotal());
  FlatGauge1.SetProgress(NMFTP1.ReceivedCount());
}

// Which retrieval ended is told by ListReady (and, before the list, by the
// phase), not by the transaction type: the client passes 9 for all.
void TFrmMain::NMFTP1Success(ftp::TCmdType) {
  retrieving_ = false;
  if (!ListReady) {
    if (phase_ == ListPhase::Manifest) {
      LoadManifest();
    } else {
      ListArrived();
    }
  } else {
    FileArrived();
  }
}

void TFrmMain::LoadManifest() {
  const std::filesystem::path receiving = ReceivingPath(ManifestTarget());
  std::string text;
  try {
    text = ui::ReadFileBytes(receiving);
  } catch (const std::exception&) {
    // Nothing readable arrived: no verification data, every check fails.
  }
  DiscardDownload(ManifestTarget());
  bool loaded = LoadVerificationData(text, ExeDir / kPublicKeyFileName);
  if (loaded && listBound_ && text != listManifest_) {
    // The listed files and NewVersion come from the list read under the
    // first manifest: checked against another release's, the files of one
    // release would be recorded as the other's version.
    ClearVerificationData(kOtherManifestReason);
    loaded = false;
  }
  if (!loaded) {
    // The check of any file now fails with the reason; the manifest's own
    // name tells the user which fetch it was.
    VerifyDownload(Category + std::string(kManifestName));
    throw DownloadCheckError(LastCheckError());
  }
  listManifest_ = text;
}

void TFrmMain::ListArrived() {
  InstallDownload(Category + std::string(kUpdateListFileName), ListTarget());
  listBound_ = true;
  bool listed = false;
  try {
    listed = BuildUpdateList(ListTarget(), LocalVersion, NewVersion, UpdateFiles, rows_);
  } catch (...) {
    ShowList();  // what was added before the error stays, unticked
    throw;
  }
  ShowList();
  if (!listed) {
    FedtInfo.SetText(std::string(kUpToDateText));
    Close();
  }
  FileTotal = Clblist.Count();
  FileIndex = 1;
  ListReady = true;
}

void TFrmMain::ShowList() {
  for (size_t i = 0; i < rows_.size(); ++i) {
    int row = static_cast<int>(i);
    if (row >= Clblist.Count()) Clblist.AddItem(rows_[i].text);
    Clblist.SetChecked(row, rows_[i].ticked);
  }
}

void TFrmMain::FileArrived() {
  const std::string path = CurrentPath();
  FedtLoad.SetText(FileText(FileTotal, FileIndex, Clblist.Item(FileIndex - 1)));
  // Once the data has arrived the byte total is what was received, the
  // bytes that the check measured: no need to open the file again.
  const int64_t size = NMFTP1.ByteTotal();
  FedtInfo.SetText(BytesText(size, size));
  // The bar stands just short of full and never has an empty range.
  FlatGauge1.SetMaxValue(size + 1);
  FlatGauge1.SetProgress(size);
  InstallDownload(RemoteFileName(Category, path), Big5Path(path));
  madeFolders_.clear();
  if (FileIndex < FileTotal) {
    if (!closed_) {
      ++FileIndex;
      nextPending_ = true;
    }
    return;
  }
  FedtInfo.SetText(EndText());
  WriteLocalVersion(NewVersion);
  Close();
}

void TFrmMain::NMFTP1Failure(bool&, ftp::TCmdType transType) {
  retrieving_ = false;
  nextPending_ = false;
  if (!ListReady) {
    DiscardDownload(ManifestTarget());
    DiscardDownload(ListTarget());
  } else if (FileIndex >= 1 && FileIndex <= static_cast<int32_t>(UpdateFiles.size())) {
    DiscardDownload(Big5Path(CurrentPath()));
    RemoveMadeFolders();
  }
  if (std::optional<std::string_view> text = FailureText(transType)) {
    FedtLoad.SetText(std::string(*text));
    // After the window has closed nobody is there to press OK.
    if (transType == ftp::kRetrieveTransType && !closed_) {
      // The error goes on to the application's handler only after this
      // returns; the user is to read its text while the box is up, not after.
      ui::App().HandleException(std::current_exception());
      ShowMessage(*text);
    }
  }
  FbtnUpdate.SetEnabled(true);
}

// The folders made for a file that did not take its place, innermost
// first; RemoveDirectoryW leaves a folder that something else has filled
// meanwhile.
void TFrmMain::RemoveMadeFolders() {
  for (auto folder = madeFolders_.rbegin(); folder != madeFolders_.rend(); ++folder) {
    RemoveDirectoryW(folder->c_str());
  }
  madeFolders_.clear();
}

void TFrmMain::NMFTP1Error(uint16_t errNo, const std::string& errMsg) {
  FedtInfo.SetText("Error " + std::to_string(errNo) + ": " + errMsg);
}

void TFrmMain::NMFTP1UnSupportedFunction(ftp::TCmdType transType) {
  if (std::optional<std::string_view> text = UnsupportedText(transType)) ShowMessage(*text);
}

void TFrmMain::ShowMessage(std::string_view text) {
  ui::App().ShowMessageBox(
      {std::string(text), ui::App().Title(), ui::MsgIcon::None, ui::MsgButtons::Ok});
}

}  // namespace updater
