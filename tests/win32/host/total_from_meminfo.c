/* sysinfo(2) with the total memory of /proc/meminfo's MemTotal, preloaded into the Wine programs
 * by tests/win32/with-meminfo. Wine 8 takes a program's total physical memory
 * (GlobalMemoryStatusEx's ullTotalPhys) from sysinfo, which no file can move, and its free memory
 * from /proc/meminfo; with this, the file that stands for /proc/meminfo gives both, so that a test
 * can make a machine larger than the one it runs on. In C, so that the server and every Wine
 * program it is loaded into get no C++ runtime with it. */
/* For syscall(2). */
#define _GNU_SOURCE
#include <stdio.h>
#include <sys/syscall.h>
#include <sys/sysinfo.h>
#include <unistd.h>

/* MemTotal in KiB; 0 where the file cannot be read or has no such line. */
static unsigned long long memTotalKib(void) {
  FILE* file = fopen("/proc/meminfo", "r");
  if (file == NULL) return 0;
  unsigned long long kib = 0;
  char line[256];
  while (kib == 0 && fgets(line, sizeof line, file) != NULL) {
    if (sscanf(line, "MemTotal: %llu kB", &kib) != 1) kib = 0;
  }
  fclose(file);
  return kib;
}

int sysinfo(struct sysinfo* info) {
  /* The system call itself: the C library's wrapper is the function this one hides. */
  const long status = syscall(SYS_sysinfo, info);
  if (status != 0) return (int)status;
  const unsigned long long kib = memTotalKib();
  if (kib != 0) {
    const unsigned long long unit = info->mem_unit != 0 ? info->mem_unit : 1;
    info->totalram = (unsigned long)(kib * 1024 / unit);
  }
  return 0;
}
