// The process's resident memory, for the benchmarks that state it.
#ifndef KNOB_BENCH_RESIDENT_H
#define KNOB_BENCH_RESIDENT_H

#include <fstream>
#include <string>

// Resident memory in KiB, from /proc; -1 where there is none.
inline long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

#endif  // KNOB_BENCH_RESIDENT_H
