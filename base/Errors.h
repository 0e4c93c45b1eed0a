// Errors that the run-time layer raises as exceptions. Their messages are the
// texts users see in the default error box (or the updater's status line), in
// Big5 like every other string of the product.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <locale.h>
#include <stdlib.h>
#endif

namespace base {

// A path as Big5 text for a message. Windows keeps paths in UTF-16 and the
// library's narrow form of them is UTF-8, which would show as garbage in a
// Big5 message, so the wide form is converted with code page 950 as the
// system converts it (a character that Big5 lacks becomes its nearest
// look-alike or "?"). Elsewhere the path's bytes are taken as they are.
inline std::string PathText(const std::filesystem::path& path) {
#ifdef _WIN32
  static const _locale_t big5 = _create_locale(LC_CTYPE, ".950");
  const std::wstring& wide = path.native();
  std::string text;
  for (size_t i = 0; i < wide.size(); ++i) {
    char bytes[8];
    int size = 0;
    if (wide[i] >= 0xD800 && wide[i] < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] < 0xE000) {
      ++i;  // a surrogate pair: one character, beyond anything Big5 holds
    } else if (big5 != nullptr && _wctomb_s_l(&size, bytes, sizeof bytes, wide[i], big5) == 0 &&
               size > 0) {
      text.append(bytes, static_cast<size_t>(size));
      continue;
    }
    text.push_back('?');
  }
  return text;
#else
  return path.string();
#endif
}

// An error whose message is shown to the user as it stands.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// A file that exists could not be opened, read or written. The message is
// the format with "%s" replaced by the path; the path itself stays available.
class FileError : public Error {
 public:
  FileError(std::string_view format, const std::filesystem::path& path)
      : Error(Format(format, path)), path_(path) {}
  const std::filesystem::path& Path() const { return path_; }

 private:
  static std::string Format(std::string_view format, const std::filesystem::path& path) {
    std::string message(format);
    size_t at = message.find("%s");
    if (at != std::string::npos) message.replace(at, 2, PathText(path));
    return message;
  }

  std::filesystem::path path_;
};

// The library's texts for file errors.
inline constexpr std::string_view kCannotOpenFile = "Cannot open file %s";
inline constexpr std::string_view kCannotReadFile = "Cannot read file %s";

}  // namespace base
