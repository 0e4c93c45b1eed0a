// The updater's three small ini files and what the run does with them:
//   setup.ini (in the updater's folder): where updates come from;
//   Setting\ver.ini (below the current folder): the installed version;
//   update.ini (fetched into the updater's folder): for each version, the
//     product files it brings, each a relative path with a remark.
// Plus the two file operations of the run, MakeDirPath and LocalFileSize.
//
// Texts are Big5 bytes; a relative path from these files becomes a
// std::filesystem::path only through Big5Path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Errors.h"

namespace updater {

inline constexpr int32_t kDefaultPort = 21;
inline constexpr std::string_view kDefaultCategory = "Tavrin";
inline constexpr std::string_view kMainProgram = "main.dat";
inline constexpr std::string_view kSetupFileName = "setup.ini";
inline constexpr std::string_view kUpdateListFileName = "update.ini";
// Relative to the current folder, not to the updater's folder.
inline constexpr std::string_view kVersionFileName = "Setting\\ver.ini";
inline constexpr double kDefaultVersion = 1.0;

inline constexpr std::string_view kUpToDateText = "你使用的是最新版本，不需要升級！";
inline constexpr std::string_view kNotAFloatFormat = "'%s' is not a valid floating point value";

// The server used when setup.ini names none; chosen when the updater is built.
std::string_view DefaultServerAddress();

// A text that should have been a number was not: kNotAFloatFormat with it.
class ConvertError : public base::Error {
 public:
  explicit ConvertError(const std::string& text);
};

// The run-time library's input/output error: the message of its error code
// ("File not found", "File access denied", "I/O error 32", ...).
class InOutError : public base::Error {
 public:
  explicit InOutError(int code);
  int Code() const { return code_; }

 private:
  int code_;
};

// The message the run-time library gives an input/output error code.
std::string InOutErrorText(int code);

// ---- Paths ----

// A relative path from one of our files (Big5, backslashes between folders)
// as a path of the platform: through code page 950 on Windows; as UTF-8 with
// "/" between folders elsewhere (bytes that are no Big5 stay as they are).
using base::Big5Path;

// What the download check puts after a target's name for the file that
// receives it (DownloadCheck.h, ReceivingPath).
inline constexpr std::string_view kReceivingSuffix = ".~zubdl";

// The path rule: true when `key` stays below the current folder and names an
// ordinary product file. Refused are keys that start with "\" or "/", hold a
// ":" anywhere, or have a part (cut at every "\" and "/" byte) made of dots
// and blanks only with at least two dots; a part that is empty (two
// separators in a row, or one at the end) or ends in a dot or a blank
// (Windows drops them, so the part is an alias of another name); a part
// shaped like an 8.3 short name (at most eight bytes with a "~" followed
// only by "~", letters and digits, and at most three bytes after a dot), an
// alias of a long name such as update-key.pem; a part that names a device
// (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, CONIN$, CONOUT$, in any
// letter case, with any extension); a key that ends in kReceivingSuffix; and
// the files that only the installation writes, ftplogin.ini and
// update-key.pem, in any folder. The test runs on bytes, so a Big5 second
// byte 0x5C can only make it refuse more; separators that leave a part empty
// and the "~" of a short name are found by Big5 characters.
bool IsSafeRelativePath(std::string_view key);

// The name the server is asked for to fetch the listed file `key`: the
// category exactly as written, then the key with "/" between folder names.
// FTP servers on Windows take "/" as well as "\"; most others take "/" only
// and would look for one file whose name holds a backslash. The key is cut
// by Big5 characters: a second byte 0x5C (功, 許) stays as it is.
std::string RemoteFileName(std::string_view category, std::string_view key);

// Creates, relative to the current folder, every missing folder level of
// `path`, a folder path that ends with "\". A rest after the last "\" is
// ignored. Failures are passed over: the download into the folder fails
// instead. Returns the folders it created, outermost first, so that a file
// that does not take its place can take them away again.
std::vector<std::filesystem::path> MakeDirPath(std::string_view path);

// The size of the file in bytes, opened the way the run-time library opens a
// file by default (for reading and writing). Raises InOutError.
int32_t LocalFileSize(const std::filesystem::path& file);

// ---- Version numbers ----

// The decimal separator of the user's locale. Version numbers are written
// with "." by the publisher and by us; the locale's separator is accepted
// besides when reading, for records that older updaters wrote with it.
char LocaleDecimalSeparator();
// Makes LocaleDecimalSeparator return `separator`; '\0' returns to the
// system's. For tests.
void OverrideLocaleDecimalSeparator(char separator);

// A version number: optional blanks, an optional sign, digits with at most
// one decimal separator ("." or the locale's) and at least one digit, an
// optional exponent, optional blanks. Nothing when the text is none.
std::optional<double> ParseVersion(std::string_view text);

// General format: the shortest form with up to 15 significant digits and
// "." as separator (1.5 as "1.5", 2.0 as "2"); very large or small numbers
// in scientific form ("1E20").
std::string FormatVersion(double version);

// ---- The ini files ----

struct Setup {
  std::string host;             // setup/ip, or DefaultServerAddress()
  int32_t port = kDefaultPort;  // setup/port; a text that is no integer counts as missing
  std::string category;         // setup/category exactly as read, or "Tavrin"
  std::string mainProgram;      // always "main.dat"
};

// Reads setup.ini in `exeDir`; a missing file or key gives the default.
Setup ReadSetup(const std::filesystem::path& exeDir);

// The installed version from Setting\ver.ini below the current folder; 1.0
// when the file, its section or key is missing or holds no number.
double ReadLocalVersion();

// Writes `version` into Setting\ver.ini below the current folder, creating
// the file but not the folder. Raises base::IniWriteError "Unable to write to
// Setting\ver.ini".
void WriteLocalVersion(double version);

// One row of the list display: a listed path followed directly by its remark.
struct ListRow {
  std::string text;
  bool ticked = false;
};

// Reads the update list `listFile` and appends to `updateFiles` and `rows`
// every key of each section whose version is above `localVersion`, in file
// order, leaving out keys the path rule refuses and paths already listed
// (without regard to letter case, "/" read as "\"). Raises `newVersion` to
// the highest such section. Then ticks every row. Returns false when `rows`
// is empty: the window then shows kUpToDateText and closes.
//
// A section name that is no number raises ConvertError; what was added for
// the sections before it stays (its rows unticked), and so does a raised
// `newVersion`. Nothing is ever removed, so a second run over the same list
// adds nothing.
bool BuildUpdateList(const std::filesystem::path& listFile, double localVersion, double& newVersion,
                     std::vector<std::string>& updateFiles, std::vector<ListRow>& rows);

}  // namespace updater
