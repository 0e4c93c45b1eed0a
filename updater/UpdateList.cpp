#include "updater/UpdateList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "base/Big5Text.h"
#include "base/IniFile.h"
#include "updater/FtpLogin.h"
#include "updater/Manifest.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#endif

#ifndef ZUB_DEFAULT_UPDATE_SERVER
#error "ZUB_DEFAULT_UPDATE_SERVER names the built-in update server; updater/CMakeLists.txt sets it"
#endif

namespace updater {

// The system's decimal separator; on Windows that of the user's locale
// settings (UpdateListWin.cpp).
char SystemDecimalSeparator();

namespace {

char separatorOverride = '\0';

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string ReplaceMarker(std::string_view format, std::string_view text) {
  std::string message(format);
  return message.replace(message.find("%s"), 2, text);
}

}  // namespace

// ---- Errors ----

std::string_view DefaultServerAddress() {
  return ZUB_DEFAULT_UPDATE_SERVER;
}

ConvertError::ConvertError(const std::string& text)
    : base::Error(ReplaceMarker(kNotAFloatFormat, text)) {}

std::string InOutErrorText(int code) {
  switch (code) {
    case 2:
      return "File not found";
    case 3:
      return "Invalid filename";
    case 4:
      return "Too many open files";
    case 5:
      return "File access denied";
    case 100:
      return "Read beyond end of file";
    case 101:
      return "Disk full";
    case 106:
      return "Invalid numeric input";
    default:
      return "I/O error " + std::to_string(code);
  }
}

InOutError::InOutError(int code) : base::Error(InOutErrorText(code)), code_(code) {}

// ---- Paths ----

namespace {

// Names that Windows opens as a device in any folder, with any extension.
constexpr std::string_view kDeviceNames[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1",   "COM2",
                                             "COM3", "COM4", "COM5", "COM6", "COM7",   "COM8",
                                             "COM9", "LPT1", "LPT2", "LPT3", "LPT4",   "LPT5",
                                             "LPT6", "LPT7", "LPT8", "LPT9", "CONIN$", "CONOUT$"};

// Files of the updater's own folder that only the machine's installer
// writes: the log-in and the key that checks every release.
constexpr std::string_view kInstalledOnlyNames[] = {kFtpLoginFileName, kPublicKeyFileName};

bool IsDeviceName(std::string_view part) {
  // Windows looks at the name before the first dot, blanks at its end cut.
  std::string_view name = part.substr(0, part.find('.'));
  name = name.substr(0, name.find_last_not_of(' ') + 1);
  return std::any_of(
      std::begin(kDeviceNames), std::end(kDeviceNames),
      [&](std::string_view device) { return base::Big5EqualsIgnoreCase(name, device); });
}

bool IsAsciiAlnum(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Where the first "~" that is a character of its own stands in `text`: a
// Big5 second byte can be 0x7E.
size_t FindTilde(std::string_view text) {
  for (size_t at = 0; at < text.size(); at += base::Big5CharLength(text, at)) {
    if (text[at] == '~') return at;
  }
  return std::string_view::npos;
}

// A part shaped like an 8.3 short name that the system made for a longer
// one: at most eight bytes with a "~" followed only by "~", letters and
// digits, and an extension of at most three. NTFS makes "UPDATE~1.PEM" of
// update-key.pem, Wine "UPDA~SWX.PEM"; either opens the long file, whatever
// the rule refuses by name. Which long name a short one stands for depends
// on what the folder holds, so every name of that shape is refused.
bool IsShortNameShape(std::string_view part) {
  const size_t dot = part.find('.');
  const std::string_view base = part.substr(0, dot);
  if (dot != std::string_view::npos) {
    const std::string_view extension = part.substr(dot + 1);
    if (extension.size() > 3 || extension.find('.') != std::string_view::npos) return false;
  }
  const size_t tilde = FindTilde(base);
  if (base.size() > 8 || tilde == std::string_view::npos) return false;
  const std::string_view tail = base.substr(tilde + 1);
  return std::any_of(tail.begin(), tail.end(), IsAsciiAlnum) &&
         std::all_of(tail.begin(), tail.end(), [](char c) { return c == '~' || IsAsciiAlnum(c); });
}

// A part that names a device, is shaped like a short name, or ends in a dot
// or a blank: that covers ".." and its like, which leave the folder, and
// the aliases, since Windows drops dots and blanks at the end of a name, so
// "x.dat." and "x.dat " are "x.dat" and one file could take two rows; a
// short name is an alias of a long one.
bool IsRefusedPart(std::string_view part) {
  if (!part.empty() && (part.back() == '.' || part.back() == ' ')) return true;
  return IsDeviceName(part) || IsShortNameShape(part);
}

// Two separators in a row, or one at the end: Windows takes "a\\x.dat" as
// "a\x.dat", another row for one file. Cut by Big5 characters, as a second
// byte 0x5C (許) before a separator leaves no part empty.
bool HasEmptyPart(std::string_view key) {
  bool afterSeparator = true;
  for (size_t at = 0; at < key.size();) {
    const size_t length = base::Big5CharLength(key, at);
    const bool separator = length == 1 && (key[at] == '\\' || key[at] == '/');
    if (separator && afterSeparator) return true;
    afterSeparator = separator;
    at += length;
  }
  return afterSeparator;
}

// "a/b" and "a\b" name the same file. No Big5 second byte is a slash, so
// the bytes can be swapped one by one.
std::string WithBackslashes(std::string_view key) {
  std::string path(key);
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

}  // namespace

bool IsSafeRelativePath(std::string_view key) {
  if (!key.empty() && (key.front() == '\\' || key.front() == '/')) return false;
  if (key.find(':') != std::string_view::npos) return false;
  if (HasEmptyPart(key)) return false;
  // Another file's receiving file, which a later run deletes as a leftover.
  if (key.size() >= kReceivingSuffix.size() &&
      base::Big5EqualsIgnoreCase(key.substr(key.size() - kReceivingSuffix.size()),
                                 kReceivingSuffix)) {
    return false;
  }
  size_t start = 0;
  std::string_view part;
  while (start <= key.size()) {
    size_t end = key.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = key.size();
    part = key.substr(start, end - start);
    if (IsRefusedPart(part)) return false;
    start = end + 1;
  }
  return std::none_of(
      std::begin(kInstalledOnlyNames), std::end(kInstalledOnlyNames),
      [&](std::string_view name) { return base::Big5EqualsIgnoreCase(part, name); });
}

std::string RemoteFileName(std::string_view category, std::string_view key) {
  std::string remote(category);
  remote.reserve(category.size() + key.size());
  for (size_t at = 0; at < key.size();) {
    size_t length = base::Big5CharLength(key, at);
    if (length == 1 && key[at] == '\\') {
      remote += '/';
    } else {
      remote.append(key.substr(at, length));
    }
    at += length;
  }
  return remote;
}

std::vector<std::filesystem::path> MakeDirPath(std::string_view path) {
  std::vector<std::filesystem::path> made;
  // The folders are cut at backslashes that are characters of their own: a
  // Big5 character whose second byte is 0x5C (功, 許) ends no folder name,
  // else "功能\" would also leave a stray folder "功" behind.
  size_t at = 0;
  while (at < path.size()) {
    size_t length = base::Big5CharLength(path, at);
    at += length;
    if (length == 1 && path[at - 1] == '\\') {
      std::filesystem::path folder = Big5Path(path.substr(0, at));
      std::error_code error;
      if (!std::filesystem::is_directory(folder, error) &&
          std::filesystem::create_directory(folder, error)) {
        made.push_back(std::move(folder));
      }
    }
  }
  return made;
}

#ifndef _WIN32

char SystemDecimalSeparator() {
  const char* point = std::localeconv()->decimal_point;
  return (point && point[0]) ? point[0] : '.';
}

int32_t LocalFileSize(const std::filesystem::path& path) {
  int handle = open(path.c_str(), O_RDWR);
  if (handle < 0) {
    int error = errno;
    std::error_code ignored;
    switch (error) {
      case ENOENT: {
        std::filesystem::path parent = path.parent_path();
        bool folderExists = parent.empty() || std::filesystem::is_directory(parent, ignored);
        throw InOutError(folderExists ? 2 : 3);
      }
      case ENOTDIR:
      case ENAMETOOLONG:
        throw InOutError(3);
      case EMFILE:
      case ENFILE:
        throw InOutError(4);
      case EACCES:
      case EPERM:
      case EISDIR:
      case EROFS:
        throw InOutError(5);
      default:
        throw InOutError(error);
    }
  }
  struct stat status {};
  int result = fstat(handle, &status);
  int error = errno;
  close(handle);
  if (result != 0) throw InOutError(error);
  return static_cast<int32_t>(static_cast<uint32_t>(status.st_size));
}

#endif  // !_WIN32

// ---- Version numbers ----

char LocaleDecimalSeparator() {
  return separatorOverride ? separatorOverride : SystemDecimalSeparator();
}

void OverrideLocaleDecimalSeparator(char separator) {
  separatorOverride = separator;
}

std::optional<double> ParseVersion(std::string_view text) {
  const char localeSeparator = LocaleDecimalSeparator();
  size_t at = 0;
  auto skipBlanks = [&] {
    while (at < text.size() && text[at] == ' ') ++at;
  };
  auto digits = [&] {
    size_t start = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    return text.substr(start, at - start);
  };

  skipBlanks();
  std::string number;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    if (text[at] == '-') number += '-';
    ++at;
  }
  std::string_view whole = digits();
  std::string_view fraction;
  if (at < text.size() && (text[at] == '.' || text[at] == localeSeparator)) {
    ++at;
    fraction = digits();
  }
  if (whole.empty() && fraction.empty()) return std::nullopt;
  number += whole.empty() ? "0" : std::string(whole);
  number += '.';
  number += fraction.empty() ? "0" : std::string(fraction);
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    number += 'e';
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) number += text[at++];
    std::string_view exponent = digits();
    if (exponent.empty()) return std::nullopt;
    number += exponent;
  }
  skipBlanks();
  if (at != text.size()) return std::nullopt;

