// The stored settings and the auto-launch entry on the fake registry: what a start loads, what a
// close writes, the bad values and refused keys, and the user's keys when the machine's refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "settings/settings_keys.h"

namespace {

// Runs the main form against a fake registry and checks both sides: what the controls show after a
// start, and what the registry holds after a close. SettingsTest::start builds the application and
// the form, which loads its settings while it is created; close makes the form save and then drops
// the application. The fake platform outlives both, so a second start sees what the first one
// saved. The program's registry calls pass through RecordingRegistry, which logs, refuses or
// throws, while the tests' own helpers reach the fake underneath directly. Tables of cases feed
// the parameterized tests.
constexpr platform::HKey kMachine = platform::kHkeyLocalMachine;
constexpr platform::HKey kUser = platform::kHkeyCurrentUser;
constexpr const char* kKey = "Software\\Corvane Software\\Tavorix";
constexpr const char* kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// The quotes are part of the stored text: the path has a space in it, and a Run entry is read as a
// command line.
constexpr const char* kQuotedPath = "\"C:\\Program Files\\Tavorix\\Tavorix.exe\"";

using Bytes = std::vector<std::uint8_t>;

// The fake registry with a record of every value set, and names whose setting it refuses.
class RecordingRegistry : public platform::Registry {
 public:
  // Holds a reference only, so the inner registry must outlive this object.
  explicit RecordingRegistry(fake::FakeRegistry& inner) : inner_(inner) {}
  long createKey(platform::HKey parent, const std::string& subKey, std::uint32_t access,
                 platform::HKey& result) override {
    // Thrown before the inner registry is reached, so a failing create leaves the fake unchanged.
    // The other calls go on working while failure is set.
    if (!failure.empty()) throw std::runtime_error(failure);
    return inner_.createKey(parent, subKey, access, result);
  }
  long openKey(platform::HKey parent, const std::string& subKey, std::uint32_t access,
               platform::HKey& result) override {
    return inner_.openKey(parent, subKey, access, result);
  }
  long queryValue(platform::HKey key, const std::string& name, std::uint32_t* type,
                  std::uint8_t* data, std::uint32_t* size) override {
    return inner_.queryValue(key, name, type, data, size);
  }
  long setValue(platform::HKey key, const std::string& name, std::uint32_t type,
                const std::uint8_t* data, std::uint32_t size) override {
    // The hook runs first, so it sees the form before the value is stored, and it runs for refused
    // names as well.
    if (onSet) onSet(name);
    if (refused.count(name) != 0) return platform::kErrorAccessDenied;
    const long result = inner_.setValue(key, name, type, data, size);
    // Only a write that succeeded is logged, so a refused name does not appear in set.
    if (result == platform::kErrorSuccess) set.push_back(name);
    return result;
  }
  long deleteValue(platform::HKey key, const std::string& name) override {
    return inner_.deleteValue(key, name);
  }
  long closeKey(platform::HKey key) override { return inner_.closeKey(key); }

  // Names in the order they were written, repeats kept; comparing the whole list therefore checks
  // order and number at once.
  std::vector<std::string> set;
  // Matched on the value's name alone, whatever key it is written under.
  std::set<std::string> refused;
  // Thrown by every create, as a backend whose store cannot be read does.
  std::string failure;
  std::function<void(const std::string&)> onSet;

 private:
  fake::FakeRegistry& inner_;
};

// Hands the program the recording registry in place of the plain one. The tests can still use reg
// directly, and what they store there is not logged.
class RecordingPlatform : public WatchedPlatform {
 public:
  platform::Registry& registry() override { return recording; }
  // Wraps reg, a member of a base class, which is therefore constructed before this one.
  RecordingRegistry recording{reg};
};

class SettingsTest : public ::testing::Test {
 protected:
  // Set before any start, because the total of 512 MB is the upper bound to which the memory
  // fields clamp what they load.
  SettingsTest() { fake.memoryInfo.set(512 * kMiB, 183 * kMiB); }

  // Anything to be loaded must be stored before this call. The reference it returns is for use
  // until close() or restart(), which drop the application. Unlike ProgramFixture::start, it does
  // not call InitCpuSampler.
  TForm1& start() {
    application = std::make_unique<toolkit::Application>(fake);
    application->setShowMainForm(false);
    application->setTitle("Tavorix");
    form = &application->createForm<TForm1>();
    return *form;
  }
  // Closes the form as its close button does; the program ends.
  void close() {
    form->nativeCloseRequested();
    // A failed assertion leaves only this function, with the application still in place; the
    // calling test goes on.
    ASSERT_TRUE(application->terminated());
    application.reset();
    form = nullptr;
  }
  // A full save and load over the same fake registry. Use the form returned here, not the one from
  // before.
  TForm1& restart() {
    close();
    return start();
  }

