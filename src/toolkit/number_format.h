// The run-time library's number pattern "#,#" that the memory line prints with.
#pragma once

#include <string>
#include <string_view>

namespace toolkit {

// The value rounded to a whole number, its digits in groups of three with separator between
// the groups; 0 prints "0". Throws std::out_of_range for a value that is not finite or does not
// fit 63 bits.
std::string formatGrouped(long double value, std::string_view separator);

}  // namespace toolkit
