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

// The run-time library's texts for file errors.
inline constexpr std::string_view kCannotOpenFile = "Cannot open file %s";
inline constexpr std::string_view kCannotReadFile = "Cannot read file %s";
inline constexpr std::string_view kCannotCreateFile = "Cannot create file %s";
inline constexpr std::string_view kUnableToWrite = "Unable to write to %s";

// A file could not be opened, created, read or written. The message is the
// format with "%s" replaced by the file's name; the path itself stays
// available.
class FileError : public Error {
 public:
  FileError(std::string_view format, const std::filesystem::path& path)
      : Error(Format(format, PathText(path))), format_(format), path_(path) {}
  const std::filesystem::path& Path() const { return path_; }
  // The text the message was made from, "%s" standing for the file's name.
  const std::string& FormatText() const { return format_; }

 private:
  static std::string Format(std::string_view format, std::string_view name) {
    std::string message(format);
    size_t at = message.find("%s");
    if (at != std::string::npos) message.replace(at, 2, name);
    return message;
  }

  std::string format_;
  std::filesystem::path path_;
};

// The kinds the forms raise, under the class library's names, each with its
// text. They name the file by its path: a Big5 text converted by the
// standard library would read as another name, so none is taken.
// A file that cannot be opened for reading, or read.
class EFOpenError : public FileError {
 public:
  explicit EFOpenError(const std::filesystem::path& path) : FileError(kCannotOpenFile, path) {}
  explicit EFOpenError(std::string_view big5) = delete;
};

// A file that cannot be created (or replaced) for writing.
class EFCreateError : public FileError {
 public:
  explicit EFCreateError(const std::filesystem::path& path) : FileError(kCannotCreateFile, path) {}
  explicit EFCreateError(std::string_view big5) = delete;
};

// A file that was created but could not take all of its bytes.
class EWriteError : public FileError {
 public:
  explicit EWriteError(const std::filesystem::path& path) : FileError(kUnableToWrite, path) {}
  explicit EWriteError(std::string_view big5) = delete;
};

}  // namespace base