  void store(const char* name, std::int32_t value, platform::HKey root = kMachine) {
    // A negative value is stored as its two's complement: -4 becomes 0xFFFFFFFC.
    fake.reg.setDword(root, kKey, name, static_cast<std::uint32_t>(value));
  }
  // Gives nothing when the value is absent, is not a DWORD or is not 4 bytes long, so an
  // expectation on the number also checks the type and the size.
  std::optional<std::int32_t> stored(const char* name, platform::HKey root = kMachine) const {
    const auto* value = fake.reg.value(root, kKey, name);
    if (value == nullptr || value->type != platform::kRegDword || value->data.size() != 4) {
      return std::nullopt;
    }
    std::int32_t bits = 0;
    // Copied as bits, so a stored 0xFFFFFFE2 comes back as -30.
    std::memcpy(&bits, value->data.data(), 4);
    return bits;
  }
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : fake.windows.messageBoxes) texts.push_back(box.text);
    return texts;
  }
  // "&AutoLaunch" chosen from the menu bar.
  void pickAutoLaunch() {
    // Asked for first, since the native controls exist only once the window does.
    form->handle();
    fake.windows.menuBar().choose("&AutoLaunch");
  }
  bool trayIconShown() const { return fake.trayArea.present(); }
  // The machine's part of the registry may be read but not written, as for a user who is not
  // elevated.
  void refuseMachineWrites() {
    // Marks the parent key; the tests count on this to cover the settings key and the Run key
    // below it.
    fake.reg.readOnlyKeys.insert(fake::FakeRegistry::path(kMachine, "Software"));
  }

  // Declared before application and so destroyed after it: a test that ends without close() still
  // tears the application down on a living platform.
  RecordingPlatform fake;
  std::unique_ptr<toolkit::Application> application;
  TForm1* form = nullptr;
};

// What one stored value becomes in the window.
struct LoadCase {
  // Becomes the last part of the test's name, so it must be unique in its table and made of
  // letters and digits.
  const char* label;
  const char* name;
  std::int32_t stored;
  // Reads back the control that the stored value ends up in.
  std::function<int(TForm1&)> shown;
  int expected;
};

// GoogleTest finds this overload by the argument's type and prints the label instead of the bytes
// of the struct.
void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.label;
}

class LoadedValue : public SettingsTest, public ::testing::WithParamInterface<LoadCase> {};

// A number out of range is corrected without a word; a message box is kept for values of the wrong
// type or size.
TEST_P(LoadedValue, IsClampedToItsFieldsBoundsAsItLoads) {
  store(GetParam().name, GetParam().stored);
  TForm1& f = start();
  EXPECT_EQ(GetParam().shown(f), GetParam().expected);
  EXPECT_TRUE(fake.windows.messageBoxes.empty());
}

// These readers are plain functions, so they fit both the std::function in LoadCase and the bare
// function pointer in Setting.
int ram1(TForm1& f) {
  return f.RAM1.value();
}
int ram2(TForm1& f) {
  return f.RAM2.value();
}
int ram3(TForm1& f) {
  return f.RAM3.value();
}
int ram4(TForm1& f) {
  return f.RAM4.value();
}
int interval(TForm1& f) {
  return f.Interval.value();
}
int cpu(TForm1& f) {
  return f.CPU.value();
}
// The window's position, unlike the numeric fields, is loaded without clamping.
int leftEdge(TForm1& f) {
  return f.left();
}
int topEdge(TForm1& f) {
  return f.top();
}

// The cases sit at or past the bounds: a lower bound of 1 for the memory amounts but 0 for the
// alarm level, 512 as the total, 0 to 60 for the interval and at most 100 for the CPU threshold.
// An alarm level of 513, one too many, loads as 512. The three positions come through as stored,
// even 40000.
INSTANTIATE_TEST_SUITE_P(
    Bounds, LoadedValue,
    ::testing::Values(LoadCase{"OptimizeZeroIsOne", "Optimize", 0, ram1, 1},
                      LoadCase{"OptimizeAboveTheTotalIsTheTotal", "Optimize", 9999, ram1, 512},
                      LoadCase{"OptimizeWithinBounds", "Optimize", 300, ram1, 300},
                      LoadCase{"AutoOptimizeNegativeIsOne", "AutoOptimize", -4, ram2, 1},
                      LoadCase{"AlarmLevelZeroStaysZero", "AlarmLevel", 0, ram3, 0},
                      LoadCase{"AlarmLevelAboveTheTotal", "AlarmLevel", 513, ram3, 512},
                      LoadCase{"AlarmLevelOptimizeZeroIsOne", "AlarmLevelOptimize", 0, ram4, 1},
                      LoadCase{"Interval75Is60", "Interval", 75, interval, 60},
                      LoadCase{"IntervalMinus3IsZero", "Interval", -3, interval, 0},
                      LoadCase{"Cpu250Is100", "CPU%", 250, cpu, 100},
                      LoadCase{"CpuWithinBounds", "CPU%", 75, cpu, 75},
                      LoadCase{"NegativeLeftEdgeAsStored", "XPos", -1200, leftEdge, -1200},
                      LoadCase{"NegativeTopEdgeAsStored", "YPos", -7, topEdge, -7},
                      LoadCase{"PositionBeyondTheScreenAsStored", "XPos", 40000, leftEdge, 40000}),
    [](const auto& info) { return std::string(info.param.label); });

