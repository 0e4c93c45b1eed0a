// Errors that the run-time layer raises as exceptions. Their messages are the
// texts users see in the default error box (or the updater's status line), in
// Big5 like every other string of the product.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/Big5Wide.h"

namespace base {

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
