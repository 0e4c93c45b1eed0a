// Windows only: the file errors our forms raise, with the texts users of the
// class library know. They reach Application's uncaught-error handler.
#pragma once

#include <stdexcept>
#include <string>

namespace ui {

class EFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file that cannot be created (or replaced) for writing.
class EFCreateError : public EFileError {
 public:
  explicit EFCreateError(const std::string& fileName)
      : EFileError("Cannot create file " + fileName) {}
};

// A file that cannot be opened for reading.
class EFOpenError : public EFileError {
 public:
  explicit EFOpenError(const std::string& fileName) : EFileError("Cannot open file " + fileName) {}
};

// A file that was created but could not take all of its bytes.
class EWriteError : public EFileError {
 public:
  explicit EWriteError(const std::string& fileName)
      : EFileError("Unable to write to " + fileName) {}
};

}  // namespace ui