// With nothing stored, the controls keep the form's own defaults and the start writes no value;
// the values first reach the registry at the close.
TEST_F(SettingsTest, FirstStartCreatesTheKeyEmptyAndTheCloseWritesAllElevenInOrder) {
  TForm1& f = start();
  EXPECT_TRUE(fake.reg.keyExists(kMachine, kKey));
  EXPECT_EQ(stored("Optimize"), std::nullopt);
  EXPECT_EQ(f.RAM1.value(), 10);
  EXPECT_EQ(f.left(), 352);
  // Runs at each write inside close(), so it looks at the form in the middle of the save: both
  // timers must be stopped by then and the tray icon still be there.
  fake.recording.onSet = [&](const std::string&) {
    EXPECT_FALSE(f.Timer1.enabled());
    EXPECT_FALSE(f.Timer2.enabled());
    EXPECT_TRUE(trayIconShown()) << "the icon goes after the save";
  };
  close();
  EXPECT_EQ(fake.recording.set,
            (std::vector<std::string>{"Optimize", "AutoOptimize", "AlarmLevel",
                                      "AlarmLevelOptimize", "Interval", "XPos", "YPos", "CPU%",
                                      "CPUShow", "Auto", "ExecuteAtAlarmLevel"}));
  // The defaults, written out although no control was touched. The byDefault column of kSettings
  // holds the same figures.
  const std::pair<const char*, int> layout[] = {{"Optimize", 10},
                                                {"AutoOptimize", 10},
                                                {"AlarmLevel", 1},
                                                {"AlarmLevelOptimize", 10},
                                                {"Interval", 5},
                                                {"XPos", 352},
                                                {"YPos", 202},
                                                {"CPU%", 40},
                                                {"CPUShow", 1},
                                                {"Auto", 1},
                                                {"ExecuteAtAlarmLevel", 1}};
  for (const auto& [name, value] : layout) EXPECT_EQ(stored(name), value) << name;
  EXPECT_TRUE(fake.windows.messageBoxes.empty());
}

// The values are stored in a jumbled order, so the order found can only come from the way the
// program asks.
TEST_F(SettingsTest, ValuesLoadInTheirOrderAndEachIsAskedForOnce) {
  for (const char* name :
       {"CPU%", "Auto", "XPos", "Optimize", "YPos", "ExecuteAtAlarmLevel", "AlarmLevel", "Interval",
        "CPUShow", "AutoOptimize", "AlarmLevelOptimize"}) {
    store(name, 1);
  }
  start();
  std::vector<std::string> asked;
  // The fake logs a read as the key's path, a colon and the value's name; the prefix picks out the
  // settings key and drops reads of other keys.
  const std::string prefix = fake::FakeRegistry::path(kMachine, kKey) + ":";
  for (const std::string& read : fake.reg.reads) {
    if (!read.starts_with(prefix)) continue;
    const std::string name = read.substr(prefix.size());
    // Reads of one name in a row count as one. A name asked for again later would show up twice
    // and fail the comparison.
    if (asked.empty() || asked.back() != name) asked.push_back(name);
  }
  // Not the order of saving: here YPos comes before XPos, the switches run the other way round and
  // CPU% is last.
  EXPECT_EQ(asked, (std::vector<std::string>{"Optimize", "AutoOptimize", "AlarmLevel",
                                             "AlarmLevelOptimize", "Interval", "YPos", "XPos",
                                             "ExecuteAtAlarmLevel", "Auto", "CPUShow", "CPU%"}));
}

// Each control is moved off its default, so a value that was not saved or not loaded would show as
// the default.
TEST_F(SettingsTest, ChangedControlsSurviveARestart) {
  TForm1& f = start();
  f.RAM2.setValue(64);
  f.RAM3.setValue(0);
  f.CPU.setValue(90);
  f.ALevel.setChecked(false);
  f.CPUShow.setChecked(false);
  f.CPUAuto.setChecked(false);
  f.nativeMoved({-30, -2});  // dragged partly off the screen
  TForm1& again = restart();
  EXPECT_EQ(again.RAM2.value(), 64);
  EXPECT_EQ(again.RAM3.value(), 0);
  EXPECT_EQ(again.CPU.value(), 90);
  EXPECT_FALSE(again.ALevel.checked());
  // The menu mark has no value of its own in the registry; it follows ALevel.
  EXPECT_FALSE(again.AtAlarmLevel.checked());
  EXPECT_FALSE(again.CPUShow.checked());
  EXPECT_TRUE(again.CPUAuto.checked()) << "not stored: checked at every start";
  EXPECT_EQ(again.left(), -30);
  EXPECT_EQ(again.top(), -2);
  // -30 is 0xFFFFFFE2, stored with the low byte first.
  EXPECT_EQ(fake.reg.value(kMachine, kKey, "XPos")->data, (Bytes{0xE2, 0xFF, 0xFF, 0xFF}));
  EXPECT_TRUE(fake.windows.messageBoxes.empty());
}

// The interval is stored in seconds and the timer counts milliseconds, so 12 gives 12000. Auto is
// not stored here, so the regular check stays on while the alarm switch goes off.
TEST_F(SettingsTest, LoadedIntervalAndSwitchesArmTheTimerAndTheMarks) {
  store("Interval", 12);
  store("ExecuteAtAlarmLevel", 0);
  TForm1& f = start();
  EXPECT_EQ(f.Timer1.interval(), 12000u);
  EXPECT_TRUE(f.Timer1.enabled());
  EXPECT_FALSE(f.ALevel.checked());
  EXPECT_FALSE(f.AtAlarmLevel.checked());
  EXPECT_TRUE(f.Regularly.checked());
}

// A stored "Interval" and "Auto" together: "Interval" loads first and its handler sets "Auto",
// which a stored "Auto" then overrides.
struct RegularCase {
  const char* label;
  std::int32_t interval;
  // Empty when no "Auto" is stored, which leaves the switch as the interval's handler set it.
  std::optional<std::int32_t> autoSwitch;
  bool checked;  // Auto, the Regularly mark and Timer1's enabled state
  bool passes;   // with 5 MB free, below the regular amount of 10
};

void PrintTo(const RegularCase& c, std::ostream* os) {
  *os << c.label;
}

class StoredRegularCheck : public SettingsTest,
                           public ::testing::WithParamInterface<RegularCase> {};

