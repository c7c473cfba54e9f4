// The pass heap on the real Linux virtual memory: what the system has to make resident. Every case
// runs on both code paths, the kernel committing on first write and strict accounting.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/memory_pass.h"
#include "heap/pass_heap.h"
#include "heap/pass_heap_cases.h"
#include "platform/linux/virtual_memory.h"
#include "toolkit/errors.h"

using linuxqt::OvercommitMode;

// One type for each code path, since a typed suite takes types and not values: the mode is part of
// the type, and make() builds the virtual memory for it.
template <OvercommitMode kMode>
struct OnLinux {
  static constexpr OvercommitMode mode = kMode;
  static std::unique_ptr<platform::VirtualMemory> make() {
    return std::make_unique<linuxqt::LinuxVirtualMemory>(kMode);
  }
};

std::string modeName(OvercommitMode mode) {
  return mode == OvercommitMode::Strict ? "Strict" : "OnWrite";
}

struct ModeNames {
  // The index GoogleTest passes is ignored, so the suites are named after their mode and not 0 and
  // 1.
  template <typename Traits>
  static std::string GetName(int) {
    return modeName(Traits::mode);
  }
};

using LinuxCodePaths =
    ::testing::Types<OnLinux<OvercommitMode::Heuristic>, OnLinux<OvercommitMode::Strict>>;
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, PassHeapCases, LinuxCodePaths, ModeNames);

namespace {

// A pass of n MB is 65536 blocks of n * 16 bytes: 160 bytes a block make 10 MB.
constexpr std::size_t kBlocks = 65536;
constexpr std::uintptr_t kUnit = platform::VirtualMemory::kUnit;
// Page addresses are masked with ~(kPage - 1) below, which works because a page size is a power of
// two.
const std::uintptr_t kPage = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));

std::uintptr_t headerAt(const void* block) {
  return reinterpret_cast<std::uintptr_t>(block) - PassHeap::kHeaderBytes;
}

// One flag a page of [from, to), both page-aligned: resident or not.
std::vector<bool> residency(std::uintptr_t from, std::uintptr_t to) {
  std::vector<unsigned char> pages((to - from) / kPage);
  // mincore wants a page-aligned start and fails if part of the range is not mapped, so the range
  // must not reach over a gap between reservations.
  if (mincore(reinterpret_cast<void*>(from), to - from, pages.data()) != 0) {
    ADD_FAILURE() << "mincore: " << std::strerror(errno);
    return {};
  }
  std::vector<bool> resident;
  // Only the lowest bit of each byte tells whether the page is resident; the others are reserved
  // and must be masked off.
  for (unsigned char page : pages) resident.push_back((page & 1) != 0);
  return resident;
}

// Up to 255 MB every page of the blocks holds a header; from 256 MB on some hold none and are
// committed without ever being written.
struct ResidencyCase {
  std::uint64_t amountMB;
  bool everyPageResident;
};

const auto kModes = ::testing::Values(OvercommitMode::Heuristic, OvercommitMode::Strict);

// These two overloads let one fixture serve both kinds of parameter, the bare mode and the mode
// paired with an amount.
OvercommitMode modeOf(OvercommitMode mode) {
  return mode;
}
OvercommitMode modeOf(const std::tuple<OvercommitMode, ResidencyCase>& param) {
  return std::get<0>(param);
}

template <typename Param>
class OnLinuxMemory : public ::testing::TestWithParam<Param> {
 protected:
  std::vector<void*> allocatePass(std::uint64_t bytes) {
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < kBlocks; ++i) blocks.push_back(heap.allocate(bytes));
    return blocks;
  }

  // The heap works on vm, so vm is declared first: it is built before the heap and destroyed after
  // it. GetParam needs this-> because the base class depends on Param.
  linuxqt::LinuxVirtualMemory vm{modeOf(this->GetParam())};
  PassHeap heap{vm};
};

using PassHeapLinux = OnLinuxMemory<OvercommitMode>;

TEST_P(PassHeapLinux, TenMegabytesAreResidentWhileHeldAndGoBackWhenReleased) {
  void* before = heap.allocate(100);
  const std::vector<void*> blocks = allocatePass(160);
  void* after = heap.allocate(100);
  // The range is widened to whole pages, down from the first header and up past the header of the
  // block after the pass.
  const std::uintptr_t start = headerAt(blocks.front()) & ~(kPage - 1);
  const std::uintptr_t end = (headerAt(after) + kPage - 1) & ~(kPage - 1);
  for (bool resident : residency(start, end)) ASSERT_TRUE(resident);

  for (void* block : blocks) heap.release(block);
  // Less than a unit of the stretch stays with each of the blocks that stay.
  const std::uintptr_t firstUnitEnd = (headerAt(blocks.front()) | (kUnit - 1)) + 1;
  const std::uintptr_t lastUnitStart = headerAt(after) & ~(kUnit - 1);
  const std::vector<bool> resident = residency(firstUnitEnd, lastUnitStart);
  // A failed residency call returns an empty vector, over which the loop below would check
  // nothing; the size rules that out.
  ASSERT_EQ(resident.size(), (lastUnitStart - firstUnitEnd) / kPage);
  for (std::size_t page = 0; page < resident.size(); ++page) {
    ASSERT_FALSE(resident[page]) << "page " << page << " of the stretch";
  }
  // Memory is counted in whole units: the two 100-byte blocks still held keep one unit each, at
  // either end of the released stretch.
  EXPECT_EQ(heap.committedBytes(), 2 * kUnit);
  heap.release(before);
  heap.release(after);
}

