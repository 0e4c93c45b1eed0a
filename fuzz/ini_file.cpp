// The ini reader and writer on any file: no crash; a value written under a
// listed or new name reads back, and the other keys keep their values.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/Big5Text.h"
#include "base/IniFile.h"
#include "fuzz/FuzzFile.h"

namespace {

using Values = std::map<std::pair<std::string, std::string>, std::string>;

// Every listed key of every listed section and its value, as read by the
// lookups (the first section and key of a name win, as for any reader).
Values ReadAll(const base::IniFile& ini) {
  Values values;
  std::vector<std::string> sections = ini.ReadSections();
  sections.push_back("");
  for (const std::string& section : sections) {
    for (const std::string& key : ini.ReadSection(section)) {
      values.emplace(std::make_pair(section, key), ini.ReadString(section, key, "\x01"));
    }
  }
  return values;
}

// A name the writer can take: no "=", line break or NUL, no "[" first once
// trimmed, and whole Big5 characters (a lead byte at the end of a section
// name would take the "]" after it as its second byte).
std::string NameFrom(const std::string& text) {
  std::string name;
  for (char c : text) {
    if (c != '=' && c != '\r' && c != '\n' && c != '\0') name += c;
  }
  for (size_t at = 0; at < name.size();) {
    size_t length = base::Big5CharLength(name, at);
    unsigned char byte = static_cast<unsigned char>(name[at]);
    if (length == 1 && byte >= 0x81 && byte <= 0xFE) {
      name.erase(at, 1);  // a lead byte without its second byte
    } else {
      at += length;
    }
  }
  for (;;) {
    name = base::Trim(name);
    if (name.empty() || name.front() != '[') return name;
    name.erase(0, 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const bool listedSection = input.ConsumeBool();
  const bool listedKey = input.ConsumeBool();
  const size_t pick = input.ConsumeIntegral<uint16_t>();
  std::string newSection = NameFrom(input.ConsumeRandomLengthString(12));
  std::string newKey = NameFrom(input.ConsumeRandomLengthString(12));
  std::string value;
  for (char c : input.ConsumeRandomLengthString(12)) {
    value += static_cast<char>('a' + static_cast<unsigned char>(c) % 26);
  }
  const std::string file = input.ConsumeRemainingBytesAsString();

  std::filesystem::path path = fuzz::ScratchFile(file, "input.ini");
  base::IniFile ini(path);
  Values before = ReadAll(ini);

  // The target: a listed name, or a new one from the input.
  std::string section = newSection, key = newKey;
  if ((listedSection || listedKey) && !before.empty()) {
    auto it = before.begin();
    std::advance(it, pick % before.size());
    if (listedSection) section = it->first.first;
    if (listedKey) key = it->first.second;
  }
  ini.WriteString(section, key, value);

  base::IniFile reread(path);
  if (reread.ReadString(section, key, "\x01") != value) {
    fuzz::Fail("a written value does not read back",
               "[" + section + "] " + key + "=" + value + "\n" + file);
  }
  // Nothing else changed: every other key the first read listed still
  // reads the same (a key that shares the written name is the written one).
  for (const auto& [name, old] : before) {
    if (base::Big5EqualsIgnoreCase(base::Trim(name.second), base::Trim(key))) continue;
    if (reread.ReadString(name.first, name.second, "\x01") != old) {
      fuzz::Fail("a write changed another key");
    }
  }
  return 0;
}
