/*
 * Answers the SysInfo memory, processor and system name queries on POSIX systems, mostly through
 * sysconf and uname. Linux tries /proc/meminfo and the affinity mask first and falls back to
 * sysconf when they give nothing. Failed memory queries return 0 and failed uname calls an empty
 * string.
 */
#include <sched.h>
#include <stdio.h>
#include <string.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "base/system/sys_info.h"

namespace base {

uint64_t SysInfo::AmountOfPhysicalMemoryImpl() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0)
    return 0;
  // Widening before the multiply matters where long has 32 bits: 2097152 pages of 4096 bytes are 8
  // GiB.
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size);
}

uint64_t SysInfo::AmountOfAvailablePhysicalMemoryImpl() {
#if defined(__linux__)
  if (FILE* f = fopen("/proc/meminfo", "re")) {
    char line[256];
    unsigned long long kb = 0;
    bool found = false;
    while (fgets(line, sizeof(line), f)) {
      if (sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
        found = true;
        break;
      }
    }
    fclose(f);
    if (found)
      return static_cast<uint64_t>(kb) * 1024;
  }
#endif
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0)
    return 0;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size);
}

int SysInfo::NumberOfProcessorsImpl() {
#if defined(__linux__)
  cpu_set_t set;
  // Counts the CPUs the calling thread may run on, so one pinned to 2 of 8 CPUs gets 2.
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0)
      return n;
  }
#endif
  return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
}

std::string SysInfo::OperatingSystemName() {
  struct utsname info;
  if (uname(&info) < 0)
    return std::string();
  return info.sysname;
}

std::string SysInfo::OperatingSystemVersion() {
  struct utsname info;
  if (uname(&info) < 0)
    return std::string();
  return info.release;
}

}  // namespace base
