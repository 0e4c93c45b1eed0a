// The texts the updater's window shows during a run: the current-file line,
// the byte counts, the end of the run, and the failure and unsupported texts
// by transaction type. Portable, so they are tested without a window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace updater {

// The status texts of the run.
inline constexpr std::string_view kGettingListText = "正在獲得更新列表！";
inline constexpr std::string_view kConnectedText = "連接更新服務器成功！";
inline constexpr std::string_view kConnectFailedText = "連接升級站點失敗！";
inline constexpr std::string_view kDisconnectedText = "連接失敗,斷開更新服務器！";
inline constexpr std::string_view kConnectingText = "正在連接升級站點！";
inline constexpr std::string_view kServerGoneText = "更新服務器已經斷開，不能升級！";
inline constexpr std::string_view kAlreadyConnectedText = "升級服務器已經連接！";

// Why every check fails after "連接" fetched a manifest other than the one
// the update list was read under.
inline constexpr std::string_view kOtherManifestReason =
    "manifest differs from the one the update list was read under";

// The three progress texts start with these twelve blanks.
inline constexpr std::string_view kProgressIndent = "            ";

// "共<total>個文件!正在下載第<index>個文件更新到<row>", indented.
std::string FileText(int32_t fileTotal, int32_t fileIndex, std::string_view rowText);

// "已下載<count>字節,共計:<size in kilobytes>k", indented.
std::string BytesText(int64_t count, int64_t sizeBytes);

// "文件更新完畢！", indented.
std::string EndText();

// Bytes as kilobytes (bytes / 1024) in general format: up to 10 significant
// digits, no trailing zeros, `separator` as the decimal separator. 12,640
// bytes give "12.34375", 0 gives "0".
std::string KilobytesText(int64_t bytes, char separator);

// The current-file line after a failed retrieval of transaction type
// `transType`; nothing for a type that has no text.
std::optional<std::string_view> FailureText(int32_t transType);

// The message box after an unsupported reply; nothing for a type without one.
std::optional<std::string_view> UnsupportedText(int32_t transType);

}  // namespace updater
