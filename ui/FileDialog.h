// Windows only: the open and save dialogs. Execute() goes through the
// application, so a test's responder can answer in place of the person.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "ui/Responder.h"

namespace ui {

class FileDialog {
 public:
  explicit FileDialog(FileDialogKind kind) : kind_(kind) {}

  // "description|pattern|description|pattern"
  void SetFilter(const std::string& filter) { filter_ = filter; }
  // Without the dot; added to a chosen name that has no extension.
  void SetDefaultExt(const std::string& ext) { defaultExt_ = ext; }
  void SetInitialDir(const std::filesystem::path& dir) { initialDir_ = dir; }
  const std::filesystem::path& InitialDir() const { return initialDir_; }
  void SetTitle(const std::string& title) { title_ = title; }
  // Before Execute: the proposed name; after a confirmed one: the chosen file.
  // A name proposed from Big5 text comes through base::Big5Path.
  void SetFileName(const std::filesystem::path& name) { fileName_ = name; }
  const std::filesystem::path& FileName() const { return fileName_; }
  // Big5 text is no path (see ui/Files.h).
  void SetInitialDir(std::string_view big5) = delete;
  void SetFileName(std::string_view big5) = delete;

  // True when the person confirmed a file.
  bool Execute();

 private:
  FileDialogKind kind_;
  std::string filter_;
  std::string defaultExt_;
  std::filesystem::path initialDir_;
  std::string title_;
  std::filesystem::path fileName_;
};

class OpenDialog : public FileDialog {
 public:
  OpenDialog() : FileDialog(FileDialogKind::Open) {}
};

class SaveDialog : public FileDialog {
 public:
  SaveDialog() : FileDialog(FileDialogKind::Save) {}
};

}  // namespace ui
