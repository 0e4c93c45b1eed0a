// Downloads one file with the updater's FTP client and prints the bytes and
// the seconds of connect plus retrieval:
//   ftp_bench HOST PORT USER PASSWORD REMOTE LOCAL
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "ftp/FtpClient.h"

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: ftp_bench HOST PORT USER PASSWORD REMOTE LOCAL\n");
    return 2;
  }
  ftp::FtpClient client;
  client.Host = argv[1];
  client.Port = std::atoi(argv[2]);
  client.UserID = argv[3];
  client.Password = argv[4];
  long packets = 0;
  client.OnPacketRecvd = [&] { ++packets; };
  try {
    auto start = std::chrono::steady_clock::now();
    client.Connect();
    client.Retrieve(argv[5], std::filesystem::path(argv[6]));
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%lld %.6f %ld\n", static_cast<long long>(client.ByteTotal()), took.count(),
                packets);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ftp_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
