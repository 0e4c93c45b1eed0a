#include "base/IniFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "base/Big5Text.h"

namespace base {

namespace {

// The blanks the profile functions trim: the C white-space bytes and Ctrl+Z.
// None of them can be the second byte of a Big5 character.
bool IsIniBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0x1A;
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsIniBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && IsIniBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view TrimBoth(std::string_view text) {
  return TrimRight(TrimLeft(text));
}

// The profile functions keep names and values as C strings: a NUL ends them.
std::string_view CutAtNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

// A name as a caller asks for it: trimmed and, like a C string, ended by NUL.
std::string_view QueryName(std::string_view name) {
  return TrimBoth(CutAtNul(name));
}

char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Position of the last "]" of a line that starts with "[", skipping the
// second bytes of Big5 characters (0x5D can be one); npos when none.
size_t LastClosingBracket(std::string_view line) {
  size_t found = std::string_view::npos;
  for (size_t at = 1; at < line.size(); at += Big5CharLength(line, at)) {
    if (line[at] == ']') found = at;
  }
  return found;
}

std::string LineBody(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return std::string(line);
}

bool EndsWithLineBreak(std::string_view line) {
  return !line.empty() && (line.back() == '\n' || line.back() == '\r');
}

// Cuts a list of names into the block the profile functions hand over and
// splits it again as a caller walking the block does: the last name that
// does not fit is cut, and an empty name ends the walk.
class NameBlock {
 public:
  // False when the block is full.
  bool Add(std::string_view name) {
    if (room_ <= 1) return false;
    size_t taken = std::min(name.size(), room_ - 1);
    if (taken == 0) {
      room_ = 0;
      return false;
    }
    names_.emplace_back(name.substr(0, taken));
    room_ -= taken + 1;
    return true;
  }
  std::vector<std::string> Take() { return std::move(names_); }

 private:
  size_t room_ = kIniNameBlockBytes - 1;  // the last byte ends the block
  std::vector<std::string> names_;
};

std::string ReadAllBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

size_t Big5CharLength(std::string_view text, size_t at) {
  if (at + 1 < text.size() && IsBig5LeadByte(static_cast<unsigned char>(text[at])) &&
      IsBig5TrailByte(static_cast<unsigned char>(text[at + 1]))) {
    return 2;
  }
  return 1;
}

bool Big5EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  size_t at = 0;
  while (at < a.size()) {
    size_t length = Big5CharLength(a, at);
    if (length != Big5CharLength(b, at)) return false;
    if (length == 2) {
      if (a.substr(at, 2) != b.substr(at, 2)) return false;
    } else if (FoldAscii(a[at]) != FoldAscii(b[at])) {
      return false;
    }
    at += length;
  }
  return true;
}

IniFile::IniFile(std::filesystem::path path, std::string fileName)
    : path_(std::move(path)), fileName_(std::move(fileName)) {
  if (fileName_.empty()) {
    try {
      fileName_ = path_.string();
    } catch (const std::exception&) {
      // A name the platform cannot spell narrow; messages then name no file.
    }
  }
}

IniFile::Content IniFile::Parse(std::string bytes) {
  Content content;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      end = bytes.size();
    } else if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') {
      end += 2;
    } else {
      end += 1;
    }
    content.lines.push_back(bytes.substr(start, end - start));
    start = end;
  }

  content.sections.emplace_back();  // the lines before the first header
  for (size_t index = 0; index < content.lines.size(); ++index) {
    std::string body = LineBody(content.lines[index]);
    std::string_view line = TrimBoth(body);
    if (line.empty()) continue;
    if (line.front() == '[') {
      size_t close = LastClosingBracket(line);
      if (close != std::string_view::npos) {
        Section section;
        section.name = std::string(TrimBoth(CutAtNul(line.substr(1, close - 1))));
        section.headerLine = index;
        section.lastLine = index;
        content.sections.push_back(std::move(section));
        continue;
      }
    }
    Section& section = content.sections.back();
    section.lastLine = index;
    Key key;
    key.line = index;
    size_t equals = line.find('=');
    // Cut at a NUL first, then trimmed, as a lookup treats the name it is
    // given: a name listed by ReadSection must find its own key again.
    if (equals == std::string_view::npos) {
      key.name = std::string(QueryName(line));
    } else {
      // "=value" is a key with an empty name: a lookup of "" finds it, and
      // in the list of key names it ends the walk.
      key.name = std::string(QueryName(line.substr(0, equals)));
      key.value = std::string(TrimBoth(CutAtNul(line.substr(equals + 1))));
    }
    section.keys.push_back(std::move(key));
  }
  return content;
}