// The first half checks the state right after loading, the second whether passes really follow
// from it.
TEST_P(StoredRegularCheck, SetsAutoTheMarkAndTimer1) {
  const RegularCase& c = GetParam();
  store("Interval", c.interval);
  if (c.autoSwitch) store("Auto", *c.autoSwitch);
  TForm1& f = start();
  EXPECT_EQ(f.Auto.checked(), c.checked);
  EXPECT_EQ(f.Regularly.checked(), c.checked);
  EXPECT_EQ(f.Timer1.enabled(), c.checked);
  // An interval of 0 gives a timer interval of 0, even in the case where the timer is enabled.
  EXPECT_EQ(f.Timer1.interval(), static_cast<unsigned>(c.interval) * 1000u);

  // Only the regular check runs from here on.
  f.Timer2.setEnabled(false);
  f.Timer3.setEnabled(false);
  // Lowered only after the start. 5 MB lies under the default "AutoOptimize" of 10, so a regular
  // check that runs has reason to act.
  fake.memoryInfo.status.availPhys = 5 * kMiB;
  int commits = 0;
  // A commit of virtual memory is the sign that a pass ran.
  fake.watchedVm.onCommit = [&] { ++commits; };
  // A minute holds five ticks of a 12-second interval, so an armed timer has ample time to fire.
  fake.advance(60'000);
  // Only whether commits happened is compared; their number is left open.
  EXPECT_EQ(commits != 0, c.passes);
  EXPECT_TRUE(fake.windows.messageBoxes.empty());
}

// For 0 with Auto 1, the interval first unchecks Auto and the stored 1 checks it again, so the
// mark is set but no tick comes. For 12 with Auto 0, the interval checks Auto and the stored 0
// clears it. If "Auto" were loaded before "Interval", both cases would come out the other way.
INSTANTIATE_TEST_SUITE_P(
    IntervalAndAuto, StoredRegularCheck,
    ::testing::Values(RegularCase{"IntervalZeroAloneUnchecksAuto", 0, std::nullopt, false, false},
                      // Checked, with an interval of 0 that gives no ticks.
                      RegularCase{"IntervalZeroWithAutoOne", 0, 1, true, false},
                      RegularCase{"IntervalZeroWithAutoZero", 0, 0, false, false},
                      RegularCase{"IntervalTwelveWithAutoZero", 12, 0, false, false},
                      RegularCase{"IntervalTwelveAlone", 12, std::nullopt, true, true}),
    [](const auto& info) { return std::string(info.param.label); });

// One stored 0 must reach the caption, the timer and the three threshold controls during the
// start, with no click on the box.
TEST_F(SettingsTest, AStoredCpuShowOfZeroHidesTheCpuLineFromTheStart) {
  store("CPUShow", 0);
  TForm1& f = start();
  EXPECT_FALSE(f.CPUShow.checked());
  EXPECT_EQ(f.Label6.caption(), "CPU usage: n/a");
  EXPECT_FALSE(f.Timer3.enabled());
  const toolkit::Control* const thresholdControls[] = {&f.CPU, &f.CPUAuto, &f.Label7};
  for (const toolkit::Control* greyed : thresholdControls) {
    EXPECT_FALSE(greyed->enabled()) << greyed->name();
  }
  // Time passes to show that nothing writes a figure over the caption later.
  fake.advance(5000);
  EXPECT_EQ(f.Label6.caption(), "CPU usage: n/a");
}

// Any value but zero is on, whatever its bits: 0xFFFFFFFF reads as -1.
class StoredSwitch : public SettingsTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(StoredSwitch, LoadsCheckedAndIsWrittenBackAsOne) {
  for (const char* name : {"CPUShow", "Auto", "ExecuteAtAlarmLevel"}) {
    fake.reg.setDword(kMachine, kKey, name, GetParam());
  }
  TForm1& f = start();
  EXPECT_TRUE(f.CPUShow.checked());
  EXPECT_TRUE(f.Auto.checked());
  EXPECT_TRUE(f.ALevel.checked());
  close();
  for (const char* name : {"CPUShow", "Auto", "ExecuteAtAlarmLevel"}) {
    EXPECT_EQ(stored(name), 1) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(NonZero, StoredSwitch, ::testing::Values(7u, 0x80000000u, 0xFFFFFFFFu),
                         [](const auto& info) { return "Bits" + std::to_string(info.param); });

TEST_F(SettingsTest, AnAmountAbove16BitsOnALargeMachineSurvivesARestart) {
  fake.memoryInfo.set(std::uint64_t{256} * 1024 * kMiB, std::uint64_t{200} * 1024 * kMiB);
  store("Optimize", 70000);
  store("AlarmLevel", 131072);
  TForm1& f = start();
  ASSERT_EQ(f.RAM1.value(), 70000);
  TForm1& again = restart();
  EXPECT_EQ(again.RAM1.value(), 70000);
  EXPECT_EQ(again.RAM3.value(), 131072);
  close();
  EXPECT_EQ(stored("Optimize"), 70000);
  EXPECT_EQ(stored("AlarmLevel"), 131072);
}

// Saving reads the text of a field even if it has not been left since typing, so the clamping done
// on leaving or loading does not apply yet.
TEST_F(SettingsTest, AFieldIsWrittenAsItsTextStands) {
  TForm1& f = start();
  for (toolkit::SpinEdit* field : {&f.RAM1, &f.RAM2, &f.RAM3, &f.RAM4, &f.Interval, &f.CPU}) {
    field->setText("");
  }
  close();
  // Empty reads as the lower bound.
  const std::pair<const char*, int> lowerBounds[] = {{"Optimize", 1},   {"AutoOptimize", 1},
                                                     {"AlarmLevel", 0}, {"AlarmLevelOptimize", 1},
                                                     {"Interval", 0},   {"CPU%", 0}};
  for (const auto& [name, value] : lowerBounds) EXPECT_EQ(stored(name), value) << name;

  // The first form is gone with close(), so the second half works on a new one, loaded with the
  // lower bounds just saved.
  TForm1& again = start();
  again.RAM1.setText("9999");  // typed, the field not left since
  again.CPU.setText("-");
  close();
  // Written as typed although the total is 512; the next load would clamp it, as the Bounds cases
  // show.
  EXPECT_EQ(stored("Optimize"), 9999);
  // A lone minus sign is no number and reads as the lower bound, like an empty field.
  EXPECT_EQ(stored("CPU%"), 0);
}

// Each stored value with a good value unlike its default, and where it shows.
struct Setting {
  const char* name;
  // Lies within the field's bounds, so it loads unchanged.
  std::int32_t good;
  int byDefault;
  int (*shown)(TForm1&);
};

// Turns a switch into 0 or 1, so that switches and number fields share one table.
int checkedAsInt(const toolkit::CheckBox& box) {
  return box.checked() ? 1 : 0;
}

// Listed in load order. "Interval" standing before "Auto" matters: its 25 checks Auto, and the
// stored 0 then clears it. When "Auto" is the bad value, the box stays checked, which is also its
// default.
const Setting kSettings[] = {
    {"Optimize", 21, 10, ram1},
    {"AutoOptimize", 22, 10, ram2},
    {"AlarmLevel", 23, 1, ram3},
    {"AlarmLevelOptimize", 24, 10, ram4},
    {"Interval", 25, 5, interval},
    {"YPos", -26, 202, topEdge},
    {"XPos", -27, 352, leftEdge},
    {"ExecuteAtAlarmLevel", 0, 1, [](TForm1& f) { return checkedAsInt(f.ALevel); }},
    {"Auto", 0, 1, [](TForm1& f) { return checkedAsInt(f.Auto); }},
    {"CPUShow", 0, 1, [](TForm1& f) { return checkedAsInt(f.CPUShow); }},
    {"CPU%", 28, 40, cpu},
};

// A value of the wrong type or size, for each of the eleven names.
struct BadValueCase {
  // Points into kSettings; the test compares this address to tell the bad setting from the others.
  const Setting* setting;
  Bytes data;  // stored as text
  // The whole text expected in the message box.
  std::string text;
};

void PrintTo(const BadValueCase& c, std::ostream* os) {
  *os << c.setting->name << " as text of " << c.data.size() << " bytes";
}

class BadValue : public SettingsTest, public ::testing::WithParamInterface<BadValueCase> {};

// Run for each name in turn, so a bad value at any place in the load order must leave the ones
// before and after it untouched.
TEST_P(BadValue, IsShownAndSkippedAndTheStartCompletes) {
  const Setting& bad = *GetParam().setting;
  for (const Setting& setting : kSettings) store(setting.name, setting.good);
  // Must follow the loop above, which would otherwise overwrite the bad value with the good one.
  fake.reg.setRaw(kMachine, kKey, bad.name, platform::kRegSz, GetParam().data);
  TForm1& f = start();
  // Comparing the whole list also checks that no second box appeared.
  EXPECT_EQ(boxTexts(), std::vector<std::string>{GetParam().text});
  EXPECT_EQ(fake.windows.messageBoxes.front().caption, "Tavorix");
  // The values before and after it are loaded; it keeps its default.
  for (const Setting& setting : kSettings) {
    EXPECT_EQ(setting.shown(f), &setting == &bad ? setting.byDefault : setting.good)
        << setting.name;
  }
  // The rest of the start ran.
  EXPECT_TRUE(trayIconShown());
  // Compared with Auto rather than with a fixed state, since Auto is checked only in the cases
  // where it is itself the bad value.
  EXPECT_EQ(f.Regularly.checked(), f.Auto.checked());
  EXPECT_EQ(f.Timer1.enabled(), f.Auto.checked());
  EXPECT_EQ(fake.reg.value(kMachine, kKey, bad.name)->data, GetParam().data)
      << "loading changes nothing stored";
  // The next close writes the controls: the default in place of the bad value, the rest kept.
  close();
  // Nothing of the bad value is left: stored() accepts only a 4-byte DWORD, so the type has been
  // replaced along with the data.
  for (const Setting& setting : kSettings) {
    EXPECT_EQ(stored(setting.name), &setting == &bad ? setting.byDefault : setting.good)
        << setting.name;
  }
}

// Two cases for each setting, 22 in all, one for each of the two messages.
std::vector<BadValueCase> badValueCases() {
  std::vector<BadValueCase> cases;
  for (const Setting& setting : kSettings) {
    const std::string quoted = std::string("'") + setting.name + "'";
    // Text of 4 bytes or fewer fits the buffer, so its type is what fails.
    cases.push_back({&setting, {'1', '0', '0', 0}, "Type de données incorrect pour " + quoted});
    // Five bytes do not fit the 4-byte buffer, so the read itself fails before the type is looked
    // at.
    cases.push_back(
        {&setting, {'1', '0', '0', '0', 0}, "Echec à l'obtention des données pour " + quoted});
  }
  return cases;
}

// Named by index, because a name such as "CPU%" is not allowed in a test name; PrintTo tells which
// case it was.
INSTANTIATE_TEST_SUITE_P(AnyName, BadValue, ::testing::ValuesIn(badValueCases()));

// "Optimize" has the right type but 8 bytes, so its read fails; "Auto" and "CPU%" fit in 4 bytes
// but have the wrong type. They are stored last to first, yet the boxes follow the load order.
TEST_F(SettingsTest, SeveralBadValuesGiveSeveralBoxesInLoadOrder) {
  fake.reg.setRaw(kMachine, kKey, "CPU%", platform::kRegSz, {'4', '0', 0});
  fake.reg.setRaw(kMachine, kKey, "Optimize", platform::kRegDword, {1, 0, 0, 0, 0, 0, 0, 0});
  fake.reg.setRaw(kMachine, kKey, "Auto", platform::kRegBinary, {0, 0, 0, 0});
  store("AlarmLevel", 3);
  store("Interval", 9);
  TForm1& f = start();
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Echec à l'obtention des données pour 'Optimize'",
                                                  "Type de données incorrect pour 'Auto'",
                                                  "Type de données incorrect pour 'CPU%'"}));
  EXPECT_EQ(f.RAM3.value(), 3);
  EXPECT_EQ(f.Timer1.interval(), 9000u);
  EXPECT_TRUE(trayIconShown());
  // The save replaces the three bad values with the defaults the controls kept and leaves the two
  // good ones as they were.
  close();
  EXPECT_EQ(stored("Optimize"), 10);
  EXPECT_EQ(stored("Auto"), 1);
  EXPECT_EQ(stored("CPU%"), 40);
  EXPECT_EQ(stored("AlarmLevel"), 3);
  EXPECT_EQ(stored("Interval"), 9);
}

