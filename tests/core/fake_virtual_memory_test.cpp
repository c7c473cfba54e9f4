// The fake virtual memory refuses at once what the systems refuse or fault on.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/fake/virtual_memory.h"

namespace {

constexpr std::size_t kUnit = platform::VirtualMemory::kUnit;

// Writes an address the way the refusal messages do. The cast to an integer avoids %p, whose
// format differs between systems.
std::string hex(const std::byte* at) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llx",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(at)));
  return text;
}

// A reservation of four units with the second committed.
class FakeVirtualMemoryTest : public ::testing::Test {
 protected:
  FakeVirtualMemoryTest() {
    // Unit 0 stays reserved, unit 1 is committed, and units 2 and 3 stay reserved; the offsets in
    // the cases below rely on this.
    base = static_cast<std::byte*>(vm.reserve(4 * kUnit));
    EXPECT_TRUE(vm.commit(base + kUnit, kUnit));
  }
  ~FakeVirtualMemoryTest() override { vm.release(base, 4 * kUnit); }

  // Takes a plain function pointer so that cases can sit in a constant table; their generic
  // lambdas capture nothing and convert to it.
  std::string refusal(void (*call)(fake::FakeVirtualMemory&, std::byte*)) {
    try {
      call(vm, base);
    } catch (const std::logic_error& error) {
      return error.what();
    }
    return "(nothing thrown)";
  }

  fake::FakeVirtualMemory vm;
  std::byte* base = nullptr;
};

// Both offsets count from base. They differ when a write starts in one unit and faults in the
// next.
struct StrictCase {
  const char* name;
  void (*call)(fake::FakeVirtualMemory& vm, std::byte* base);
  // The refusal names the call's address; a write also names the unit it faulted in.
  std::ptrdiff_t address;
  std::ptrdiff_t unit;  // -1: no unit named
  const char* reason;
};

class FakeVirtualMemoryStrict : public FakeVirtualMemoryTest,
                                public ::testing::WithParamInterface<StrictCase> {};

TEST_P(FakeVirtualMemoryStrict, RefusesWithTheAddressAndTheUnit) {
  const StrictCase& c = GetParam();
  const std::string message = refusal(c.call);
  // The leading " at " ties the match to the call's own address, so the unit's address elsewhere
  // in the message cannot satisfy it.
  EXPECT_NE(message.find(" at " + hex(base + c.address)), std::string::npos) << message;
  if (c.unit >= 0) {
    EXPECT_NE(message.find("unit " + hex(base + c.unit)), std::string::npos) << message;
  }
  EXPECT_NE(message.find(c.reason), std::string::npos) << message;
}

// WriteRunningIntoTheNextUnit starts two bytes before the end of unit 1 and is four bytes long.
// Its first half is committed, so the message names the start of unit 2.
// CommitBeyondTheReservation asks for units 3 and 4, of which only 3 exists.
const StrictCase kStrictCases[] = {
    {"WriteIntoAReservedUnit", [](auto& vm, std::byte* b) { vm.checkWrite(b + 100, 4); }, 100, 0,
     "reserved but not committed"},
    {"WriteRunningIntoTheNextUnit",
     [](auto& vm, std::byte* b) { vm.checkWrite(b + 2 * kUnit - 2, 4); }, 2 * kUnit - 2, 2 * kUnit,
     "reserved but not committed"},
    {"WriteIntoADecommittedUnit",
     [](auto& vm, std::byte* b) {
       // Unit 1 was committed by the fixture. Decommitting it leaves it reserved, hence the same
       // reason as for a unit never committed.
       vm.decommit(b + kUnit, kUnit);
       vm.checkWrite(b + kUnit + 8, 8);
     },
     kUnit + 8, kUnit, "reserved but not committed"},
    {"WriteAfterTheReservation", [](auto& vm, std::byte* b) { vm.checkWrite(b + 4 * kUnit, 4); },
     4 * kUnit, 4 * kUnit, "not reserved"},
    {"SupplyReachingAReservedUnit",
     [](auto& vm, std::byte* b) { vm.supplyNow(b + kUnit, 2 * kUnit); }, kUnit, 2 * kUnit,
     "reserved but not committed"},
    {"CommitBeyondTheReservation",
     [](auto& vm, std::byte* b) { vm.commit(b + 3 * kUnit, 2 * kUnit); }, 3 * kUnit, -1,
     "not inside one reservation"},
    {"CommitOfPartOfAUnit", [](auto& vm, std::byte* b) { vm.commit(b + kUnit, 4096); }, kUnit, -1,
     "not whole units"},
    {"DecommitOffTheUnits", [](auto& vm, std::byte* b) { vm.decommit(b + 8, kUnit); }, 8, -1,
     "not whole units"},
    {"ReleaseOfPartOfTheReservation", [](auto& vm, std::byte* b) { vm.release(b, kUnit); }, 0, -1,
     "not a whole reservation"},
};

INSTANTIATE_TEST_SUITE_P(Calls, FakeVirtualMemoryStrict, ::testing::ValuesIn(kStrictCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FakeVirtualMemoryTest, WritesIntoCommittedUnitsPass) {
  EXPECT_TRUE(vm.checksWrites());
  EXPECT_NO_THROW(vm.checkWrite(base + kUnit, kUnit));
  ASSERT_TRUE(vm.commit(base + 2 * kUnit, kUnit));
  // The same four bytes are refused in the table above while unit 2 is only reserved. Committing
  // it is enough to let the write cross the boundary.
  EXPECT_NO_THROW(vm.checkWrite(base + 2 * kUnit - 2, 4));
}

}  // namespace
