// Writes the fuzz target's seed blocks into the folder given: blocks as the backends build them
// and hand-built ones with several objects and counters. Build and run it by hand when the
// layouts change; the corpus files are kept in the repository.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "perf_block_maker.h"
#include "platform/common/perf_block_builder.h"

namespace {

constexpr std::int64_t kTime = 134'168'400'000'000'000;  // 2026-03-01 12:00 UTC

bool save(const std::string& folder, const std::string& name, const std::vector<std::uint8_t>& b) {
  std::FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(b.data(), 1, b.size(), file) == b.size();
  return std::fclose(file) == 0 && written;
}

std::vector<std::uint8_t> built(std::size_t processors) {
  std::vector<std::int64_t> idle;
  std::int64_t total = 0;
  for (std::size_t i = 0; i < processors; ++i) {
    idle.push_back(static_cast<std::int64_t>(1'000'000 * (i + 1)));
    total += idle.back();
  }
  idle.push_back(total);
  std::vector<std::uint8_t> block(platform::common::processorBlockSize(idle.size()));
  platform::common::writeProcessorBlock(block, idle, kTime);
  return block;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_corpus FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = true;
  for (std::size_t n : {1, 2, 4, 16}) ok &= save(folder, "built-" + std::to_string(n), built(n));
  ok &= save(folder, "several-objects",
             PerfBlockMaker::make({otherObject(2, {5}), otherObject(230, {1, 2, 3}),
                                   processorObject({10, 20, 30}, {1, 2, 6})},
                                  kTime));
  ok &=
      save(folder, "no-instances", PerfBlockMaker::make({processorObject({}).listing(-1)}, kTime));
  ok &= save(folder, "no-counter", PerfBlockMaker::make({processorObject({7, 8}, {4, 5})}, kTime));
  ok &= save(folder, "no-objects", PerfBlockMaker::make({}, kTime));
  return ok ? 0 : 1;
}
