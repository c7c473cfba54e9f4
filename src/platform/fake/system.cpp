// Fake system: the calendar conversion in plain arithmetic.
#include "platform/fake/system.h"

#include "platform/common/file_time.h"

namespace fake {

bool FakeSystem::systemTimeToFileTime(const platform::SystemTime& time, std::int64_t& fileTime) {
  return platform::common::systemTimeToFileTime(time, fileTime);
}

}  // namespace fake
