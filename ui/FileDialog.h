// Windows only: the open and save dialogs. Execute() goes through the
// application, so a test's responder can answer in place of the person.
#pragma once

#include <string>

#include "ui/Responder.h"

namespace ui {

class FileDialog {
 public:
  explicit FileDialog(FileDialogKind kind) : kind_(kind) {}

  // "description|pattern|description|pattern"
  void SetFilter(const std::string& filter) { filter_ = filter; }
  // Without the dot; added to a chosen name that has no extension.
  void SetDefaultExt(const std::string& ext) { defaultExt_ = ext; }
  void SetInitialDir(const std::string& dir) { initialDir_ = dir; }
  const std::string& InitialDir() const { return initialDir_; }
  void SetTitle(const std::string& title) { title_ = title; }
  // Before Execute: the proposed name; after a confirmed one: the chosen file.
  void SetFileName(const std::string& name) { fileName_ = name; }
  const std::string& FileName() const { return fileName_; }

  // True when the person confirmed a file.
  bool Execute();

 private:
  FileDialogKind kind_;
  std::string filter_;
  std::string defaultExt_;
  std::string initialDir_;
  std::string title_;
  std::string fileName_;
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
