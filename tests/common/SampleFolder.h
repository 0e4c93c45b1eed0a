// data/Setting/Default of this source tree: the sample product folder that
// tests read as a new user's editor would. ZUB_SOURCE_DIR is the tree's
// absolute path, given by the build (__FILE__ may be relative when the
// compiler runs through ccache).
#pragma once

#include <filesystem>
#include <string>

inline std::filesystem::path SampleFolder() {
  std::string source = ZUB_SOURCE_DIR;
#ifdef _WIN32
  // Under Wine an absolute Unix path lies on drive Z:.
  if (!source.empty() && source[0] == '/') source = "Z:" + source;
#endif
  return std::filesystem::path(source) / "data" / "Setting" / "Default";
}
