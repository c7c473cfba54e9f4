// Exceptions must not unwind through the system's frames: a window procedure keeps the one it
// caught, and the event loop throws it again once the message has been dispatched.
#pragma once

#include <exception>
#include <utility>

namespace win32 {

void keepException(std::exception_ptr error);
// Throws the kept exception, if any, and forgets it.
void rethrowKept();

template <typename Action>
void shielded(Action&& action) noexcept {
  try {
    std::forward<Action>(action)();
  } catch (...) {
    keepException(std::current_exception());
  }
}

}  // namespace win32
