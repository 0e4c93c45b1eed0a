// Ini files read and written the way the Windows profile functions
// (GetPrivateProfileString, WritePrivateProfileString) treat them, on Big5
// bytes and on every platform:
//   - a section starts at a line whose first non-blank byte is "[" and that
//     holds a "]"; its name is what stands between "[" and the last "]";
//   - any other line is a key: its name is what stands before the first "=",
//     its value what follows it; a line without "=" is a key without a value,
//     which a lookup finds but whose value reads as the default; "=value"
//     is a key with an empty name;
//   - blanks around names and values are trimmed, a NUL byte ends a name or
//     a value, lines before the first section belong to no section;
//   - names are found without regard to the letter case of ASCII letters;
//     the second byte of a Big5 character is never folded;
//   - of two sections with the same name only the first is searched, while
//     the list of section names carries both;
//   - a missing or unreadable file reads as empty.
// The class reads the file at its first use and keeps what it read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Errors.h"

namespace base {

// The profile functions hand lists of names over in one block of this many
// bytes (names ended by NUL, the block by one more); the last name that does
// not fit is cut and the rest are left out.
inline constexpr size_t kIniNameBlockBytes = 16384;
// A value is read into a buffer of 2,048 bytes, so at most 2,047 arrive.
inline constexpr size_t kIniValueBytes = 2047;

inline constexpr std::string_view kIniWriteErrorFormat = "Unable to write to %s";

// Raised when a value cannot be written: kIniWriteErrorFormat with the file's
// name.
class IniWriteError : public Error {
 public:
  explicit IniWriteError(const std::string& fileName) : Error(Format(fileName)) {}

 private:
  static std::string Format(const std::string& fileName) {
    std::string message(kIniWriteErrorFormat);
    return message.replace(message.find("%s"), 2, fileName);
  }
};

// Compares two Big5 texts, folding the letter case of ASCII letters only. A
// byte of 0x81 to 0xFE and a valid second byte after it form one character
// that must match exactly: second bytes such as 0x41 ("A") or 0x61 ("a")
// belong to different characters and must not be folded into each other.
bool Big5EqualsIgnoreCase(std::string_view a, std::string_view b);

// Length in bytes (1 or 2) of the Big5 character that starts at `at`.
size_t Big5CharLength(std::string_view text, size_t at);

class IniFile {
 public:
  // `fileName` is the name that error messages give (Big5); by default the
  // path as the platform spells it.
  explicit IniFile(std::filesystem::path path, std::string fileName = {});

  const std::filesystem::path& Path() const { return path_; }
  const std::string& FileName() const { return fileName_; }

  // The names of all sections in file order, duplicates included.
  std::vector<std::string> ReadSections() const;
  // The names of the keys of `section` that have a value, in file order.
  std::vector<std::string> ReadSection(std::string_view section) const;
  // The value of `key` in `section`, cut to kIniValueBytes; one pair of
  // quotes (" or ') around the whole value is removed. `defaultValue` when
  // the section, the key or its "=" is missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;

  // Sets `key` of `section` to `value`. An existing key line is replaced; a
  // new key goes after the last line of its section; a new section goes at
  // the end of the file. Every other line keeps its bytes. The file is
  // created when missing, its folder is not. Raises IniWriteError. What is
  // written reads back when the names are whole Big5 text (a lead byte at the
  // end of a section name would take the "]" after it as its second byte),
  // hold no line break, NUL or "=", and the key does not start with "[".
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

 private:
  struct Key {
    std::string name;
    std::optional<std::string> value;  // none: the line has no "="
    size_t line = 0;
  };
  struct Section {
    std::string name;
    std::vector<Key> keys;
    size_t headerLine = 0;
    size_t lastLine = 0;  // the last line that is not blank
  };
  struct Content {
    std::vector<std::string> lines;  // each with its own line break, if any
    std::vector<Section> sections;   // sections[0]: the lines before any header
  };

  static Content Parse(std::string bytes);
  const Content& Loaded() const;
  static const Section* FindIn(const Content& content, std::string_view name);
  const Section* FindSection(std::string_view name) const;

  std::filesystem::path path_;
  std::string fileName_;
  mutable std::optional<Content> content_;
};

}  // namespace base
