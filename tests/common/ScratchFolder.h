// A folder of its own for each test, below the test program's working folder
// (<root>/<test name>), made empty when the test starts and removed after it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

inline std::filesystem::path MakeScratchFolder(const char* root) {
  namespace fs = std::filesystem;
  fs::path dir = fs::absolute(root) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A test that failed half-way may have left files open; what cannot go stays.
inline void RemoveScratchFolder(const std::filesystem::path& dir) {
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}
