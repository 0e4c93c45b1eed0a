// Windows only: a page control and its pages.
#include "ui/PageControl.h"

#include <commctrl.h>

#include <algorithm>

#include "ui/Application.h"
#include "ui/Text.h"

namespace ui {

// TCS_BOTTOM puts the tabs below the pages. WS_EX_CONTROLPARENT lets dialog keyboard navigation
// reach the controls on the pages.
PageControl::PageControl(Control* parent, const Rect& bounds, TabPosition tabs)
    : Control(parent, bounds) {
  // A click on the tabs takes the focus, so a memo on the page being left
  // sees it go (its exit event) before the page changes.
  CreateHandle(WS_EX_CONTROLPARENT, WC_TABCONTROLW,
               WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | TCS_FOCUSONBUTTONDOWN |
                   (tabs == TabPosition::Bottom ? TCS_BOTTOM : 0));
}

// Linear search of pages_. The result is -1 when no page is active or the active one has been
// removed.
int PageControl::ActivePageIndex() const {
  auto it = std::find(pages_.begin(), pages_.end(), active_);
  return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

void PageControl::SetActivePage(TabSheet* page) {
  // A page that was never added to this control is ignored.
  if (std::find(pages_.begin(), pages_.end(), page) == pages_.end()) return;
  active_ = page;
  // Sets the tab selection to match active_; TCM_SETCURSEL sends no TCN_SELCHANGE, so HandleNotify
  // and OnChange do not run.
  SendMessageW(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(ActivePageIndex()), 0);
  ShowActive();
}

// Every page except the active one is hidden before the active one is shown; with no active page,
// all are hidden.
void PageControl::ShowActive() {
  for (TabSheet* page : pages_) {
    if (page != active_) page->SetVisible(false);
  }
  if (active_) active_->SetVisible(true);
}

bool PageControl::HandleNotify(const NMHDR& header, LRESULT& result) {
  if (header.code != TCN_SELCHANGE) return false;
  int index = static_cast<int>(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0));
  // A selection outside pages_ leaves active_ unchanged, yet OnChange is still called below.
  if (index >= 0 && index < PageCount()) {
    active_ = pages_[static_cast<size_t>(index)];
    ShowActive();
  }
  result = 0;
  CallHandler(OnChange);
  return true;
}

void PageControl::Resized() {
  RECT display{0, 0, Width(), Height()};
  // With FALSE, TCM_ADJUSTRECT turns the control's whole client rect into the display area beneath
  // the tabs. Every page is then given exactly that area.
  SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  for (TabSheet* page : pages_) {
    page->SetBounds(
        {display.left, display.top, display.right - display.left, display.bottom - display.top});
  }
}

// Called from the TabSheet constructor, so the tab's caption is the one passed there. The first
// page added becomes active, and later ones stay hidden.
void PageControl::AddPage(TabSheet* page) {
  pages_.push_back(page);
  std::wstring text = Widen(page->Caption());
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text.data();
  SendMessageW(Handle(), TCM_INSERTITEMW, pages_.size() - 1, reinterpret_cast<LPARAM>(&item));
  Resized();
  if (!active_) SetActivePage(page);
}

void PageControl::RemovePage(TabSheet* page) {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it == pages_.end()) return;
  // The tab is only deleted while the tab control still has a window. Without one, only the
  // bookkeeping in pages_ is updated.
  if (Handle()) SendMessageW(Handle(), TCM_DELETEITEM, it - pages_.begin(), 0);
  pages_.erase(it);
  if (active_ == page) {
    active_ = nullptr;
    // When the active page goes, the first remaining page takes its place, but only while the
    // window exists; otherwise no page is active.
    if (!pages_.empty() && Handle()) SetActivePage(pages_.front());
  }
}

void PageControl::SetTabText(int index, const std::string& caption) {
  std::wstring text = Widen(caption);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text.data();
  SendMessageW(Handle(), TCM_SETITEMW, index, reinterpret_cast<LPARAM>(&item));
}

// A sheet starts hidden at the owner's full size, and AddPage then shrinks it to the display area.
TabSheet::TabSheet(PageControl* owner, const std::string& caption)
    : Control(owner, {0, 0, owner->Width(), owner->Height()}, false),
      owner_(owner),
      caption_(caption) {
  SetColor(kBtnFace);
  CreateContainer(WS_EX_CONTROLPARENT, 0);
  owner_->AddPage(this);
}

TabSheet::~TabSheet() {
  // Unregisters from the owner only while the sheet still has a parent.
  if (Parent()) owner_->RemovePage(this);
}

void TabSheet::SetCaption(const std::string& caption) {
  caption_ = caption;
  // The tab is found by the sheet's current position in pages_.
  if (Parent()) owner_->SetTabText(PageIndex(), caption);
}

int TabSheet::PageIndex() const {
  const auto& pages = owner_->pages_;
  auto it = std::find(pages.begin(), pages.end(), this);
  return it == pages.end() ? -1 : static_cast<int>(it - pages.begin());
}

}  // namespace ui