TEST_F(SettingsTest, AKeyThatCannotBeOpenedLoadsNothingAndTheCloseReportsTheFirstWrite) {
  // Both roots refuse, so there is no user's key to fall back on.
  fake.reg.readOnlyKeys = {fake::FakeRegistry::path(kMachine, ""),
                           fake::FakeRegistry::path(kUser, "")};
  TForm1& f = start();
  EXPECT_EQ(f.RAM1.value(), 10);
  EXPECT_TRUE(fake.windows.messageBoxes.empty());
  EXPECT_TRUE(trayIconShown());
  close();
  // A single box: the save stops at its first failed write, and "Optimize" is written first.
  EXPECT_EQ(boxTexts(),
            std::vector<std::string>{"Echec à la définition des données pour 'Optimize'"});
  EXPECT_FALSE(trayIconShown()) << "the form closed all the same";
}

TEST_F(SettingsTest, ARegistryThatFailsWhileLoadingIsShownAndTheStartCompletes) {
  // Set before the start, since the create that throws it happens while the form is loading.
  fake.recording.failure = "the settings file cannot be read";
  TForm1& f = start();
  // The box shows the exception's text with a full stop added.
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"the settings file cannot be read."});
  EXPECT_TRUE(trayIconShown());
  // The defaults stand in for what could not be loaded, so the regular check is armed as on a
  // first start.
  EXPECT_TRUE(f.Timer1.enabled());
  EXPECT_TRUE(f.Regularly.checked());
}

