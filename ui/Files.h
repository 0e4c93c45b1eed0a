// Windows only: the few file-system calls the forms make, on Big5 paths.
#pragma once

#include <string>
#include <string_view>

namespace ui {

// The whole file as bytes. Raises base::EFOpenError when it cannot be opened or read.
std::string ReadFileBytes(const std::string& fileName);

// Creates or replaces the file with exactly these bytes. Raises base::EFCreateError
// when it cannot be created, EWriteError when the bytes do not all go in.
void WriteFileBytes(const std::string& fileName, std::string_view bytes);

// Puts the complete file `finished` in the place of `target` in one step:
// at every moment the target is its old content or the new one, never a mix.
// An existing target is replaced unless it is read-only or a folder.
// `finished` is flushed to the disk before it moves, so that a power cut
// cannot leave the target's name on data that never got there. False when
// the target keeps what it held (also when `finished` cannot be flushed);
// `finished` then still exists.
bool MoveIntoPlace(const std::string& finished, const std::string& target);

bool FileExists(const std::string& fileName);
bool DirectoryExists(const std::string& dirName);
// One level only; false when it could not be made.
bool CreateDir(const std::string& dirName);

// The folder of the running program, with its trailing backslash.
std::string ProgramFolder();

}  // namespace ui
