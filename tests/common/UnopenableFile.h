// A file that exists but that no one can open for reading, for tests of read
// errors on Linux. Tests may run as root, which ignores file modes, so it is
// a bound Unix socket: it exists as a file, and open() refuses it.
#pragma once

#ifndef _WIN32
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>

class UnopenableFile {
 public:
  explicit UnopenableFile(const std::filesystem::path& path) {
    fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_GE(fd_, 0);
    // A socket's name holds at most 107 bytes, and a build folder can lie
    // deeper than that: bind the bare file name from inside its folder.
    const std::filesystem::path name = path.filename();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    EXPECT_LT(name.native().size(), sizeof address.sun_path);
    name.native().copy(address.sun_path, sizeof address.sun_path - 1);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(path.has_parent_path() ? path.parent_path() : before);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    std::filesystem::current_path(before);
  }
  ~UnopenableFile() {
    if (fd_ >= 0) close(fd_);
  }
  UnopenableFile(const UnopenableFile&) = delete;
  UnopenableFile& operator=(const UnopenableFile&) = delete;

 private:
  int fd_ = -1;
};
#endif
