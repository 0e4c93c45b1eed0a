// Windows only: a page control (the common tab control) and its pages. Each
// TabSheet is a container window inside the tab control; only the active one
// is shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/Control.h"

namespace ui {

class TabSheet;

enum class TabPosition { Top, Bottom };

class PageControl : public Control {
 public:
  PageControl(Control* parent, const Rect& bounds, TabPosition tabs = TabPosition::Top);

  int PageCount() const { return static_cast<int>(pages_.size()); }
  TabSheet* Page(int index) const { return pages_.at(static_cast<size_t>(index)); }
  TabSheet* ActivePage() const { return active_; }
  int ActivePageIndex() const;
  // Turns to the page as code does: OnChange does not run.
  void SetActivePage(TabSheet* page);

  // The user turned to another page.
  std::function<void()> OnChange;

 protected:
  bool HandleNotify(const NMHDR& header, LRESULT& result) override;
  void Resized() override;

 private:
  friend class TabSheet;
  void AddPage(TabSheet* page);
  void RemovePage(TabSheet* page);
  void SetTabText(int index, const std::string& caption);
  void ShowActive();

  std::vector<TabSheet*> pages_;
  TabSheet* active_ = nullptr;
};

class TabSheet : public Control {
 public:
  TabSheet(PageControl* owner, const std::string& caption);
  ~TabSheet() override;

  PageControl* Owner() const { return owner_; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  int PageIndex() const;

 private:
  PageControl* owner_;
  std::string caption_;
};

}  // namespace ui