  double value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string FormatVersion(double version) {
  constexpr int kPrecision = 15;
  if (!std::isfinite(version)) return version != version ? "NAN" : (version > 0 ? "INF" : "-INF");
  if (version == 0) return "0";

  // 15 significant digits and the decimal exponent of the first of them.
  char scientific[40];
  std::snprintf(scientific, sizeof(scientific), "%.*e", kPrecision - 1, std::fabs(version));
  std::string text(scientific);
  size_t e = text.find_first_of("eE");
  std::string digitsOnly;
  for (size_t i = 0; i < e; ++i) {
    if (IsDigit(text[i])) digitsOnly += text[i];
  }
  int exponent = std::stoi(text.substr(e + 1));
  while (digitsOnly.size() > 1 && digitsOnly.back() == '0') digitsOnly.pop_back();

  std::string result = version < 0 ? "-" : "";
  if (exponent >= kPrecision || exponent < -5) {
    result += digitsOnly[0];
    if (digitsOnly.size() > 1) result += "." + digitsOnly.substr(1);
    result += "E" + std::to_string(exponent);
  } else if (exponent >= 0) {
    size_t wholeDigits = static_cast<size_t>(exponent) + 1;
    if (digitsOnly.size() <= wholeDigits) {
      result += digitsOnly + std::string(wholeDigits - digitsOnly.size(), '0');
    } else {
      result += digitsOnly.substr(0, wholeDigits) + "." + digitsOnly.substr(wholeDigits);
    }
  } else {
    result += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digitsOnly;
  }
  return result;
}

// ---- The ini files ----

Setup ReadSetup(const std::filesystem::path& exeDir) {
  base::IniFile ini(exeDir / std::string(kSetupFileName));
  Setup setup;
  setup.host = ini.ReadString("setup", "ip", DefaultServerAddress());
  setup.port = base::ParseInt(ini.ReadString("setup", "port", "")).value_or(kDefaultPort);
  setup.category = ini.ReadString("setup", "category", kDefaultCategory);
  setup.mainProgram = std::string(kMainProgram);
  return setup;
}

double ReadLocalVersion() {
  base::IniFile ini(Big5Path(kVersionFileName), std::string(kVersionFileName));
  std::string text = ini.ReadString("ver", "ver", "");
  if (text.empty()) return kDefaultVersion;
  return ParseVersion(text).value_or(kDefaultVersion);
}

void WriteLocalVersion(double version) {
  base::IniFile ini(Big5Path(kVersionFileName), std::string(kVersionFileName));
  ini.WriteString("ver", "ver", FormatVersion(version));
}

bool BuildUpdateList(const std::filesystem::path& listFile, double localVersion, double& newVersion,
                     std::vector<std::string>& updateFiles, std::vector<ListRow>& rows) {
  base::IniFile list(listFile);
  for (const std::string& section : list.ReadSections()) {
    std::optional<double> version = ParseVersion(section);
    if (!version) throw ConvertError(section);
    if (!(*version > localVersion)) continue;
    if (*version > newVersion) newVersion = *version;
    for (const std::string& key : list.ReadSection(section)) {
      std::string remark = list.ReadString(section, key, "");
      if (!IsSafeRelativePath(key)) continue;
      const std::string path = WithBackslashes(key);
      bool listed = std::any_of(updateFiles.begin(), updateFiles.end(), [&](const std::string& f) {
        return base::Big5EqualsIgnoreCase(WithBackslashes(f), path);
      });
      if (listed) continue;
      updateFiles.push_back(key);
      rows.push_back({key + remark, false});
    }
  }
  for (ListRow& row : rows) row.ticked = true;
  return !rows.empty();
}

}  // namespace updater
