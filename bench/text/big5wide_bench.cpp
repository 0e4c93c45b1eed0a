// Times base::Widen and base::Narrow over a script of 20,000 lines (Chinese
// commands, labels, comments, a few bytes that are no character), against
// MultiByteToWideChar / WideCharToMultiByte with code page 950 on the same
// text, and the first call, which builds the tables.
//   big5wide_bench [lines] [rounds]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/Big5Wide.h"

namespace {

double NowSeconds() {
  LARGE_INTEGER freq, count;
  QueryPerformanceFrequency(&freq);
  QueryPerformanceCounter(&count);
  return static_cast<double>(count.QuadPart) / static_cast<double>(freq.QuadPart);
}

std::string Script(int lines) {
  const char* const kLines[] = {"回到[ci02] 城鎮",       "10 如果HP<50%", "20 那么跳轉到第[10]行",
                                "*  註解: 商人小王\x81", "自動戰斗",      "",
                                "30 買[紅色藥水]x$20"};
  std::string text;
  for (int i = 0; i < lines; ++i) {
    text += kLines[i % 7];
    text += "\r\n";
  }
  return text;
}

// The first call, with no output buffer, returns the length in UTF-16 units; the second fills a
// string of that length.
std::wstring SystemWiden(const std::string& big5) {
  int n = MultiByteToWideChar(950, 0, big5.data(), static_cast<int>(big5.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(950, 0, big5.data(), static_cast<int>(big5.size()), wide.data(), n);
  return wide;
}

std::string SystemNarrow(const std::wstring& wide) {
  // As in SystemWiden, the first call only measures; the default-character arguments are left
  // null.
  int n = WideCharToMultiByte(950, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string big5(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(950, 0, wide.data(), static_cast<int>(wide.size()), big5.data(), n, nullptr,
                      nullptr);
  return big5;
}

template <class F>
double Best(int rounds, F f) {
  // Keeps the shortest round and returns it in milliseconds.
  double best = 1e9;
  for (int r = 0; r < rounds; ++r) {
    double start = NowSeconds();
    f();
    double took = NowSeconds() - start;
    if (took < best) best = took;
  }
  return best * 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
  int lines = argc > 1 ? std::atoi(argv[1]) : 20000;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
  std::string script = Script(lines);
  // This call comes before any other use, so building the tables is timed here and not in the
  // rounds below.
  double start = NowSeconds();
  std::wstring wide = base::Widen("a");
  std::printf("tables built on first use: %.2f ms\n", (NowSeconds() - start) * 1000.0);

  // Both wide texts are made once, outside the timing, so that the narrowing rounds start from
  // ready input.
  wide = base::Widen(script);
  std::wstring systemWide = SystemWiden(script);
  size_t sink = 0;
  std::printf("%d lines, %zu bytes, best of %d rounds:\n", lines, script.size(), rounds);
  std::printf("  base::Widen          %8.3f ms\n",
              Best(rounds, [&] { sink += base::Widen(script).size(); }));
  std::printf("  MultiByteToWideChar  %8.3f ms\n",
              Best(rounds, [&] { sink += SystemWiden(script).size(); }));
  std::printf("  base::Narrow         %8.3f ms\n",
              Best(rounds, [&] { sink += base::Narrow(wide).size(); }));
  std::printf("  WideCharToMultiByte  %8.3f ms\n",
              Best(rounds, [&] { sink += SystemNarrow(systemWide).size(); }));
  std::printf("round trip exact: %s (system: %s)\n", base::Narrow(wide) == script ? "yes" : "no",
              SystemNarrow(systemWide) == script ? "yes" : "no");
  // The summed sizes keep the results in use; the exit code is 1 only when every output was empty,
  // as with 0 lines.
  return sink == 0;
}
