// Windows only: a flat progress gauge, drawn by us: a bar for the progress
// over the range and the rounded percentage with " %" over it.
#pragma once

#include <cstdint>
#include <string>

#include "ui/Control.h"

namespace ui {

class Gauge : public Control {
 public:
  Gauge(Control* parent, const Rect& bounds);

  int64_t MinValue() const { return min_; }
  int64_t MaxValue() const { return max_; }
  int64_t Progress() const { return progress_; }
  void SetMinValue(int64_t value);
  void SetMaxValue(int64_t value);
  // Kept as given; drawn clamped to the range.
  void SetProgress(int64_t value);

  // The rounded percentage of the range that the clamped progress covers; 0
  // when the range is empty.
  int PercentDone() const;
  // What stands over the bar: "<percent> %", or nothing with ShowText off.
  std::string Text() const;
  void SetShowText(bool show);

  void SetBorderColor(Color color);
  // The inner line of the border, between it and the bar.
  void SetAdvBorderColor(Color color);
  void SetBarColor(Color color);

 protected:
  void Paint(HDC dc) override;

 private:
  int64_t min_ = 0;
  int64_t max_ = 100;
  int64_t progress_ = 0;
  bool showText_ = true;
  Color border_ = kBlack;
  Color advBorder_ = kBlack;
  Color bar_ = SystemColor(COLOR_HIGHLIGHT);
};

}  // namespace ui