TEST_F(SettingsTest, AMemoryReadingThatFailsAtStartUpBoundsNoStoredAmountUntilOneSucceeds) {
  const std::pair<const char*, toolkit::SpinEdit TForm1::*> amounts[] = {
      {"Optimize", &TForm1::RAM1},
      {"AutoOptimize", &TForm1::RAM2},
      {"AlarmLevel", &TForm1::RAM3},
      {"AlarmLevelOptimize", &TForm1::RAM4}};
  for (const auto& [name, field] : amounts) store(name, 500);
  fake.memoryInfo.failure.set("cannot read /proc/meminfo");
  TForm1& f = start();
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"cannot read /proc/meminfo."});
  EXPECT_TRUE(trayIconShown()) << "the start completed";
  EXPECT_TRUE(f.Timer1.enabled());
  for (const auto& [name, field] : amounts) {
    EXPECT_EQ((f.*field).value(), 500) << name;
    // Equal bounds: a value set now is not clamped either.
    (f.*field).setValue(600);
    EXPECT_EQ((f.*field).value(), 600) << name;
    (f.*field).setValue(500);
  }
  close();
  for (const auto& [name, field] : amounts) EXPECT_EQ(stored(name), 500) << name;

  // The next start reads the memory at its first status tick only.
  TForm1& again = start();
  fake.memoryInfo.failure.clear();
  fake.advance(1000);
  for (const auto& [name, field] : amounts) {
    EXPECT_EQ((again.*field).maxValue(), 512) << name;
    EXPECT_EQ((again.*field).value(), 500) << name << ": a bound clamps no value already there";
    (again.*field).setValue(600);
    EXPECT_EQ((again.*field).value(), 512) << name;
  }
}

// The save is not undone on failure: the five values written before "XPos" stay, and the ones
// after it are not tried.
TEST_F(SettingsTest, AFailedWriteKeepsTheValuesBeforeItAndTheFormStillCloses) {
  start();
  fake.recording.refused = {"XPos"};
  // Changed while running, to show that the box's caption follows the current title and not the
  // one given at the start.
  application->setTitle("Tavorix = 183 Mo");
  close();
  EXPECT_EQ(fake.recording.set, (std::vector<std::string>{"Optimize", "AutoOptimize", "AlarmLevel",
                                                          "AlarmLevelOptimize", "Interval"}));
  ASSERT_EQ(boxTexts(), std::vector<std::string>{"Echec à la définition des données pour 'XPos'"});
  EXPECT_EQ(fake.windows.messageBoxes.front().caption, "Tavorix = 183 Mo");
  EXPECT_FALSE(trayIconShown());
}

