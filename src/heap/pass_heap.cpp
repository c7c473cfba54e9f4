// The pass heap: boundary-tagged blocks in reservations, free runs listed by size class.
#include "heap/pass_heap.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

#include "toolkit/errors.h"

namespace {

constexpr std::size_t kUnit = platform::VirtualMemory::kUnit;
constexpr std::size_t kFooterBytes = 4;
// A listed free run starts with its header and the two links of its list.
constexpr std::size_t kRunHeadBytes = PassHeap::kHeaderBytes + 2 * sizeof(std::byte*);
// Shorter runs have no room for links: they wait to be merged with a neighbour.
constexpr std::size_t kListedRun = kRunHeadBytes + kFooterBytes;
// The smallest page of the systems the heap runs on.
constexpr std::size_t kSmallestPage = 4096;
// How many runs of the request's own size class are tried before a larger class is taken.
constexpr int kClassSearchDepth = 8;

std::size_t alignDown(std::size_t offset) {
  return offset & ~(kUnit - 1);
}
std::size_t alignUp(std::size_t offset) {
  return alignDown(offset + kUnit - 1);
}

// Headers are only 4-aligned, so every access goes through memcpy.
PassHeap::Header loadWord(const std::byte* at) {
  PassHeap::Header word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

std::byte* loadLink(const std::byte* run, int which) {
  std::byte* link;
  std::memcpy(&link, run + PassHeap::kHeaderBytes + which * sizeof link, sizeof link);
  return link;
}
constexpr int kNext = 0;
constexpr int kPrev = 1;

int sizeClassOf(std::size_t size) {
  return std::bit_width(size) - 1;
}

// The whole units of a free run [start, end) that may be decommitted: all but those holding its
// head and its footer.
struct Units {
  std::size_t from;
  std::size_t to;
  bool empty() const { return from >= to; }
};
Units interiorOf(std::size_t start, std::size_t end) {
  return {alignUp(start + kRunHeadBytes), alignDown(end - kFooterBytes)};
}

}  // namespace

PassHeap::PassHeap(platform::VirtualMemory& memory)
    : memory_(memory), checkWrites_(memory.checksWrites()) {}

PassHeap::~PassHeap() {
  for (auto& region : regions_) memory_.release(region->base, region->bytes);
}

std::size_t PassHeap::footprintOf(std::uint64_t bytes) {
  assert(bytes <= kLargestBlock);
  const auto footprint = static_cast<std::size_t>((bytes + kHeaderBytes + 3) & ~std::uint64_t{3});
  return std::max(footprint, kMinFootprint);
}

std::size_t PassHeap::reservedBytes() const {
  std::size_t total = 0;
  for (const auto& region : regions_) total += region->bytes;
  return total;
}

std::vector<PassHeap::Reservation> PassHeap::reservationList() const {
  std::vector<Reservation> list;
  for (const auto& region : regions_) list.push_back({region->base, region->bytes});
  return list;
}

void* PassHeap::allocate(std::uint64_t bytes) {
  if (bytes == 0) return nullptr;
  if (bytes > kLargestBlock) throw toolkit::OutOfMemoryError();
  const std::size_t footprint = footprintOf(bytes);
  std::byte* header = listedClasses_ != 0 ? takeListedRun(footprint) : nullptr;
  if (header == nullptr) header = carve(footprint);
  ++blocksInUse_;
  ++blocksServed_;
  bytesServed_ += bytes;
  return header + kHeaderBytes;
}

std::byte* PassHeap::takeListedRun(std::size_t footprint) {
  const int sizeClass = sizeClassOf(footprint);
  std::byte* run = lists_[sizeClass];
  for (int tried = 0; run != nullptr && tried < kClassSearchDepth; ++tried) {
    if ((loadWord(run) & kSizeMask) >= footprint) return splitRun(regionOf(run), run, footprint);
    run = loadLink(run, kNext);
  }
  // Any run of a larger class is large enough.
  const std::uint64_t larger = listedClasses_ & ~((std::uint64_t{2} << sizeClass) - 1);
  if (larger == 0) return nullptr;
  run = lists_[std::countr_zero(larger)];
  return splitRun(regionOf(run), run, footprint);
}

std::byte* PassHeap::splitRun(Region& region, std::byte* run, std::size_t footprint) {
  const std::size_t size = loadWord(run) & kSizeMask;
  const std::size_t start = run - region.base;
  const std::size_t end = start + size;
  std::size_t rest = size - footprint;
  if (rest < kMinFootprint) {
    footprint = size;
    rest = 0;
  }
  // The block and the head of what is left of the run must be backed again.
  const Units decommitted = interiorOf(start, end);
  const std::size_t backedEnd = rest != 0 ? std::min(start + footprint + kRunHeadBytes, end) : end;
  if (!decommitted.empty()) {
    commitUnits(region, decommitted.from, std::min(decommitted.to, alignUp(backedEnd)));
  }
  unlink(run, size);
  storeWord(run, static_cast<Header>(footprint) | kInUse);
  if (rest != 0) {
    writeRun(run + footprint, rest);
    link(run + footprint, rest);
  } else {
    // Runs never touch the top, so an in-use block follows.
    std::byte* next = region.base + end;
    storeWord(next, loadWord(next) & ~kPrevFree);
  }
  ++region.blocksInUse;
  return run;
}

std::byte* PassHeap::carve(std::size_t footprint) {
  Region* region = current_;
  if (region == nullptr || region->bytes - region->top < footprint) {
    region = &newRegion(footprint);
  }
  const std::size_t start = region->top;
  const std::size_t from = alignUp(start);
  const std::size_t to = alignUp(start + footprint);
  if (from < to) {
    commitUnits(*region, from, to);
    // Blocks no longer than a page put a header on every page they are carved from, so the
    // pages of the units they reach are all written soon.
    if (footprint <= kSmallestPage) memory_.supplyNow(region->base + from, to - from);
  }
  std::byte* header = region->base + start;
  storeWord(header, static_cast<Header>(footprint) | kInUse);
  region->top = start + footprint;
  ++region->blocksInUse;
  return header;
}

PassHeap::Region& PassHeap::newRegion(std::size_t footprint) {
  const std::size_t bytes = std::max(kReservationBytes, alignUp(footprint));
  regions_.reserve(regions_.size() + 1);
  auto region = std::make_unique<Region>();
  void* base = memory_.reserve(bytes);
  if (base == nullptr) throw toolkit::OutOfMemoryError();
  region->base = static_cast<std::byte*>(base);
  region->bytes = bytes;

  Region* previous = current_;
  current_ = region.get();
  const auto place = std::upper_bound(
      regions_.begin(), regions_.end(), region->base,
      [](const std::byte* address, const auto& other) { return address < other->base; });
  regions_.insert(place, std::move(region));
  if (previous != nullptr && previous->blocksInUse == 0) releaseRegion(*previous);
  return *current_;
}

void PassHeap::releaseRegion(Region& region) {
  // A wholly free region is all top: nothing of it is listed.
  assert(region.blocksInUse == 0 && region.top == 0);
  memory_.release(region.base, region.bytes);
  committedUnits_ -= region.committedUnits;
  const auto found = std::find_if(regions_.begin(), regions_.end(),
                                  [&](const auto& other) { return other.get() == &region; });
  regions_.erase(found);
}

PassHeap::Region& PassHeap::regionOf(const std::byte* at) {
  // Nearly every block of a pass lies in the reservation being carved.
  if (current_ != nullptr && at >= current_->base && at < current_->base + current_->bytes) {
    return *current_;
  }
  const auto after = std::upper_bound(
      regions_.begin(), regions_.end(), at,
      [](const std::byte* address, const auto& region) { return address < region->base; });
  assert(after != regions_.begin() && "address outside the heap");
  Region& region = **(after - 1);
  assert(at < region.base + region.bytes && "address outside the heap");
  return region;
}

void PassHeap::release(void* block) {
  if (block == nullptr) return;
  std::byte* header = static_cast<std::byte*>(block) - kHeaderBytes;
  Region& region = regionOf(header);
  const Header word = loadWord(header);
  assert((word & kInUse) != 0 && "release of a block not in use");
  const std::size_t start = header - region.base;
  const std::size_t end = start + (word & kSizeMask);
  --region.blocksInUse;
  --blocksInUse_;

  std::size_t runStart = start;
  std::size_t leftSize = 0;
  Units leftDecommitted{0, 0};
  if ((word & kPrevFree) != 0) {
    leftSize = loadWord(header - kFooterBytes);
    runStart = start - leftSize;
    leftDecommitted = interiorOf(runStart, start);
  }

  if (end == region.top) {
    unlink(region.base + runStart, leftSize);
    // Everything from the run's start up is free now; the left run's interior is already back.
    const std::size_t from = alignUp(runStart);
    const std::size_t to = alignUp(end);
    if (leftDecommitted.empty()) {
      decommitUnits(region, from, to);
    } else {
      decommitUnits(region, from, leftDecommitted.from);
      decommitUnits(region, leftDecommitted.to, to);
    }
    region.top = runStart;
    if (region.blocksInUse == 0 && &region != current_) releaseRegion(region);
    return;
  }

  std::size_t runEnd = end;
  Units rightDecommitted{0, 0};
  std::byte* next = region.base + end;
  const Header nextWord = loadWord(next);
  if ((nextWord & kInUse) == 0) {
    const std::size_t rightSize = nextWord & kSizeMask;
    unlink(next, rightSize);
    runEnd = end + rightSize;
    rightDecommitted = interiorOf(end, runEnd);
  } else {
    storeWord(next, nextWord | kPrevFree);
  }

  const std::size_t runSize = runEnd - runStart;
  // A left run that grows within its size class keeps its place in the list.
  const bool staysListed = leftSize >= kListedRun && sizeClassOf(leftSize) == sizeClassOf(runSize);
  if (!staysListed) unlink(region.base + runStart, leftSize);
  writeRun(region.base + runStart, runSize);
  if (!staysListed) link(region.base + runStart, runSize);
  // Only the units between the neighbours' decommitted interiors are new to give back.
  const Units merged = interiorOf(runStart, runEnd);
  const std::size_t from = leftDecommitted.empty() ? merged.from : leftDecommitted.to;
  const std::size_t to = rightDecommitted.empty() ? merged.to : rightDecommitted.from;
  decommitUnits(region, from, to);
}

void PassHeap::commitUnits(Region& region, std::size_t from, std::size_t to) {
  if (from >= to) return;
  if (!memory_.commit(region.base + from, to - from)) throw toolkit::OutOfMemoryError();
  region.committedUnits += (to - from) / kUnit;
  committedUnits_ += (to - from) / kUnit;
}

void PassHeap::decommitUnits(Region& region, std::size_t from, std::size_t to) {
  if (from >= to) return;
  memory_.decommit(region.base + from, to - from);
  region.committedUnits -= (to - from) / kUnit;
  committedUnits_ -= (to - from) / kUnit;
}

void PassHeap::write(std::byte* at, const void* from, std::size_t bytes) {
  if (checkWrites_) memory_.checkWrite(at, bytes);
  std::memcpy(at, from, bytes);
}

void PassHeap::storeWord(std::byte* at, Header word) {
  write(at, &word, sizeof word);
}

void PassHeap::storeLink(std::byte* run, int which, std::byte* link) {
  write(run + kHeaderBytes + which * sizeof link, &link, sizeof link);
}

void PassHeap::writeRun(std::byte* run, std::size_t size) {
  storeWord(run, static_cast<Header>(size));
  storeWord(run + size - kFooterBytes, static_cast<Header>(size));
}

void PassHeap::link(std::byte* run, std::size_t size) {
  if (size < kListedRun) return;
  const int sizeClass = sizeClassOf(size);
  std::byte* head = lists_[sizeClass];
  storeLink(run, kNext, head);
  storeLink(run, kPrev, nullptr);
  if (head != nullptr) storeLink(head, kPrev, run);
  lists_[sizeClass] = run;
  listedClasses_ |= std::uint32_t{1} << sizeClass;
}

void PassHeap::unlink(std::byte* run, std::size_t size) {
  // Runs too short for links are in no list; so is the empty run of no left neighbour.
  if (size < kListedRun) return;
  const int sizeClass = sizeClassOf(size);
  std::byte* next = loadLink(run, kNext);
  std::byte* prev = loadLink(run, kPrev);
  if (prev != nullptr) {
    storeLink(prev, kNext, next);
  } else {
    lists_[sizeClass] = next;
  }
  if (next != nullptr) storeLink(next, kPrev, prev);
  if (lists_[sizeClass] == nullptr) listedClasses_ &= ~(std::uint32_t{1} << sizeClass);
}
