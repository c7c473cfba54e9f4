// A Windows program for the tests of scripts/wine-run: adds a line to the file it is given (a
// Unix path from / serves: Wine maps the root to the current drive), so that the test can count
// its starts, writes TEXT if given one, and ends with STATUS.
//   exit_with.exe STATUS STARTS-FILE [TEXT]
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  if (std::FILE* starts = std::fopen(argv[2], "a")) {
    std::fputs("started\n", starts);
    std::fclose(starts);
  }
  if (argc > 3) std::puts(argv[3]);
  return std::atoi(argv[1]);
}