// Where the settings are kept when the machine's key may or may not be written.
struct PlaceCase {
  const char* label;
  bool machineWritable;
  bool machineHolds;  // "Optimize" 30 under HKEY_LOCAL_MACHINE
  bool userHolds;     // "Optimize" 40 under HKEY_CURRENT_USER
  // What the field shows after the start: 30 from the machine's key, 40 from the user's, or the
  // default 10.
  int loaded;
  // The root under which the close must write, which need not be the one the values were loaded
  // from.
  platform::HKey savedUnder;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << c.label;
}

class SettingsPlace : public SettingsTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(SettingsPlace, IsTheMachineKeyWhenWritableElseTheUsersKey) {
  const PlaceCase& c = GetParam();
  if (c.machineHolds) store("Optimize", 30, kMachine);
  if (c.userHolds) store("Optimize", 40, kUser);
  if (!c.machineWritable) refuseMachineWrites();
  TForm1& f = start();
  EXPECT_EQ(f.RAM1.value(), c.loaded);
  // Unlike 10, 30 and 40, so finding it afterwards proves that the close wrote it.
  f.RAM1.setValue(77);
  close();
  const platform::HKey other = c.savedUnder == kMachine ? kUser : kMachine;
  EXPECT_EQ(stored("Optimize", c.savedUnder), 77);
  // The set-up never stores "AlarmLevel", so finding it under one root and not the other shows
  // where the save went, even where both keys held "Optimize".
  EXPECT_EQ(stored("AlarmLevel", c.savedUnder), 1);
  EXPECT_EQ(stored("AlarmLevel", other), std::nullopt) << "the other key is left alone";
  EXPECT_TRUE(fake.windows.messageBoxes.empty());
  // Every key opened by the load and the save has been closed again.
  EXPECT_EQ(fake.reg.openHandles(), 0u);
}

// A writable machine key wins even when it is empty, so the user's 40 is ignored and the default
// 10 shows. When it refuses writes, the user's key is read if it holds values; otherwise the
// machine's 30 is still loaded, but the save goes to the user's key.
INSTANTIATE_TEST_SUITE_P(
    Keys, SettingsPlace,
    ::testing::Values(
        PlaceCase{"WritableMachineKey", true, true, true, 30, kMachine},
        PlaceCase{"WritableMachineKeyEmpty", true, false, true, 10, kMachine},
        PlaceCase{"RefusedMachineKeyReadWhileTheUsersIsEmpty", false, true, false, 30, kUser},
        PlaceCase{"RefusedMachineKeyAndTheUsersKeyHoldsValues", false, true, true, 40, kUser},
        PlaceCase{"RefusedMachineKeyNothingStored", false, false, false, 10, kUser}),
    [](const auto& info) { return std::string(info.param.label); });

// The start alone creates the key; no close is needed.
TEST_F(SettingsTest, TheUsersKeyIsCreatedWhenTheMachinesRefuses) {
  refuseMachineWrites();
  start();
  EXPECT_TRUE(fake.reg.keyExists(kUser, kKey));
  EXPECT_FALSE(fake.reg.keyExists(kMachine, kKey));
}

TEST_F(SettingsTest, AutoLaunchTwiceFromUnmarkedWritesTheQuotedPathThenDeletesIt) {
  TForm1& f = start();
  EXPECT_FALSE(f.Autorun1.checked());
  pickAutoLaunch();
  EXPECT_TRUE(f.Autorun1.checked());
  const auto* entry = fake.reg.value(kMachine, kRun, "Tavorix");
  // An assertion rather than an expectation, as the lines below read through the pointer.
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->type, platform::kRegSz);
  const std::string data(entry->data.begin(), entry->data.end());
  // The terminating zero is part of the stored data, so it is part of the comparison.
  EXPECT_EQ(data, std::string(kQuotedPath) + '\0');
  pickAutoLaunch();
  EXPECT_FALSE(f.Autorun1.checked());
  // Clearing the mark removes the value altogether instead of emptying it.
  EXPECT_EQ(fake.reg.value(kMachine, kRun, "Tavorix"), nullptr);
  EXPECT_TRUE(fake.windows.messageBoxes.empty());
}

// Deleting a value that is already gone gives the state the user asked for, so no message box
// appears.
TEST_F(SettingsTest, ClearingAMarkWhoseValueIsGoneReportsNothing) {
  fake.reg.setRaw(kMachine, kRun, "Tavorix", platform::kRegSz, {'x', 0});
  TForm1& f = start();
  ASSERT_TRUE(f.Autorun1.checked());
  // Removed behind the program's back.
  toolkit::Registry outside;
  outside.setRootKey(kMachine);
  ASSERT_TRUE(outside.openKey(kRun, false));
  ASSERT_TRUE(outside.deleteValue("Tavorix"));
  outside.closeKey();
  pickAutoLaunch();
  EXPECT_FALSE(f.Autorun1.checked());
  EXPECT_TRUE(fake.windows.messageBoxes.empty());
}

class AutoLaunchValueType : public SettingsTest,
                            public ::testing::WithParamInterface<std::pair<std::uint32_t, Bytes>> {
};

// The mark depends only on the value being there; its content is not compared with the program's
// path.
TEST_P(AutoLaunchValueType, MarksTheMenuItemWhateverItsTypeAndData) {
  fake.reg.setRaw(kMachine, kRun, "Tavorix", GetParam().first, GetParam().second);
  EXPECT_TRUE(start().Autorun1.checked());
}

