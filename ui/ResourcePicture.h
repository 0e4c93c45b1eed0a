// Windows only: a picture built into the program: a BITMAP resource of the
// running program, by name.
#pragma once

#include <string>

#include "ui/Picture.h"

namespace ui {

// An empty picture when the program holds no such bitmap.
Picture LoadResourcePicture(const std::wstring& name);

}  // namespace ui
