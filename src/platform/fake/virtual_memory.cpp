// Fake virtual memory: reservations are zero-filled heap blocks; committing and decommitting are
// bookkeeping that the commit limit applies to. What the heap wrote into a unit is scrambled when
// the unit is given back, so that its stale bookkeeping shows up if read.
#include "platform/fake/virtual_memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace fake {

namespace {

std::string hex(std::uintptr_t value) {
  char text[2 + 2 * sizeof value + 1];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

std::string rangeText(const void* at, std::size_t bytes) {
  return std::to_string(bytes) + " bytes at " + hex(reinterpret_cast<std::uintptr_t>(at));
}

// The entry of the reservation holding address, or the end.
template <typename Map>
auto holdingIn(Map& reservations, std::uintptr_t address) {
  auto it = reservations.upper_bound(address);
  if (it == reservations.begin()) return reservations.end();
  --it;
  return address < it->first + it->second.bytes ? it : reservations.end();
}

}  // namespace

FakeVirtualMemory::~FakeVirtualMemory() {
  for (auto& [address, reservation] : reservations_) std::free(reservation.storage);
}

void* FakeVirtualMemory::reserve(std::size_t bytes) {
  if (bytes == 0 || bytes % kUnit != 0) return nullptr;
  if (reservedBytes() + bytes > reserveLimit) return nullptr;
  // Zero-filled from the start, so that a first commit need not touch the unit.
  auto* storage = static_cast<std::byte*>(std::calloc(bytes + kUnit, 1));
  if (storage == nullptr) return nullptr;
  auto address = (reinterpret_cast<std::uintptr_t>(storage) + kUnit - 1) & ~(kUnit - 1);
  Reservation& r = reservations_[address];
  r.bytes = bytes;
  r.storage = storage;
  r.committed.assign(bytes / kUnit, 0);
  r.dirty.assign(bytes / kUnit, 0);
  r.heapWritten.assign(bytes / kUnit, 0);
  return reinterpret_cast<void*>(address);
}

FakeVirtualMemory::Reservation& FakeVirtualMemory::unitsOf(const char* call, const void* at,
                                                           std::size_t bytes,
                                                           std::size_t& firstUnit) {
  const auto address = reinterpret_cast<std::uintptr_t>(at);
  if (bytes == 0 || address % kUnit != 0 || bytes % kUnit != 0) {
    throw std::logic_error(std::string(call) + " of " + rangeText(at, bytes) + ": not whole units");
  }
  const auto it = holdingIn(reservations_, address);
  if (it == reservations_.end() || address + bytes > it->first + it->second.bytes) {
    throw std::logic_error(std::string(call) + " of " + rangeText(at, bytes) +
                           ": not inside one reservation");
  }
  firstUnit = (address - it->first) / kUnit;
  return it->second;
}

bool FakeVirtualMemory::commit(void* at, std::size_t bytes) {
  std::size_t first = 0;
  Reservation& r = unitsOf("commit", at, bytes, first);
  const std::size_t end = first + bytes / kUnit;
  std::size_t fresh = 0;
  for (std::size_t u = first; u < end; ++u) fresh += r.committed[u] ? 0 : 1;
  if ((committedUnits_ + fresh) * kUnit > commitLimit) return false;
  for (std::size_t u = first; u < end; ++u) {
    if (r.committed[u]) continue;
    r.committed[u] = 1;
    if (r.dirty[u]) std::memset(static_cast<std::byte*>(at) + (u - first) * kUnit, 0, kUnit);
    r.dirty[u] = 1;
  }
  committedUnits_ += fresh;
  if (committedUnits_ > peakUnits_) peakUnits_ = committedUnits_;
  return true;
}

void FakeVirtualMemory::supplyNow(void* at, std::size_t bytes) {
  std::size_t first = 0;
  const Reservation& r = unitsOf("supplyNow", at, bytes, first);
  for (std::size_t u = first; u < first + bytes / kUnit; ++u) {
    if (r.committed[u]) continue;
    const auto unit = reinterpret_cast<std::uintptr_t>(at) + (u - first) * kUnit;
    throw std::logic_error("supplyNow of " + rangeText(at, bytes) + " reaches unit " + hex(unit) +
                           ", which is reserved but not committed");
  }
}

void FakeVirtualMemory::decommit(void* at, std::size_t bytes) {
  std::size_t first = 0;
  Reservation& r = unitsOf("decommit", at, bytes, first);
  for (std::size_t u = first; u < first + bytes / kUnit; ++u) {
    if (!r.committed[u]) continue;
    r.committed[u] = 0;
    --committedUnits_;
    // Scrambling units nobody wrote would only make untouched pages resident.
    if (r.heapWritten[u])
      std::memset(static_cast<std::byte*>(at) + (u - first) * kUnit, 0xDD, kUnit);
    r.heapWritten[u] = 0;
  }
}

void FakeVirtualMemory::release(void* at, std::size_t bytes) {
  auto it = reservations_.find(reinterpret_cast<std::uintptr_t>(at));
  if (it == reservations_.end() || it->second.bytes != bytes) {
    throw std::logic_error("release of " + rangeText(at, bytes) + ": not a whole reservation");
  }
  for (std::uint8_t c : it->second.committed) committedUnits_ -= c;
  std::free(it->second.storage);
  if (lastWritten_ == &it->second) lastWritten_ = nullptr;
  reservations_.erase(it);
}

void FakeVirtualMemory::checkWrite(const void* at, std::size_t bytes) {
  const auto address = reinterpret_cast<std::uintptr_t>(at);
  for (std::uintptr_t unit = address & ~(kUnit - 1); unit < address + bytes; unit += kUnit) {
    if (lastWritten_ == nullptr || unit < lastBase_ || unit - lastBase_ >= lastWritten_->bytes) {
      const auto it = holdingIn(reservations_, unit);
      if (it == reservations_.end()) {
        throw std::logic_error("write of " + rangeText(at, bytes) + " into unit " + hex(unit) +
                               ", which is not reserved");
      }
      lastBase_ = it->first;
      lastWritten_ = &it->second;
    }
    const std::size_t u = (unit - lastBase_) / kUnit;
    if (!lastWritten_->committed[u]) {
      throw std::logic_error("write of " + rangeText(at, bytes) + " into unit " + hex(unit) +
                             ", which is reserved but not committed");
    }
    lastWritten_->heapWritten[u] = 1;
  }
}

std::size_t FakeVirtualMemory::reservedBytes() const {
  std::size_t total = 0;
  for (const auto& [address, r] : reservations_) total += r.bytes;
  return total;
}

bool FakeVirtualMemory::isCommitted(const void* at) const {
  const auto address = reinterpret_cast<std::uintptr_t>(at);
  const auto it = holdingIn(reservations_, address);
  return it != reservations_.end() && it->second.committed[(address - it->first) / kUnit];
}

}  // namespace fake