// The cases include text with no bytes at all and binary data of 9 bytes, so neither an empty
// value nor a long one may clear the mark.
INSTANTIATE_TEST_SUITE_P(AnyValue, AutoLaunchValueType,
                         ::testing::Values(std::pair{platform::kRegSz, Bytes{'C', ':', 0}},
                                           std::pair{platform::kRegSz, Bytes{}},
                                           std::pair{platform::kRegDword, Bytes{1, 0, 0, 0}},
                                           std::pair{platform::kRegBinary,
                                                     Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}}));

TEST_F(SettingsTest, RunKeysThatCannotBeWrittenFailToSetTheMarkAndClearingItReportsNothing) {
  fake.reg.readOnlyKeys = {fake::FakeRegistry::path(kMachine, ""),
                           fake::FakeRegistry::path(kUser, "")};
  TForm1& f = start();
  EXPECT_FALSE(f.Autorun1.checked());
  pickAutoLaunch();
  EXPECT_TRUE(f.Autorun1.checked()) << "set although nothing was written";
  EXPECT_EQ(boxTexts(),
            std::vector<std::string>{"Echec à la définition des données pour 'Tavorix'"});
  pickAutoLaunch();
  EXPECT_FALSE(f.Autorun1.checked());
  EXPECT_EQ(fake.windows.messageBoxes.size(), 1u) << "clearing reports nothing";
}

// Where the entries are before a start, and where they are once the marked item is picked.
struct AutoLaunchRootsCase {
  const char* label;
  bool machineEntry;
  bool userEntry;
  bool machineWritable;
  bool machineEntryAfter;
  bool markAfter;
  std::vector<std::string> boxes;
};

void PrintTo(const AutoLaunchRootsCase& c, std::ostream* os) {
  *os << c.label;
}

class AutoLaunchRoots : public SettingsTest,
                        public ::testing::WithParamInterface<AutoLaunchRootsCase> {};

constexpr const char* kMachineEntryStays =
    "AutoLaunch is set for every user of this computer; only an administrator can remove it.";

TEST_P(AutoLaunchRoots, EitherEntryMarksTheItemAndPickingItRemovesWhatMayBeRemoved) {
  const AutoLaunchRootsCase& c = GetParam();
  if (c.machineEntry) fake.reg.setRaw(kMachine, kRun, "Tavorix", platform::kRegSz, {'m', 0});
  if (c.userEntry) fake.reg.setRaw(kUser, kRun, "Tavorix", platform::kRegSz, {'u', 0});
  if (!c.machineWritable) refuseMachineWrites();
  TForm1& f = start();
  EXPECT_TRUE(f.Autorun1.checked());
  pickAutoLaunch();
  EXPECT_EQ(fake.reg.value(kMachine, kRun, "Tavorix") != nullptr, c.machineEntryAfter);
  EXPECT_EQ(fake.reg.value(kUser, kRun, "Tavorix"), nullptr) << "the user's entry goes";
  EXPECT_EQ(f.Autorun1.checked(), c.markAfter);
  EXPECT_EQ(boxTexts(), c.boxes);
  EXPECT_EQ(restart().Autorun1.checked(), c.markAfter) << "the mark says what the next start reads";
}

INSTANTIATE_TEST_SUITE_P(
    Entries, AutoLaunchRoots,
    ::testing::Values(
        AutoLaunchRootsCase{"MachinesEntryThatMayNotBeChanged",
                            true,
                            false,
                            false,
                            true,
                            true,
                            {kMachineEntryStays}},
        AutoLaunchRootsCase{"MachinesEntryThatMayBeChanged", true, false, true, false, false, {}},
        AutoLaunchRootsCase{
            "UsersEntryBesideAMachineKeyThatMayNotBeChanged", false, true, false, false, false, {}},
        AutoLaunchRootsCase{"BothEntriesTheMachinesMayNotBeChanged",
                            true,
                            true,
                            false,
                            true,
                            true,
                            {kMachineEntryStays}},
        AutoLaunchRootsCase{"BothEntriesBothMayBeChanged", true, true, true, false, false, {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SettingsTest, AMarkedMachinesEntryIsNotWrittenAgainForTheUser) {
  fake.reg.setRaw(kMachine, kRun, "Tavorix", platform::kRegSz, {'m', 0});
  refuseMachineWrites();
  TForm1& f = start();
  ASSERT_TRUE(f.Autorun1.checked());
  pickAutoLaunch();
  pickAutoLaunch();
  EXPECT_TRUE(f.Autorun1.checked());
  EXPECT_EQ(fake.reg.value(kUser, kRun, "Tavorix"), nullptr) << "never a second entry";
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{kMachineEntryStays, kMachineEntryStays}));
}

TEST_F(SettingsTest, AutoLaunchUsesTheUsersRunKeyWhenTheMachinesRefuses) {
  refuseMachineWrites();
  start();
  pickAutoLaunch();
  EXPECT_EQ(fake.reg.value(kMachine, kRun, "Tavorix"), nullptr);
  const auto* entry = fake.reg.value(kUser, kRun, "Tavorix");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(std::string(entry->data.begin(), entry->data.end()), std::string(kQuotedPath) + '\0');
  // The next start finds the entry under the user's key, as the machine's holds none.
  EXPECT_TRUE(restart().Autorun1.checked());
  EXPECT_TRUE(fake.windows.messageBoxes.empty());
}

}  // namespace
