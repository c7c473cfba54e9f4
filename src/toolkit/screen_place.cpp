// The share of a window on the screens, and the nearest screen's work area.
#include "toolkit/screen_place.h"

#include <algorithm>
#include <cstdint>

namespace toolkit {

namespace {

std::int64_t overlap(const platform::Rect& a, const platform::Rect& b) {
  const std::int64_t width =
      std::min<std::int64_t>(std::int64_t{a.left} + a.width, std::int64_t{b.left} + b.width) -
      std::max(a.left, b.left);
  const std::int64_t height =
      std::min<std::int64_t>(std::int64_t{a.top} + a.height, std::int64_t{b.top} + b.height) -
      std::max(a.top, b.top);
  return width > 0 && height > 0 ? width * height : 0;
}

// The square of the gap between two rectangles; 0 where they touch or overlap.
std::int64_t gap(const platform::Rect& a, const platform::Rect& b) {
  const std::int64_t dx =
      std::max<std::int64_t>({0, std::int64_t{b.left} - (std::int64_t{a.left} + a.width),
                              std::int64_t{a.left} - (std::int64_t{b.left} + b.width)});
  const std::int64_t dy =
      std::max<std::int64_t>({0, std::int64_t{b.top} - (std::int64_t{a.top} + a.height),
                              std::int64_t{a.top} - (std::int64_t{b.top} + b.height)});
  return dx * dx + dy * dy;
}

// Within [low, low + room - size], or at low where the size does not fit.
int clampInto(int at, int size, int low, int room) {
  return std::max(low, std::min(at, low + room - size));
}

}  // namespace

platform::Point placeOnScreens(const platform::Rect& window,
                               const std::vector<platform::Rect>& workAreas) {
  const platform::Point stored{window.left, window.top};
  if (workAreas.empty() || window.width <= 0 || window.height <= 0) return stored;
  std::int64_t onScreens = 0;
  for (const platform::Rect& area : workAreas) onScreens += overlap(window, area);
  const std::int64_t whole = std::int64_t{window.width} * window.height;
  if (2 * onScreens >= whole) return stored;
  const auto nearest = std::min_element(workAreas.begin(), workAreas.end(),
                                        [&](const platform::Rect& a, const platform::Rect& b) {
                                          const std::int64_t inA = overlap(window, a);
                                          const std::int64_t inB = overlap(window, b);
                                          if (inA != inB) return inA > inB;
                                          return gap(window, a) < gap(window, b);
                                        });
  return {clampInto(window.left, window.width, nearest->left, nearest->width),
          clampInto(window.top, window.height, nearest->top, nearest->height)};
}

}  // namespace toolkit
