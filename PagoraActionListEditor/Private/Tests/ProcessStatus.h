#pragma once
// A field of this process's /proc/self/status, for the memory measures of tests and benchmarks.
#include <cstdlib>
#include <fstream>
#include <string>

// The field in kilobytes ("VmRSS", "VmHWM", "VmSize", "VmPeak"); -1 when it is not there.
inline long long StatusKilobytes(const char* field)
{
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.compare(0, prefix.size(), prefix) == 0)
      return std::atoll(line.c_str() + prefix.size());
  return -1;
}
