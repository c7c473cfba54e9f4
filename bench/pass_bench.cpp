// A whole pass on the real virtual memory against the physical limit: a fresh mapping of the same
// size with one write to every page the pass writes. Medians of kRuns runs, one line an amount and
// a code path of the Linux virtual memory; the residual is what stays resident in the heap's
// reservations after a pass, as mincore sees it.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/memory_pass.h"
#include "heap/pass_heap.h"
#include "platform/linux/virtual_memory.h"

namespace {

constexpr int kRuns = 7;
constexpr std::size_t kBlocks = 65536;

double secondsOf(void (*work)(void*), void* context) {
  const auto start = std::chrono::steady_clock::now();
  work(context);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct PassRun {
  PassHeap* heap;
  std::int32_t amountMB;
};

void runPass(void* context) {
  auto* run = static_cast<PassRun*>(context);
  obtainAndReturnBlocks(*run->heap, run->amountMB);
}

// The pass writes the pages holding a header: all of them while a block with its header fits a
// page, one a block beyond that.
void runLimit(void* context) {
  const std::size_t footprint = PassHeap::footprintOf(*static_cast<std::uint64_t*>(context));
  const std::size_t bytes = kBlocks * footprint;
  void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) {
    std::perror("mmap");
    return;
  }
  madvise(mapped, bytes, MADV_NOHUGEPAGE);
  auto* bytesOf = static_cast<volatile std::uint32_t*>(mapped);
  for (std::size_t i = 0; i < kBlocks; ++i) bytesOf[i * footprint / 4] = 1;
  munmap(mapped, bytes);
}

// Bytes of the heap's reservations that are resident.
std::size_t residentBytes(const PassHeap& heap) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::size_t resident = 0;
  for (const PassHeap::Reservation& reservation : heap.reservationList()) {
    std::vector<unsigned char> pages(reservation.bytes / page);
    if (mincore(const_cast<std::byte*>(reservation.base), reservation.bytes, pages.data()) != 0) {
      std::perror("mincore");
      continue;
    }
    for (unsigned char flags : pages) resident += (flags & 1) != 0 ? page : 0;
  }
  return resident;
}

const char* modeName(linuxqt::OvercommitMode mode) {
  return mode == linuxqt::OvercommitMode::Strict ? "strict" : "on-write";
}

}  // namespace

int main() {
  for (linuxqt::OvercommitMode mode :
       {linuxqt::OvercommitMode::Heuristic, linuxqt::OvercommitMode::Strict}) {
    linuxqt::LinuxVirtualMemory memory(mode);
    PassHeap heap(memory);
    for (std::int32_t amountMB : {10, 100, 255, 1024}) {
      std::uint64_t blockBytes = std::uint64_t(amountMB) * 16;
      PassRun pass{&heap, amountMB};
      std::vector<double> passSeconds;
      std::vector<double> limitSeconds;
      std::size_t residual = 0;
      for (int run = 0; run < kRuns; ++run) {
        passSeconds.push_back(secondsOf(runPass, &pass));
        residual = std::max(residual, residentBytes(heap));
        limitSeconds.push_back(secondsOf(runLimit, &blockBytes));
      }
      const double passMedian = median(passSeconds);
      const double limitMedian = median(limitSeconds);
      std::printf("pass commit=%s mb=%d pass_s=%.6f limit_s=%.6f ratio=%.3f residual_kib=%zu\n",
                  modeName(mode), amountMB, passMedian, limitMedian, passMedian / limitMedian,
                  residual / 1024);
    }
  }
  return 0;
}
