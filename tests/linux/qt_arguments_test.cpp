#include "platform/linux/qt_arguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct ArgumentCase {
  const char* name;
  std::vector<std::string> arguments;
  std::optional<std::string> platform;
};

class QtArgumentValue : public testing::TestWithParam<ArgumentCase> {};

TEST_P(QtArgumentValue, IsTheWordAfterTheLastOptionOfThatNameWithOneDashOrTwo) {
  EXPECT_EQ(linuxqt::qtArgumentValue(GetParam().arguments, "platform"), GetParam().platform);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QtArgumentValue,
    testing::Values(ArgumentCase{"None", {}, std::nullopt},
                    ArgumentCase{"OneDash", {"-platform", "offscreen"}, "offscreen"},
                    ArgumentCase{"TwoDashes", {"--platform", "offscreen"}, "offscreen"},
                    ArgumentCase{"TheLastGiven", {"-platform", "xcb", "--platform", "vnc"}, "vnc"},
                    ArgumentCase{"AmongOthers",
                                 {"-display", ":3", "-platform", "offscreen", "-reverse"},
                                 "offscreen"},
                    ArgumentCase{"NoWordAfterIt", {"-reverse", "-platform"}, std::nullopt},
                    ArgumentCase{"ALongerName", {"-platformtheme", "gtk3"}, std::nullopt},
                    ArgumentCase{"ThreeDashes", {"---platform", "offscreen"}, std::nullopt}),
    [](const testing::TestParamInfo<ArgumentCase>& info) { return info.param.name; });

}  // namespace