using PassResidency = OnLinuxMemory<std::tuple<OvercommitMode, ResidencyCase>>;

TEST_P(PassResidency, OnlyThePagesHoldingAHeaderBecomeResident) {
  const ResidencyCase amount = std::get<1>(GetParam());
  // 255 MB gives blocks of 4080 bytes and 256 MB blocks of 4096, which together with a header take
  // more than a 4096-byte page.
  const std::uint64_t bytes = amount.amountMB * 16;
  const std::vector<void*> blocks = allocatePass(bytes);
  // Between two neighbouring headers of a stretch, the end pages hold them and those in
  // between hold none. Reservations break the stretch; their ends are not compared.
  std::size_t withoutHeader = 0;
  for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
    const std::uintptr_t header = headerAt(blocks[i]);
    const std::uintptr_t next = headerAt(blocks[i + 1]);
    if (next != header + PassHeap::footprintOf(bytes)) continue;
    const std::uintptr_t firstPage = header & ~(kPage - 1);
    const std::uintptr_t lastPage = next & ~(kPage - 1);
    const std::vector<bool> resident = residency(firstPage, lastPage + kPage);
    ASSERT_FALSE(resident.empty());
    ASSERT_TRUE(resident.front()) << "block " << i;
    ASSERT_TRUE(resident.back()) << "block " << i + 1;
    // With 512 MB the blocks have 8192 bytes, so neighbouring headers are more than two 4096-byte
    // pages apart and at least one page between them holds none. With 256 MB that happens only
    // where a header lies near the end of its page.
    for (std::size_t page = 1; page + 1 < resident.size(); ++page) {
      ASSERT_FALSE(resident[page]) << "page " << page << " of block " << i;
      ++withoutHeader;
    }
  }
  // This also keeps the loop honest: for the larger amounts at least one page without a header
  // must have been seen, and for 255 MB none.
  EXPECT_EQ(withoutHeader == 0, amount.everyPageResident) << withoutHeader;
  for (void* block : blocks) heap.release(block);
  EXPECT_EQ(heap.committedBytes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Amounts, PassResidency,
                         ::testing::Combine(kModes, ::testing::Values(ResidencyCase{255, true},
                                                                      ResidencyCase{256, false},
                                                                      ResidencyCase{512, false})),
                         [](const auto& info) {
                           return modeName(std::get<0>(info.param)) + "_" +
                                  std::to_string(std::get<1>(info.param).amountMB);
                         });

TEST_P(PassHeapLinux, ALaterPassGetsFreshPagesOfTheSameReservation) {
  std::vector<void*> blocks = allocatePass(160);
  void* const firstBlock = blocks.front();
  // The pattern marks the pages, so that the zeros found in the second pass prove they went back
  // to the system and were not merely reused.
  for (void* block : blocks) std::memset(block, 0xAB, 160);
  for (void* block : blocks) heap.release(block);
  ASSERT_EQ(heap.reservations(), 1u);
  EXPECT_EQ(heap.committedBytes(), 0u);

  blocks = allocatePass(160);
  EXPECT_EQ(blocks.front(), firstBlock);
  EXPECT_EQ(heap.reservations(), 1u);
  // Steps of 997 look at 66 of the 65536 blocks, spread over the whole pass.
  for (std::size_t i = 0; i < kBlocks; i += 997) {
    const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
    for (std::size_t b = 0; b < 160; ++b) ASSERT_EQ(bytes[b], 0) << "block " << i;
  }
  for (void* block : blocks) heap.release(block);
}

std::uint64_t addressSpaceBytes() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  statm >> pages;
  // The first field of statm is the size of the whole address space in pages, which is what
  // RLIMIT_AS bounds; resident memory would be the wrong measure.
  return pages * kPage;
}

// A process that may map only 200 MiB more than it has: the third reservation of a 1,024 MB
// pass is refused.
void passUnderAddressSpaceLimit(OvercommitMode mode) {
  const rlim_t limit = addressSpaceBytes() + (std::uint64_t{200} << 20);
  const rlimit bound{limit, limit};
  // The limit cannot be raised again without privilege, so this runs in a child process. Each exit
  // code names the step that failed: 2 the limit, 3 a pass that was not refused, 4 the message, 5
  // what the heap kept after the refusal, 6 memory still committed after a later pass.
  if (setrlimit(RLIMIT_AS, &bound) != 0) std::_Exit(2);
  linuxqt::LinuxVirtualMemory vm(mode);
  PassHeap heap(vm);
  try {
    obtainAndReturnBlocks(heap, 1024);
    std::_Exit(3);
  } catch (const toolkit::OutOfMemoryError& error) {
    if (std::strcmp(error.what(), "Mémoire insuffisante") != 0) std::_Exit(4);
  }
  // The refused pass must have given back its blocks and all but one reservation, and the heap
  // must still serve a small pass afterwards.
  if (heap.committedBytes() != 0 || heap.reservations() != 1) std::_Exit(5);
  obtainAndReturnBlocks(heap, 10);
  std::_Exit(heap.committedBytes() == 0 ? 0 : 6);
}

TEST_P(PassHeapLinux, ARefusedReservationEndsThePassWithTheOutOfMemoryError) {
  // The fast style forks and runs the statement at once in the child, so the address space limit
  // never touches the test process itself.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(passUnderAddressSpaceLimit(GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, PassHeapLinux, kModes,
                         [](const auto& info) { return modeName(info.param); });

}  // namespace
