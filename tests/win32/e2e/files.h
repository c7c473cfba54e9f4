// Files of the Unix side, which Wine shows on drive Z:.
#pragma once

#include <string>

namespace e2e {

// The Windows path of a Unix path, on drive Z:.
std::wstring onDriveZ(const std::wstring& unixPath);
// The whole of a file; empty where it cannot be read.
std::string fileText(const std::wstring& path);
// A file laid out as /proc/meminfo, given the free memory in MB that Wine reads from it: as
// MemAvailable, and as MemFree + Buffers + Cached (what Wine 8 adds up), Buffers and Cached set to
// 0. Rewritten in place over the figures' own bytes (each right-aligned in the room its line has),
// so that a reader of the file never finds it cut short; false where a line or its room is missing.
bool setFreeMemory(const std::wstring& path, long mb);
// The same for the total memory (MemTotal), which with-meminfo also gives the Wine programs as the
// total that sysinfo reports.
bool setTotalMemory(const std::wstring& path, long mb);

}  // namespace e2e
