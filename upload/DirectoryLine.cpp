/*
 * Formats one run directory entry into a single fixed-width line. The line holds the run number
 * padded to three digits, the mode column, the start time, both voltages and the size, followed by
 * lists of the ports in use.
 */
#include "upload/DirectoryLine.h"

#include <ctime>

#include "common/Format.h"

namespace qv {

namespace {

// The logger time as a date and time, read as if it were UTC: logger time
// is already the PC's local wall-clock time.
std::string StartColumn(std::uint32_t startTime) {
  const std::time_t t = static_cast<std::time_t>(startTime);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  // A return of 0 from strftime means the text did not fit, and the column is then left empty.
  return std::strftime(text, sizeof text, "   %m/%d/%y  %H:%M:%S", &tm) > 0 ? text : "";
}

std::string SizeColumn(std::uint32_t size) {
  // Sizes of 1024 and up show whole kilobytes, so 5000 gives 4 K. Smaller sizes show bytes, with
  // two spaces in place of " K" so the column keeps the same width.
  if (size >= 1024) return Format("%12ld K", static_cast<long>(size >> 10));
  return Format("%12ld  ", static_cast<long>(size));
}

}  // namespace

std::string RunModeColumn(int runMode) {
  switch (runMode) {
    case 0: return " PROF  ";
    case 1: return " MOOR  ";
    case 3: return " ANLG  ";
    case 12: return " NONE  ";
    default:
      // Modes 4 to 11 become ports 1 to 8, so mode 4 gives " Port1 ".
      if (runMode >= 4 && runMode <= 11) return Format(" Port%d ", runMode - 3);
      return " ERR   ";
  }
}

std::string DirectoryLine(const RunDirectoryEntry& e) {
  std::string line = Format(" %03d    ", e.runNumber);
  line += RunModeColumn(e.runMode);
  line += StartColumn(e.startTime);
  // Single precision, as the logger's own tools show volts.
  line += Format(" %6.1f %6.1f ", static_cast<double>(static_cast<float>(e.startVoltage) * 0.001f),
                 static_cast<double>(static_cast<float>(e.endVoltage) * 0.001f));
  line += SizeColumn(e.runSize);
  constexpr std::int16_t kOff = 0, kPump = 7, kAbsent = -1;
  line += "  Serial:";
  // serialPortUse and analogPortUse are read from index 1, while pumpUse is read from index 0 and
  // shown as 1 to 4.
  for (int n = 1; n <= 8; ++n) {
    const std::int16_t use = e.serialPortUse[n];
    if (use != kOff && use != kPump && use != kAbsent) line += Format(" %1d", n);
  }
  line += "  Analog:";
  for (int n = 1; n <= 7; ++n)
    if (e.analogPortUse[n] == 1) line += Format(" %1d", n);
  line += "  Pumps:";
  for (int n = 1; n <= 4; ++n)
    if (e.pumpUse[n - 1] == 1) line += Format(" %1d", n);
  // Serial ports marked kPump and analog ports with use 2 are appended after the pump list, as Sn
  // and An.
  for (int n = 1; n <= 8; ++n)
    if (e.serialPortUse[n] == kPump) line += Format(" S%1d", n);
  for (int n = 1; n <= 7; ++n)
    if (e.analogPortUse[n] == 2) line += Format(" A%1d", n);
  return line;
}

}  // namespace qv
