// This source tree as tests read it: SourceTree() is its root, SampleFolder()
// its data/Setting/Default, the sample product folder that tests read as a
// new user's editor would. ZUB_SOURCE_DIR is the tree's absolute path, given
// by the build (__FILE__ may be relative when the compiler runs through
// ccache).
#pragma once

#include <filesystem>
#include <string>

inline std::filesystem::path SourceTree() {
  std::string source = ZUB_SOURCE_DIR;
#ifdef _WIN32
  // Under Wine an absolute Unix path lies on drive Z:.
  if (!source.empty() && source[0] == '/') source = "Z:" + source;
#endif
  return std::filesystem::path(source);
}

inline std::filesystem::path SampleFolder() {
  return SourceTree() / "data" / "Setting" / "Default";
}
