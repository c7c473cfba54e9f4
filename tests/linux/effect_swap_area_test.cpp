// The effect bench's swap area against a stand-in machine: what it says and leaves where swapon
// refuses it, and where swapoff fails (memory too short to take the pages back), which a test
// cannot bring about on a real machine without starving it.
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "swap_area.h"

namespace {

constexpr std::uint64_t kMiB = 1 << 20;

// swapon takes the area unless onError is set; swapoff fails offFailures times with offError,
// then takes it off; the area is listed while it is on, unless someone else took it off.
struct StandInMachine {
  bool prepareFails = false;
  int onError = 0;
  int offFailures = 0;
  int offError = ENOMEM;
  bool listedWhileOn = true;

  bool on = false;
  int offCalls = 0;
  int pauses = 0;

  effect::SwapCalls calls() {
    return {
        [this](const std::string&) {
          if (prepareFails) throw std::runtime_error("mkswap failed");
        },
        [this](const std::string&) {
          on = onError == 0;
          return onError;
        },
        [this](const std::string&) {
          if (++offCalls <= offFailures) return offError;
          on = false;
          return 0;
        },
        [this](const std::string&) { return on && listedWhileOn; },
        [this] { ++pauses; },
    };
  }
};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

class SwapArea : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = testing::TempDir() + "tavorix-swap-area.XXXXXX";
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    folder_ = name;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The files in the folder, removed so that the next case begins without them.
  std::vector<std::string> takeFilesLeft() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.push_back(entry.path().string());
    }
    for (const std::string& name : names) std::filesystem::remove(name);
    return names;
  }

  std::string folder_;
};

TEST_F(SwapArea, AnAreaNotMadeLeavesNoFile) {
  struct Case {
    const char* name;
    bool prepareFails;
    int onError;
    bool refused;
    std::string said;
  };
  const Case cases[] = {
      {"swapon refuses it", false, EINVAL, true,
       "the machine refuses a swap area at " + folder_ + "/tavorix-swap.* (Invalid argument)"},
      {"mkswap fails", true, 0, false, "mkswap failed"},
  };
  for (const Case& c : cases) {
    StandInMachine machine;
    machine.prepareFails = c.prepareFails;
    machine.onError = c.onError;
    bool refused = false;
    std::string said;
    try {
      effect::SwapArea area(folder_, kMiB, machine.calls());
      ADD_FAILURE() << c.name << ": the area was made";
    } catch (const effect::SwapRefused& error) {
      refused = true;
      said = error.what();
    } catch (const std::runtime_error& error) {
      said = error.what();
    }
    EXPECT_EQ(refused, c.refused) << c.name;
    EXPECT_TRUE(fnmatch(c.said.c_str(), said.c_str(), 0) == 0) << c.name << ": " << said;
    EXPECT_EQ(takeFilesLeft(), std::vector<std::string>{}) << c.name;
    EXPECT_FALSE(machine.on) << c.name;
  }
}

// Each failed try is said with the file's path; after the last one the file is kept, since
// swapoff needs it to take the area off later, and the line says what is left to do.
TEST_F(SwapArea, AFailingSwapoffIsSaidWithThePathAndTriedAgain) {
  struct Case {
    const char* name;
    int offFailures;
    int offError;
    bool listedWhileOn;
    int offCalls;
    int trying;  // lines "trying again"
    bool kept;
  };
  const Case cases[] = {
      {"off at the first try", 0, ENOMEM, true, 1, 0, false},
      {"off at the third try", 2, ENOMEM, true, 3, 2, false},
      {"off at the last try", 4, ENOMEM, true, 5, 4, false},
      {"never off", 99, ENOMEM, true, 5, 4, true},
      {"taken off by someone else", 99, EINVAL, false, 1, 0, false},
  };
  for (const Case& c : cases) {
    StandInMachine machine;
    machine.offFailures = c.offFailures;
    machine.offError = c.offError;
    machine.listedWhileOn = c.listedWhileOn;
    auto area = std::make_unique<effect::SwapArea>(folder_, kMiB, machine.calls());
    const std::string path = area->path();
    ASSERT_TRUE(machine.on) << c.name;
    testing::internal::CaptureStderr();
    area.reset();
    const std::vector<std::string> said = linesOf(testing::internal::GetCapturedStderr());

    std::vector<std::string> expected(c.trying, "effect: cannot turn off the swap area " + path +
                                                    " (Cannot allocate memory); trying again");
    if (c.kept) {
      expected.push_back("effect: cannot turn off the swap area " + path +
                         " (Cannot allocate memory); it is left on: turn it off with swapoff " +
                         path + " and remove the file");
    }
    EXPECT_EQ(said, expected) << c.name;
    EXPECT_EQ(machine.offCalls, c.offCalls) << c.name;
    EXPECT_EQ(machine.pauses, c.trying) << c.name;
    EXPECT_EQ(takeFilesLeft(), c.kept ? std::vector<std::string>{path} : std::vector<std::string>{})
        << c.name;
  }
}

}  // namespace
