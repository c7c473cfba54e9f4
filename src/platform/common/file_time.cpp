// Civil-date arithmetic on the proleptic Gregorian calendar.
#include "platform/common/file_time.h"

namespace platform::common {

namespace {

// Splits time into whole days and milliseconds of the day, with 100-ns ticks as the common unit.
// Going to a count, the fields are checked first and the day number then comes from a closed
// formula. Going back, whole years and then whole months are taken off the day number. No state is
// kept between calls.
constexpr std::int64_t kTicksPerMs = 10'000;
constexpr std::int64_t kTicksPerDay = 86'400'000LL * kTicksPerMs;

// Days from 1601-01-01 to the given date.
std::int64_t daysSince1601(std::int64_t year, unsigned month, unsigned day) {
  // Years run from March here, so the leap day comes last: 1 January 1601 is month 10 of year
  // 1600.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yoe = year - era * 400;
  // May is month 2: (153 * 2 + 2) / 5 = 61, the days of March and April.
  const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t daysSince0000 = era * 146097 + doe;
  constexpr std::int64_t k1601 = 584'694;  // days from 0000-03-01 to 1601-01-01
  return daysSince0000 - k1601;
}

bool isLeap(unsigned year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned daysInMonth(unsigned year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

bool systemTimeToFileTime(const SystemTime& t, std::int64_t& fileTime) {
  // The month is tested before daysInMonth indexes its table with it. Year 30827 is the last to
  // fit whole in the signed 64-bit count.
  if (t.year < 1601 || t.year > 30827 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > daysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59 ||
      t.milliseconds > 999) {
    return false;
  }
  const std::int64_t ms =
      ((static_cast<std::int64_t>(t.hour) * 60 + t.minute) * 60 + t.second) * 1000 + t.milliseconds;
  fileTime = daysSince1601(t.year, t.month, t.day) * kTicksPerDay + ms * kTicksPerMs;
  return true;
}

SystemTime fileTimeToSystemTime(std::int64_t fileTime) {
  // Expects a count of zero or more, as the loops below only step forward from 1601.
  std::int64_t days = fileTime / kTicksPerDay;
  std::int64_t ms = (fileTime % kTicksPerDay) / kTicksPerMs;
  SystemTime t;
  t.dayOfWeek = static_cast<std::uint16_t>((days + 1) % 7);  // 1601-01-01 was a Monday
  unsigned year = 1601;
  while (days >= (isLeap(year) ? 366 : 365)) days -= isLeap(year++) ? 366 : 365;
  unsigned month = 1;
  while (days >= daysInMonth(year, month)) days -= daysInMonth(year, month++);
  t.year = static_cast<std::uint16_t>(year);
  t.month = static_cast<std::uint16_t>(month);
  t.day = static_cast<std::uint16_t>(days + 1);
  t.hour = static_cast<std::uint16_t>(ms / 3'600'000);
  t.minute = static_cast<std::uint16_t>(ms / 60'000 % 60);
  t.second = static_cast<std::uint16_t>(ms / 1000 % 60);
  t.milliseconds = static_cast<std::uint16_t>(ms % 1000);
  return t;
}

}  // namespace platform::common