const IniFile::Content& IniFile::Loaded() const {
  if (!content_) content_ = Parse(ReadAllBytes(path_));
  return *content_;
}

// The lines before the first header form section "" when they hold any
// key; reads and writes both look there first, so what is written under ""
// is what is read back.
const IniFile::Section* IniFile::FindIn(const Content& content, std::string_view name) {
  std::string_view wanted = QueryName(name);
  for (size_t i = 0; i < content.sections.size(); ++i) {
    const Section& section = content.sections[i];
    if (i == 0 && section.keys.empty()) continue;
    if (Big5EqualsIgnoreCase(section.name, wanted)) return &section;
  }
  return nullptr;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
  return FindIn(Loaded(), name);
}

std::vector<std::string> IniFile::ReadSections() const {
  NameBlock block;
  const std::vector<Section>& sections = Loaded().sections;
  for (size_t i = 1; i < sections.size(); ++i) {
    if (sections[i].name.empty()) continue;
    if (!block.Add(sections[i].name)) break;
  }
  return block.Take();
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  NameBlock block;
  const Section* found = FindSection(section);
  if (!found) return {};
  for (const Key& key : found->keys) {
    if (!key.value) continue;
    if (!key.name.empty() && key.name.front() == ';') continue;  // a comment line
    if (!block.Add(key.name)) break;
  }
  return block.Take();
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  const Section* found = FindSection(section);
  if (!found) return std::string(defaultValue);
  std::string_view wanted = QueryName(key);
  for (const Key& k : found->keys) {
    if (!Big5EqualsIgnoreCase(k.name, wanted)) continue;
    if (!k.value) return std::string(defaultValue);
    std::string_view value = *k.value;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value.substr(0, kIniValueBytes));
  }
  return std::string(defaultValue);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // Start from the file as it is now, so that nothing written meanwhile is lost.
  std::string bytes;
  if (std::error_code error; std::filesystem::exists(path_, error)) bytes = ReadAllBytes(path_);
  content_ = Parse(bytes);
  Content& content = *content_;
  std::vector<std::string>& lines = content.lines;

  std::string lineBreak = "\r\n";
  for (const std::string& line : lines) {
    if (EndsWithLineBreak(line)) {
      lineBreak = line.substr(line.find_first_of("\r\n"));
      break;
    }
  }
  auto endLine = [&](size_t index) {
    if (!EndsWithLineBreak(lines[index])) lines[index] += lineBreak;
  };

  std::string_view sectionName = QueryName(section);
  std::string_view keyName = QueryName(key);
  const Section* target = FindIn(content, sectionName);

  if (target) {
    auto existing = std::find_if(target->keys.begin(), target->keys.end(), [&](const Key& k) {
      return Big5EqualsIgnoreCase(k.name, keyName);
    });
    if (existing != target->keys.end()) {
      std::string& line = lines[existing->line];
      std::string ending = EndsWithLineBreak(line) ? line.substr(line.find_first_of("\r\n")) : "";
      line = existing->name + "=" + std::string(value) + ending;
    } else {
      endLine(target->lastLine);
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(target->lastLine) + 1,
                   std::string(keyName) + "=" + std::string(value) + lineBreak);
    }
  } else {
    if (!lines.empty()) endLine(lines.size() - 1);
    lines.push_back("[" + std::string(sectionName) + "]" + lineBreak);
    lines.push_back(std::string(keyName) + "=" + std::string(value) + lineBreak);
  }

  std::string written;
  for (const std::string& line : lines) written += line;
  {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    if (out) out.write(written.data(), static_cast<std::streamsize>(written.size()));
    if (out) out.close();
    if (!out) {
      content_.reset();
      throw IniWriteError(fileName_);
    }
  }
  content_ = Parse(std::move(written));
}

}  // namespace base
