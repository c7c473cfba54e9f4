// End-to-end driver of tavorix.exe under Wine: starts the program, finds its main window by class
// name and acts as the system and the user would, through window messages.
//   e2e_driver PROGRAM.exe CASE [FILE]
// with the cases of case_list.h (restart-question takes a FILE.png too, where it is given one;
// the files are Unix paths).
// Prints what it checks; exits 0 when every check held.
#include <cstdio>
#include <string>

#include "cases.h"
#include "check.h"

namespace {

struct NamedCase {
  const wchar_t* name;
  e2e::CaseFunction run;
  // Whether the case must be given its file after its name.
  bool needsFile;
};

// A case whose list line names a file must be given one.
#define E2E_CASE(name, function, wrapper, file) {L"" name, e2e::function, sizeof(file) > 1},
constexpr NamedCase kCases[] = {
#include "case_list.h"
};
#undef E2E_CASE

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: e2e_driver PROGRAM.exe CASE [FILE]\n");
    return 2;
  }
  const std::wstring which = argv[2];
  const std::wstring file = argc == 4 ? argv[3] : L"";
  for (const NamedCase& c : kCases) {
    if (which != c.name || (c.needsFile && file.empty())) continue;
    const int broken = c.run(argv[1], file);
    std::fflush(stdout);
    return broken != 0 || !e2e::allChecksHeld() ? 1 : 0;
  }
  std::fprintf(stderr, "e2e_driver: unknown case\n");
  return 1;
}
