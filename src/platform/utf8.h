// The one byte test every layer needs to keep UTF-8 text whole: cuts, counts and pastes go by
// whole characters, never inside one.
#pragma once

namespace platform {

// Whether a byte continues the sequence a lead byte before it began (10xxxxxx).
constexpr bool isUtf8Continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace platform
