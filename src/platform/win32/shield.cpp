// The one exception kept between a window procedure and the event loop.
#include "platform/win32/shield.h"

namespace win32 {

namespace {
std::exception_ptr kept;
}

void keepException(std::exception_ptr error) {
  // The first one explains the rest.
  if (!kept) kept = std::move(error);
}

void rethrowKept() {
  if (!kept) return;
  std::exception_ptr error = std::move(kept);
  kept = nullptr;
  std::rethrow_exception(error);
}

}  // namespace win32
