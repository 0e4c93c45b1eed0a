// Windows only: the few file-system calls the forms make. They take paths as
// the system gives them (UTF-16), so a folder whose name holds characters
// Big5 lacks (é, 载) works like any other; a name built from Big5 text joins
// a folder through base::Big5Path.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ui {

// The whole file as bytes. Raises base::EFOpenError when it cannot be opened or read.
std::string ReadFileBytes(const std::filesystem::path& file);

// Creates or replaces the file with exactly these bytes. Raises base::EFCreateError
// when it cannot be created, EWriteError when the bytes do not all go in.
void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes);

// Puts the complete file `finished` in the place of `target` in one step:
// at every moment the target is its old content or the new one, never a mix.
// An existing target is replaced unless it is read-only or a folder.
// `finished` is flushed to the disk before it moves, so that a power cut
// cannot leave the target's name on data that never got there. False when
// the target keeps what it held (also when `finished` cannot be flushed);
// `finished` then still exists.
bool MoveIntoPlace(const std::filesystem::path& finished, const std::filesystem::path& target);

bool FileExists(const std::filesystem::path& file);
bool DirectoryExists(const std::filesystem::path& dir);
// One level only; false when it could not be made.
bool CreateDir(const std::filesystem::path& dir);

// The folder of the running program, with its trailing backslash.
std::filesystem::path ProgramFolder();

// Big5 text is no path: the standard library would read its bytes in another
// code page. These catch such a call when it is compiled.
std::string ReadFileBytes(std::string_view big5) = delete;
void WriteFileBytes(std::string_view big5, std::string_view bytes) = delete;
bool FileExists(std::string_view big5) = delete;
bool DirectoryExists(std::string_view big5) = delete;
bool CreateDir(std::string_view big5) = delete;

}  // namespace ui
