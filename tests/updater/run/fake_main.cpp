// A stand-in for the product's main program in the end-to-end run: started
// by Update.exe as main.dat, it adds one line to main-started.txt in its
// current folder and ends.
#include <cstdio>

int main() {
  std::FILE* marker = std::fopen("main-started.txt", "ab");
  if (!marker) return 1;
  std::fputs("started\n", marker);
  std::fclose(marker);
  return 0;
}
