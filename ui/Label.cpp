// Windows only: a label.
#include "ui/Label.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "ui/Application.h"
#include "ui/Text.h"

namespace ui {

namespace {

// The lines of a word-wrapped caption: each as long as fits the width,
// broken after the last blank that fits or, in a run without blanks (Chinese
// text has none), after the last character that fits. Wine's DrawText breaks
// only at blanks and would cut such a line at the edge.
std::vector<std::wstring> WrapLines(HDC dc, const std::wstring& text, int width) {
  // Empty text still yields one empty line, and a trailing line break yields a final empty line,
  // so the height of a wrapped label counts it.
  std::vector<std::wstring> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring_view rest(text.data() + start, end - start);
    do {
      int fit = 0;
      SIZE size{};
      // fit receives how many leading characters of the rest fit within width pixels.
      GetTextExtentExPointW(dc, rest.data(), static_cast<int>(rest.size()), width, &fit, nullptr,
                            &size);
      size_t take = rest.size();
      if (static_cast<size_t>(fit) < rest.size()) {
        // The search window includes one character past the fit, so a blank just beyond the edge
        // still counts as a break. For example, in "hello world" with fit 7, the window is "hello
        // wo", the blank is at 5, and take is 6, giving "hello " and then "world".
        size_t blank = rest.substr(0, static_cast<size_t>(fit) + 1).find_last_of(L' ');
        // A blank at position 0 is ignored. Taking at least one character means that, even when
        // nothing fits, each pass consumes text and the loop ends.
        take = blank != std::wstring_view::npos && blank > 0 ? blank + 1 : std::max<size_t>(fit, 1);
      }
      lines.emplace_back(rest.substr(0, take));
      rest.remove_prefix(take);
    } while (!rest.empty());
    if (end == text.size()) break;
    // A CR/LF pair counts as one break, and a lone CR or LF also ends a line.
    start = end + (text.compare(end, 2, L"\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

}  // namespace

Label::Label(Control* parent, const Rect& bounds, const std::string& caption)
    : Control(parent, bounds), caption_(caption) {
  // An auto-sized label takes the size of its text at once, whatever the bounds passed in.
  AdjustSize();
}

void Label::SetCaption(const std::string& caption) {
  caption_ = caption;
  AdjustSize();
  Invalidate();
}

void Label::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustSize();
}

void Label::SetTransparent(bool transparent) {
  transparent_ = transparent;
  Invalidate();
}

void Label::SetAlignment(TextAlign alignment) {
  alignment_ = alignment;
  Invalidate();
}

void Label::SetWordWrap(bool wordWrap) {
  wordWrap_ = wordWrap;
  AdjustSize();
  Invalidate();
}

void Label::FontChanged() {
  AdjustSize();
  // Resized before the base reacts to the new font, so any repaint it triggers sees the new size.
  Control::FontChanged();
}

unsigned Label::DrawFlags() const {
  unsigned flags = DT_NOPREFIX | (wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE);
  if (alignment_ == TextAlign::Center) flags |= DT_CENTER;
  if (alignment_ == TextAlign::Right) flags |= DT_RIGHT;
  return flags;
}

void Label::AdjustSize() {
  if (!autoSize_) return;
  // The label has no window of its own, so its text is measured on a screen DC with the label's
  // font selected.
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, App().FontHandle(GetFont()));
  // An empty caption keeps the height of one line of text.
  std::wstring text = caption_.empty() ? L" " : Widen(caption_);
  // Without wrapping, the right edge is 0 and DT_CALCRECT widens it to the width of the single
  // line; with wrapping the label keeps its width and only the height is computed.
  RECT r{0, 0, wordWrap_ ? Width() : 0, 0};
  if (wordWrap_) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The height is the number of wrapped lines times the font's line height, which is the same
    // count Paint draws.
    r.bottom = static_cast<LONG>(WrapLines(dc, text, Width()).size()) * metrics.tmHeight;
  } else {
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DrawFlags() | DT_CALCRECT);
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // An empty caption was measured as a blank for its height, but the label collapses to zero
  // width.
  int width = caption_.empty() ? 0 : r.right;
  SetBounds({Left(), Top(), wordWrap_ ? Width() : width, r.bottom});
}

void Label::Paint(HDC dc) {
  // The rect is in the parent's coordinates, because the label paints onto the surface of the
  // window it sits on.
  RECT r{Left(), Top(), Left() + Width(), Top() + Height()};
  if (!transparent_) FillRect(dc, &r, App().BrushHandle(GetColor()));
  HGDIOBJ old = SelectObject(dc, App().FontHandle(GetFont()));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ToColorRef(Usable() ? GetFont().color : kGrayText));
  std::wstring text = Widen(caption_);
  if (wordWrap_) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    for (const std::wstring& line : WrapLines(dc, text, Width())) {
      DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &r,
                (DrawFlags() & ~DT_WORDBREAK) | DT_SINGLELINE);
      r.top += metrics.tmHeight;
      // Lines below the bottom of the label are not drawn.
      if (r.top >= r.bottom) break;
    }
  } else {
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DrawFlags());
  }
  SelectObject(dc, old);
}

}  // namespace ui
