/*
 * Builds the texts an update run shows. FileText and BytesText put kProgressIndent before the file
 * count and the bytes received, and EndText gives the closing line. FailureText and
 * UnsupportedText map a transaction type to its pair in kTransTexts; a type outside the table gets
 * nothing.
 */
#include "updater/RunTexts.h"

#include <array>
#include <cstdio>

#include "updater/UpdateList.h"

namespace updater {

namespace {

// The two texts of one transaction type, one for when it fails and one for when it is unsupported.
struct TransTexts {
  std::string_view failure;
  std::string_view unsupported;
};

// Indexed by transaction type.
constexpr std::array<TransTexts, 15> kTransTexts{{
    {"ChangeDir failure", "ChangeDir unsupported"},
    {"MakeDir failure", "MakeDir unsupported"},
    {"Delete failure", "Delete unsupported"},
    {"RemoveDir failure", "RemoveDir unsupported"},
    {"List failure", "List unsupported"},
    {"Rename failure", "Rename unsupported"},
    {"UploadRestore failure", "UploadRestore unsupported"},
    {"DownloadRestore failure", "DownloadRestore unsupported"},
    {"下載失敗！", "Download unsupported"},
    {"連接失敗！", "Upload unsupported"},
    {"UploadAppend failure", "UploadAppend unsupported"},
    {"ReInit failure", "ReInit unsupported"},
    {"Allocate failure", "Allocate unsupported"},
    {"NList failure", "NList unsupported"},
    {"DoCommand failure", "DoCommand unsupported"},
}};

const TransTexts* TextsOf(int32_t transType) {
  // Only types 0 to 14 index the table; -1 or 15 gives nullptr, which both public lookups turn
  // into nothing.
  if (transType < 0 || transType >= static_cast<int32_t>(kTransTexts.size())) return nullptr;
  return &kTransTexts[static_cast<size_t>(transType)];
}

}  // namespace

std::string FileText(int32_t fileTotal, int32_t fileIndex, std::string_view rowText) {
  std::string text(kProgressIndent);
  // The counts are plain decimals from std::to_string, and the row text is appended unchanged.
  text += "共" + std::to_string(fileTotal) + "個文件!";
  text += "正在下載第" + std::to_string(fileIndex) + "個文件更新到";
  text += rowText;
  return text;
}

std::string BytesText(int64_t count, int64_t sizeBytes) {
  std::string text(kProgressIndent);
  text += "已下載" + std::to_string(count) + "字節,";
  // The count stays in whole bytes, while the total is shown in kilobytes with the locale's
  // decimal separator.
  text += "共計:" + KilobytesText(sizeBytes, LocaleDecimalSeparator()) + "k";
  return text;
}

std::string EndText() {
  return std::string(kProgressIndent) + "文件更新完畢！";
}

std::string KilobytesText(int64_t bytes, char separator) {
  char buffer[64];
  // %G is the general format: trailing zeros dropped, the exponent form only
  // past 10 integer digits (files of over 9 TB) or below 0.0001.
  std::snprintf(buffer, sizeof buffer, "%.10G", static_cast<double>(bytes) / 1024.0);
  // 1536 bytes print as "1.5" and become "1,5" with a ',' separator; 2048 bytes print as "2", with
  // no separator to replace.
  std::string text(buffer);
  for (char& c : text) {
    if (c == '.') c = separator;
  }
  return text;
}

// Nothing is returned for a type outside the table, so a caller must supply its own text.
std::optional<std::string_view> FailureText(int32_t transType) {
  const TransTexts* texts = TextsOf(transType);
  if (!texts) return std::nullopt;
  return texts->failure;
}

std::optional<std::string_view> UnsupportedText(int32_t transType) {
  const TransTexts* texts = TextsOf(transType);
  if (!texts) return std::nullopt;
  return texts->unsupported;
}

}  // namespace updater
