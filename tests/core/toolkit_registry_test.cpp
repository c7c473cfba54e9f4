// The registry object: key paths, the open key on failure, typed reads and writes, their errors.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "toolkit/errors.h"
#include "toolkit/registry.h"

namespace {

// Exercises the toolkit's registry object against the fake registry. Tests plant values or
// read-only marks directly in the fake, work through the object, then compare its key and path,
// the fake's stored bytes or its count of open handles. The order of use is the same throughout:
// choose the root, open a key, then read or write values in it. Opening, looking for and deleting
// values report failure as false, while typed reads and writes raise an error whose text the tests
// compare.
constexpr platform::HKey kMachine = platform::kHkeyLocalMachine;

class RegistryTest : public ::testing::Test {
 protected:
  // A new object starts at the current user, where the values planted under kMachine would not be
  // found.
  RegistryTest() { registry.setRootKey(kMachine); }

  // The text of the registry error that action raises, or "" when it raises none.
  template <class F>
  static std::string errorOf(F&& action) {
    // Only the registry's own error is caught; another exception passes through and fails the
    // test.
    try {
      action();
    } catch (const toolkit::RegistryError& error) {
      return error.what();
    }
    return "";
  }

  // Declared before registry, which releases its open key when destroyed and so has to go before
  // the fake that holds the handle.
  fake::FakePlatform machine;
  toolkit::Registry registry;
};

TEST_F(RegistryTest, ANewObjectStartsAtTheCurrentUserWithNoKeyOpen) {
  toolkit::Registry fresh;
  EXPECT_EQ(fresh.rootKey(), platform::kHkeyCurrentUser);
  // A key of 0 means that none is open.
  EXPECT_EQ(fresh.currentKey(), 0u);
  EXPECT_EQ(fresh.currentPath(), "");
}

TEST_F(RegistryTest, OpeningWithCreationMakesTheKeyAndKeepsItsPath) {
  // Without leave to create, a missing key gives false and raises nothing.
  EXPECT_FALSE(registry.openKey("Software\\Corvane Software\\Tavorix", false));
  EXPECT_TRUE(registry.openKey("Software\\Corvane Software\\Tavorix", true));
  EXPECT_TRUE(machine.reg.keyExists(kMachine, "Software\\Corvane Software\\Tavorix"));
  EXPECT_NE(registry.currentKey(), 0u);
  EXPECT_EQ(registry.currentPath(), "Software\\Corvane Software\\Tavorix");
}

TEST_F(RegistryTest, APathWithoutBackslashIsRelativeToTheOpenKey) {
  ASSERT_TRUE(registry.openKey("Software", true));
  // Joined to the open "Software", whose handle is released once the new key is open.
  ASSERT_TRUE(registry.openKey("Corvane", true));
  EXPECT_EQ(registry.currentPath(), "Software\\Corvane");
  EXPECT_TRUE(machine.reg.keyExists(kMachine, "Software\\Corvane"));
  EXPECT_EQ(machine.reg.openHandles(), 1u) << "the new key replaces the open one";
}

TEST_F(RegistryTest, ALeadingBackslashStartsFromTheRoot) {
  ASSERT_TRUE(registry.openKey("Software", true));
  // The backslash marks the path as starting at the root and is not kept in currentPath.
  ASSERT_TRUE(registry.openKey("\\Other", true));
  EXPECT_EQ(registry.currentPath(), "Other");
  EXPECT_TRUE(machine.reg.keyExists(kMachine, "Other"));
  EXPECT_FALSE(machine.reg.keyExists(kMachine, "Software\\Other"));
}

TEST_F(RegistryTest, AnEmptyPathReopensTheOpenKey) {
  ASSERT_TRUE(registry.openKey("Software", true));
  // The key is opened afresh without leaking the earlier handle: the count stays at 1.
  ASSERT_TRUE(registry.openKey("", true));
  EXPECT_EQ(registry.currentPath(), "Software");
  EXPECT_EQ(machine.reg.openHandles(), 1u);
}

TEST_F(RegistryTest, AFailedOpenKeepsTheOpenKey) {
  machine.reg.readOnlyKeys.insert(fake::FakeRegistry::path(kMachine, "Locked"));
  ASSERT_TRUE(registry.openKey("Software", true));
  const platform::HKey before = registry.currentKey();
  // The backslash matters: without it the path would be looked up below the open "Software"
  // instead of the locked key.
  EXPECT_FALSE(registry.openKey("\\Locked\\Sub", true));
  EXPECT_EQ(registry.currentKey(), before);
  EXPECT_EQ(registry.currentPath(), "Software");

  // The same failure with nothing open before it must leave the object with no key, not with a
  // half-opened one.
  toolkit::Registry none;
  none.setRootKey(kMachine);
  EXPECT_FALSE(none.openKey("Locked", true));
  EXPECT_EQ(none.currentKey(), 0u);
}

TEST_F(RegistryTest, ReadAccessOpensAKeyThatFullAccessMayNot) {
  machine.reg.setDword(kMachine, "Locked", "Optimize", 20);
  machine.reg.readOnlyKeys.insert(fake::FakeRegistry::path(kMachine, "Locked"));
  EXPECT_EQ(registry.access(), platform::kKeyAllAccess);
  // The key exists, but the default access asks for writing too, and that is refused on a
  // read-only key.
  EXPECT_FALSE(registry.openKey("Locked", false));
  // The access applies to keys opened from now on, so it has to be set before openKey.
  registry.setAccess(platform::kKeyRead);
  ASSERT_TRUE(registry.openKey("Locked", false));
  EXPECT_EQ(registry.readInteger("Optimize"), 20);
  // Reading works through this handle; a write is refused and raises the error that names the
  // value.
  EXPECT_EQ(errorOf([&] { registry.writeInteger("Optimize", 1); }),
            "Echec à la définition des données pour 'Optimize'");
}

TEST_F(RegistryTest, ANewRootClosesTheOpenKeyAndTheSameRootDoesNot) {
  ASSERT_TRUE(registry.openKey("Software", true));
  // Setting the root already in use leaves the open key alone; only a different root closes it.
  registry.setRootKey(kMachine);
  EXPECT_EQ(registry.currentPath(), "Software");
  registry.setRootKey(platform::kHkeyCurrentUser);
  EXPECT_EQ(registry.currentKey(), 0u);
  EXPECT_EQ(registry.currentPath(), "");
  EXPECT_EQ(machine.reg.openHandles(), 0u);
}

TEST_F(RegistryTest, ClosingAndFreeingReleaseTheKey) {
  {
    toolkit::Registry scoped;
    scoped.setRootKey(kMachine);
    ASSERT_TRUE(scoped.openKey("A", true));
    // The handle is released by the destructor at the end of this block, with no call to closeKey.
    EXPECT_EQ(machine.reg.openHandles(), 1u);
  }
  EXPECT_EQ(machine.reg.openHandles(), 0u);
  ASSERT_TRUE(registry.openKey("A", true));
  registry.closeKey();
  // Closing with no key open does nothing, so a caller need not ask first.
  registry.closeKey();
  EXPECT_EQ(registry.currentKey(), 0u);
  EXPECT_EQ(registry.currentPath(), "");
  EXPECT_EQ(machine.reg.openHandles(), 0u);
}

TEST_F(RegistryTest, AValueExistsWhateverItsType) {
  EXPECT_FALSE(registry.valueExists("Tavorix")) << "no key open";
  // Six binary bytes could not be read as an integer, yet the value still counts as existing.
  machine.reg.setRaw(kMachine, "Run", "Tavorix", platform::kRegBinary, {1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(registry.openKey("Run", true));
  EXPECT_TRUE(registry.valueExists("Tavorix"));
  EXPECT_FALSE(registry.valueExists("Other"));
}

// One stored value and what reading it as an integer must give. An empty error text marks a row
// that succeeds; in the others the value is not compared.
struct ReadCase {
  std::uint32_t type;
  std::vector<std::uint8_t> data;
  int value;          // when no error
  const char* error;  // "" for none
};

// GoogleTest finds this by its name and prints the row with it instead of dumping the struct's
// bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << "type " << c.type << ", " << c.data.size() << " bytes, ";
  if (*c.error == '\0') {
    *os << "reads " << c.value;
  } else {
    *os << "fails";
  }
}

class RegistryReadTest : public RegistryTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(RegistryReadTest, ReadsADwordOrRaisesTheToolkitsText) {
  machine.reg.setRaw(kMachine, "Key", "Optimize", GetParam().type, GetParam().data);
  ASSERT_TRUE(registry.openKey("Key", true));
  int value = 0;
  EXPECT_EQ(errorOf([&] { value = registry.readInteger("Optimize"); }), GetParam().error);
  // After an error, value still holds its initial 0, which says nothing about the read.
  if (*GetParam().error == '\0') {
    EXPECT_EQ(value, GetParam().value);
  }
}

// Up to four bytes are read, lowest first, and missing high bytes count as zero: 0x60, 0x01 is
// 0x0160, or 352, and 0xFB, 0xFF, 0xFF, 0xFF is -5. Too much data fails before the type is looked
// at: the string "10" takes 3 bytes with its end and gets the type error, while "1000" takes 5 and
// gets the same error as a dword of 8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Values, RegistryReadTest,
    ::testing::Values(
        ReadCase{platform::kRegDword, {42, 0, 0, 0}, 42, ""},
        ReadCase{platform::kRegDword, {0xFB, 0xFF, 0xFF, 0xFF}, -5, ""},
        ReadCase{platform::kRegDword, {0x60, 0x01}, 352, ""},
        ReadCase{platform::kRegSz, {'1', '0', 0}, 0, "Type de données incorrect pour 'Optimize'"},
        ReadCase{
            platform::kRegBinary, {1, 0, 0, 0}, 0, "Type de données incorrect pour 'Optimize'"},
        ReadCase{
            5 /* big-endian dword */, {0, 0, 0, 1}, 0, "Type de données incorrect pour 'Optimize'"},
        ReadCase{platform::kRegSz,
                 {'1', '0', '0', '0', 0},
                 0,
                 "Echec à l'obtention des données pour 'Optimize'"},
        ReadCase{platform::kRegDword,
                 {1, 0, 0, 0, 0, 0, 0, 0},
                 0,
                 "Echec à l'obtention des données pour 'Optimize'"}));

TEST_F(RegistryTest, ReadingAMissingValueOrWithNoKeyFails) {
  // Reading with no key open raises the same text as reading a missing value.
  EXPECT_EQ(errorOf([&] { registry.readInteger("Auto"); }),
            "Echec à l'obtention des données pour 'Auto'");
  ASSERT_TRUE(registry.openKey("Key", true));
  EXPECT_EQ(errorOf([&] { registry.readBool("Auto"); }),
            "Echec à l'obtention des données pour 'Auto'");
}

TEST_F(RegistryTest, ASwitchIsAnyIntegerButZero) {
  // 7 rather than 1, so that a comparison with exactly 1 would fail.
  machine.reg.setDword(kMachine, "Key", "Auto", 7);
  machine.reg.setDword(kMachine, "Key", "CPUShow", 0);
  ASSERT_TRUE(registry.openKey("Key", true));
  EXPECT_TRUE(registry.readBool("Auto"));
  EXPECT_FALSE(registry.readBool("CPUShow"));
}

TEST_F(RegistryTest, WritesTypedValues) {
  ASSERT_TRUE(registry.openKey("Key", true));
  registry.writeInteger("XPos", -20);
  // A switch is stored as a dword of 1 or 0, so it can be read back as an integer too.
  registry.writeBool("Auto", true);
  registry.writeBool("CPUShow", false);
  registry.writeString("Tavorix", "C:\\T\\a.exe");
  using Bytes = std::vector<std::uint8_t>;
  const auto* xPos = machine.reg.value(kMachine, "Key", "XPos");
  // value() gives null for a missing value, so the pointer is checked before it is used.
  ASSERT_NE(xPos, nullptr);
  EXPECT_EQ(xPos->type, platform::kRegDword);
  // -20 is 0xFFFFFFEC in two's complement, stored lowest byte first.
  EXPECT_EQ(xPos->data, (Bytes{0xEC, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(machine.reg.value(kMachine, "Key", "Auto")->data, (Bytes{1, 0, 0, 0}));
  EXPECT_EQ(machine.reg.value(kMachine, "Key", "CPUShow")->data, (Bytes{0, 0, 0, 0}));
  const auto* path = machine.reg.value(kMachine, "Key", "Tavorix");
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->type, platform::kRegSz);
  // The closing zero is stored as part of the string: 10 characters make 11 bytes.
  EXPECT_EQ(path->data, (Bytes{'C', ':', '\\', 'T', '\\', 'a', '.', 'e', 'x', 'e', 0}));
  EXPECT_EQ(registry.readInteger("XPos"), -20);
}

TEST_F(RegistryTest, AFailedWriteRaisesTheToolkitsText) {
  // No key is open yet, and the write fails with the same text as one that is refused.
  EXPECT_EQ(errorOf([&] { registry.writeInteger("Optimize", 10); }),
            "Echec à la définition des données pour 'Optimize'");
  ASSERT_TRUE(registry.openKey("Run", true));
  // Marked only after the key was opened with full access, so the opening succeeds and the writes
  // are what fails.
  machine.reg.readOnlyKeys.insert(fake::FakeRegistry::path(kMachine, "Run"));
  EXPECT_EQ(errorOf([&] { registry.writeString("Tavorix", "x"); }),
            "Echec à la définition des données pour 'Tavorix'");
  EXPECT_EQ(errorOf([&] { registry.writeBool("Auto", true); }),
            "Echec à la définition des données pour 'Auto'");
}

TEST_F(RegistryTest, DeletingAMissingValueReportsNothing) {
  machine.reg.setDword(kMachine, "Run", "Tavorix", 1);
  ASSERT_TRUE(registry.openKey("Run", true));
  EXPECT_TRUE(registry.deleteValue("Tavorix"));
  EXPECT_EQ(machine.reg.value(kMachine, "Run", "Tavorix"), nullptr);
  // Starts as true, so the false checked below can only come from the second call.
  bool deleted = true;
  EXPECT_EQ(errorOf([&] { deleted = registry.deleteValue("Tavorix"); }), "");
  EXPECT_FALSE(deleted);
}

}  // namespace
