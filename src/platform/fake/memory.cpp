// Fake memory: reservations are heap blocks; committing and decommitting are bookkeeping that
// the commit limit applies to, and decommitted bytes are scrambled so stale reads show up.
#include "platform/fake/memory.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace fake {

namespace {

constexpr std::uint64_t kMiB = 1048576;
constexpr std::uint64_t kSwap = 512 * kMiB;

// The load as the system reports it: the share of physical memory in use, in whole percent.
std::uint32_t loadOf(std::uint64_t total, std::uint64_t avail) {
  // This also keeps a total of 0 from being a divisor and the unsigned subtraction from wrapping.
  if (total == 0 || avail >= total) return 0;
  // Multiplying first keeps the fraction until the division, which rounds down: 3 of 8 GiB
  // available gives 500 / 8 = 62.
  return static_cast<std::uint32_t>((total - avail) * 100 / total);
}

}  // namespace

platform::MemoryStatus FakeMemoryInfo::statusOf(std::uint64_t totalBytes,
                                                std::uint64_t availBytes) {
  platform::MemoryStatus s;
  s.totalPhys = totalBytes;
  s.availPhys = availBytes;
  s.memoryLoad = loadOf(totalBytes, availBytes);
  // The page file counts the physical memory too, as the system's commit figures do.
  s.totalPageFile = totalBytes + kSwap;
  s.availPageFile = availBytes + kSwap;
  s.totalVirtual = 2048 * kMiB;
  s.availVirtual = 2000 * kMiB;
  return s;
}

FakeVirtualMemory::~FakeVirtualMemory() {
  for (auto& [address, reservation] : reservations_) delete[] reservation.storage;
}

void* FakeVirtualMemory::reserve(std::size_t bytes) {
  if (bytes == 0 || bytes % kUnit != 0) return nullptr;
  if (reservedBytes() + bytes > reserveLimit) return nullptr;
  auto* storage = new (std::nothrow) std::byte[bytes + kUnit];
  if (storage == nullptr) return nullptr;
  auto address = (reinterpret_cast<std::uintptr_t>(storage) + kUnit - 1) & ~(kUnit - 1);
  Reservation& r = reservations_[address];
  r.bytes = bytes;
  r.storage = storage;
  r.committed.assign(bytes / kUnit, false);
  return reinterpret_cast<void*>(address);
}

FakeVirtualMemory::Reservation* FakeVirtualMemory::find(const void* at, std::size_t bytes,
                                                        std::size_t& firstUnit) {
  const auto address = reinterpret_cast<std::uintptr_t>(at);
  auto it = reservations_.upper_bound(address);
  if (it == reservations_.begin()) return nullptr;
  --it;
  if (address % kUnit != 0 || bytes % kUnit != 0) return nullptr;
  if (address + bytes > it->first + it->second.bytes) return nullptr;
  firstUnit = (address - it->first) / kUnit;
  return &it->second;
}

bool FakeVirtualMemory::commit(void* at, std::size_t bytes) {
  std::size_t first = 0;
  Reservation* r = find(at, bytes, first);
  if (r == nullptr) throw std::logic_error("fake virtual memory: commit outside a reservation");
  std::size_t fresh = 0;
  for (std::size_t u = first; u < first + bytes / kUnit; ++u) fresh += r->committed[u] ? 0 : 1;
  if ((committedUnits_ + fresh) * kUnit > commitLimit) return false;
  for (std::size_t u = first; u < first + bytes / kUnit; ++u) {
    if (r->committed[u]) continue;
    r->committed[u] = true;
    std::memset(static_cast<std::byte*>(at) + (u - first) * kUnit, 0, kUnit);
  }
  committedUnits_ += fresh;
  if (committedUnits_ > peakUnits_) peakUnits_ = committedUnits_;
  return true;
}

void FakeVirtualMemory::decommit(void* at, std::size_t bytes) {
  std::size_t first = 0;
  Reservation* r = find(at, bytes, first);
  if (r == nullptr) throw std::logic_error("fake virtual memory: decommit outside a reservation");
  for (std::size_t u = first; u < first + bytes / kUnit; ++u) {
    if (!r->committed[u]) continue;
    r->committed[u] = false;
    --committedUnits_;
    std::memset(static_cast<std::byte*>(at) + (u - first) * kUnit, 0xDD, kUnit);
  }
}

void FakeVirtualMemory::release(void* at, std::size_t bytes) {
  auto it = reservations_.find(reinterpret_cast<std::uintptr_t>(at));
  const bool wholeReservation = it != reservations_.end() && it->second.bytes == bytes;
  if (!wholeReservation) {
    throw std::logic_error("fake virtual memory: release of no whole reservation");
  }
  for (bool c : it->second.committed) committedUnits_ -= c ? 1 : 0;
  delete[] it->second.storage;
  reservations_.erase(it);
}

std::size_t FakeVirtualMemory::reservedBytes() const {
  std::size_t total = 0;
  // Sums the sizes asked for, without the extra unit each block has for alignment, so reserveLimit
  // applies to those sizes alone.
  for (const auto& [address, r] : reservations_) total += r.bytes;
  return total;
}

bool FakeVirtualMemory::isCommitted(const void* at) const {
  const auto address = reinterpret_cast<std::uintptr_t>(at);
  auto it = reservations_.upper_bound(address);
  if (it == reservations_.begin()) return false;
  --it;
  if (address >= it->first + it->second.bytes) return false;
  return it->second.committed[(address - it->first) / kUnit];
}

}  // namespace fake
