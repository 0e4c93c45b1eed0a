// The wizard page's pictures, drawn in code: the image buttons that write a
// step's lines and the decorative picture beside step 3.
#pragma once

#include "ui/Picture.h"

namespace editor {

// 48 x 20: a green button with a white arrow pointing on to the script.
ui::Picture StepButtonPicture();
// 72 x 72: a round shield with two crossed swords.
ui::Picture FightPicture();

}  // namespace editor
