// The pictures of the main window's bottom bar (16 x 16, transparent where
// nothing is drawn), for every speed button that shows the same action: the
// advanced editor's toolbar takes its save and open pictures from here.
#pragma once

#include "ui/Picture.h"

namespace editor {

ui::Picture SaveGlyph();      // a blue disk
ui::Picture OpenGlyph();      // an open yellow folder
ui::Picture AdvancedGlyph();  // a page with a pencil: the advanced editor
ui::Picture ClearGlyph();     // a red cross

}  // namespace editor
