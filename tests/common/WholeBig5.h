// Whether a text is whole Big5: every lead byte has its trail byte, so no
// cut has split a character.
#pragma once

#include <string_view>

#include "base/Big5Text.h"

inline bool WholeBig5(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (!base::IsBig5LeadByte(static_cast<unsigned char>(text[i]))) continue;
    if (++i == text.size() || !base::IsBig5TrailByte(static_cast<unsigned char>(text[i]))) {
      return false;
    }
  }
  return true;
}
