// Where a window is shown: left as it is with half of it or more on the screens, else moved
// wholly into the nearest screen's work area; and the form that keeps to that rule as it shows.
#include "toolkit/screen_place.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "program_fixture.h"

namespace {

using platform::Point;
using platform::Rect;

// One 800 x 600 screen with a 30 px panel at the bottom, and a second one to its right.
const Rect kLeft{0, 0, 800, 570};
const Rect kRight{800, 0, 1280, 1024};

struct PlaceCase {
  const char* name;
  Rect window;
  std::vector<Rect> workAreas;
  Point expected;
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
  *out << c.name;
}

class ScreenPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ScreenPlace, MovesOnlyAWindowMostlyOffTheScreens) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(toolkit::placeOnScreens(c.window, c.workAreas), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenPlace,
    ::testing::Values(
        PlaceCase{"WhollyOnTheScreen", {352, 202, 232, 330}, {kLeft}, {352, 202}},
        PlaceCase{"ExactlyHalfOnTheScreenStays", {684, 100, 232, 330}, {kLeft}, {684, 100}},
        PlaceCase{"JustLessThanHalfMovesIn", {685, 100, 232, 330}, {kLeft}, {568, 100}},
        PlaceCase{"ACornerVisibleFromALargerScreen", {779, 589, 232, 330}, {kLeft}, {568, 240}},
        PlaceCase{"UnderThePanelMovesAboveIt", {100, 500, 232, 330}, {kLeft}, {100, 240}},
        PlaceCase{"AboveAndLeftOfTheScreen", {-300, -200, 232, 330}, {kLeft}, {0, 0}},
        PlaceCase{
            "FarOffGoesToTheNearestScreen", {3000, 50, 232, 330}, {kLeft, kRight}, {1848, 50}},
        PlaceCase{"HalfOverTwoScreensStays", {700, 100, 232, 330}, {kLeft, kRight}, {700, 100}},
        PlaceCase{"MostlyBelowTheSecondScreenGoesIntoIt",
                  {900, 900, 232, 330},
                  {kLeft, kRight},
                  {900, 694}},
        PlaceCase{"LargerThanTheScreenKeepsToItsCorner", {50, 50, 900, 700}, {kLeft}, {50, 50}},
        PlaceCase{"LargerAndOffKeepsToTheCorner", {700, 400, 900, 700}, {kLeft}, {0, 0}},
        PlaceCase{"NoScreensToldLeavesItAlone", {5000, 5000, 232, 330}, {}, {5000, 5000}}),
    [](const auto& info) { return std::string(info.param.name); });

class FormOnScreens : public ProgramFixture {};

TEST_F(FormOnScreens, AStoredPlaceOffTheScreensIsBroughtInWhenShownAndStoredSoAtClose) {
  fake.windows.workAreas = {kLeft};
  fake.reg.setDword(platform::kHkeyLocalMachine, "Software\\Corvane Software\\Tavorix", "XPos",
                    779);
  fake.reg.setDword(platform::kHkeyLocalMachine, "Software\\Corvane Software\\Tavorix", "YPos",
                    589);
  TForm1& f = start();
  EXPECT_EQ(f.left(), 779) << "not moved while hidden";
  f.show();
  const Rect frame = fake.windows.form().frame();
  EXPECT_EQ(fake.windows.form().position, (Point{800 - frame.width, 570 - frame.height}));
  EXPECT_EQ(f.left(), 800 - frame.width);
  EXPECT_EQ(f.top(), 570 - frame.height);
  f.close();
  const auto* stored =
      fake.reg.value(platform::kHkeyLocalMachine, "Software\\Corvane Software\\Tavorix", "XPos");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->data,
            (std::vector<std::uint8_t>{static_cast<std::uint8_t>(800 - frame.width),
                                       static_cast<std::uint8_t>((800 - frame.width) >> 8), 0, 0}));
}

TEST_F(FormOnScreens, AStoredPlaceMostlyOnTheScreenIsLeftExactlyAsItIs) {
  fake.windows.workAreas = {kLeft};
  fake.reg.setDword(platform::kHkeyLocalMachine, "Software\\Corvane Software\\Tavorix", "XPos",
                    600);
  TForm1& f = start();
  f.show();
  f.hide();
  f.show();
  EXPECT_EQ(fake.windows.form().position, (Point{600, 202}));
  EXPECT_EQ(f.left(), 600);
}

}  // namespace
