/*
 * Turns the qvsim argument list into a SimCommandLine, filling its SimOptions from the options and
 * their values. Each argument is split into a name and, for "--name=value", an inline value, then
 * matched against the known options. Numbers, rates, the firmware version and the model go through
 * small parsers that write their result only on success. The first error ends the parse, and the
 * message is left in `error`. Checks that need the whole command line run after the loop: the 7E1
 * line's baud, and whether any logger-only option was given with --meter.
 */
#include "sim/SimCommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "sim/LoggerLine.h"

namespace qv {

namespace {

// Accepts a whole base-10 number in [low, high]. errno is cleared first so that an ERANGE from
// strtoll can be told apart from a leftover value. A non-empty tail such as "12x" fails the `*end`
// test. On failure `out` is left untouched.
bool ParseLong(const std::string& text, long long low, long long high, long long& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  // An out-of-range text such as "99999999999999999999" sets ERANGE and is rejected here, even
  // though strtoll clamps the value.
  if (errno != 0 || *end != '\0' || v < low || v > high) return false;
  out = v;
  return true;
}

// Parses a probability. `out` keeps its earlier value unless the text is a complete number from 0
// to 1.
bool ParseRate(const std::string& text, double& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The condition is written as a negated range test so that a parsed NaN also fails: every
  // comparison with NaN is false.
  if (errno != 0 || *end != '\0' || !(v >= 0.0 && v <= 1.0)) return false;
  out = v;
  return true;
}

// "6.10", "6.1" (the same) or "6": major 0..15, hundredths 0..99.
bool ParseFirmware(const std::string& text, int& major, int& minor) {
  // With no dot, `dot` is npos, so `whole` is the entire text and the fraction defaults to "0".
  const std::size_t dot = text.find('.');
  const std::string whole = text.substr(0, dot);
  std::string fraction = dot == std::string::npos ? "0" : text.substr(dot + 1);
  // "6." leaves an empty fraction and "6.123" a three-digit one, and both are refused before any
  // number is read.
  if (fraction.empty() || fraction.size() > 2) return false;
  for (char c : fraction)
    if (c < '0' || c > '9') return false;
  // A single digit counts as tenths. "6.1" becomes "10", so minor is 10, the same as "6.10".
  // "6.05" gives 5.
  if (fraction.size() == 1) fraction += '0';
  long long m = 0;
  // An empty `whole`, as in ".5", is refused here because ParseLong rejects empty text.
  if (!ParseLong(whole, 0, 15, m)) return false;
  major = static_cast<int>(m);
  // atoi cannot fail on this text, since the loop above already allowed only one or two digits.
  minor = std::atoi(fraction.c_str());
  return true;
}

// Each model has a name and a numeric alias. `model` is written only when the text matches one of
// them.
bool ParseModel(const std::string& text, int& model) {
  if (text == "px5" || text == "1") model = kModelPx5Plus;
  else if (text == "kr7" || text == "2") model = kModelKr7;
  else if (text == "zed" || text == "3") model = kModelZedPlus;
  else return false;
  return true;
}

// What an instrument on its own takes; every other option is the logger's.
bool MeterTakes(const std::string& option) {
  // The meter mode uses only these options. Any other "--" option, except --help and --version, is
  // recorded as a logger option, and that makes --meter an error.
  for (const char* name : {"--baud", "--7e1", "--seed", "--link", "--rate", "--quiet", "--meter"})
    if (option == name) return true;
  return false;
}

}  // namespace

// Options may come in any order. The baud and --7e1 are only collected in the loop and are
// combined into the line setting once it ends.
SimCommandLine ParseSimCommandLine(const std::vector<std::string>& args) {
  SimCommandLine r;
  SimOptions& o = r.options;
  bool sevenBits = false;
  // The baud starts from the default already in the options, so --7e1 without --baud is checked
  // against that default.
  long long baud = o.line.baud;
  std::string loggerOption;  // the first option given that only a logger takes

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool inlineValue = false;
    // Only arguments that begin with "--" are split at '='. A short option such as "-h=1" stays
    // whole and is then reported as unknown.
    if (const std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    // Boolean options reject "--flag=value". The lambda's result tells the caller whether it may
    // set the flag.
    auto flag = [&]() {
      if (inlineValue) r.error = "option " + name + " takes no value";
      return r.error.empty();
    };
    // An inline value is already in `value`. Otherwise the next argument is consumed, and `i`
    // advances so the loop skips it. A trailing option with no argument after it is an error.
    auto take = [&]() {
      if (inlineValue) return true;
      if (i + 1 >= args.size()) {
        r.error = "option " + name + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    // Builds the message shown for a value that fails its parser, quoting the value as it was
    // given.
    auto bad = [&](const char* rule) {
      r.error = "bad value '" + value + "' for " + name + " (expected " + rule + ")";
    };
    long long n = 0;

    const bool anyProgram = name == "--help" || name == "--version";
    // Only the first logger option is kept, so the --meter error names that one. The check runs
    // before the name is matched, so an unknown "--" option is recorded too, but its own error
    // ends the parse first.
    if (name.rfind("--", 0) == 0 && !anyProgram && !MeterTakes(name) && loggerOption.empty())
      loggerOption = name;

    if (name == "--help" || name == "-h") {
      if (flag()) r.help = true;
    } else if (name == "--version") {
      if (flag()) r.version = true;
    } else if (name == "--meter") {
      if (take()) {
        if (ParseMeterKind(value, r.meterOptions.kind)) r.meter = true;
        else bad("ctd, nmea or binary");
      }
    } else if (name == "--quiet") {
      if (flag()) r.quiet = true;
    } else if (name == "--7e1") {
      if (flag()) sevenBits = true;
    } else if (name == "--stream") {
      if (flag()) o.stream = true;
    } else if (name == "--upload-lose-end") {
      if (flag()) o.uploadLoseEnd = true;
    } else if (name == "--upload-abort") {
      if (flag()) o.uploadAbort = true;
    } else if (name == "--chain") {
      if (take()) {
        if (ParseLong(value, 1, 4, n)) o.chain = static_cast<int>(n);
        else bad("1 to 4 loggers");
      }
    } else if (name == "--rate") {
      if (take()) {
        if (ParseLong(value, 1, 20, n)) o.rateHz = static_cast<int>(n);
        else bad("1 to 20 packets a second");
      }
    } else if (name == "--packet-gap" || name == "--packet-repeat" || name == "--packet-corrupt") {
      // A reference selects the one field this option sets, so the three options share a single
      // parse.
      double& rate = name == "--packet-gap"      ? o.packetGapRate
                     : name == "--packet-repeat" ? o.packetRepeatRate
                                                 : o.packetCorruptRate;
      if (take() && !ParseRate(value, rate)) bad("a rate from 0 to 1");
    } else if (name == "--runs") {
      if (take()) {
        if (ParseLong(value, 0, 511, n)) o.runs = static_cast<int>(n);
        else bad("0 to 511 runs");
      }
    } else if (name == "--silent-port") {
      if (take()) {
        if (ParseLong(value, 1, 8, n)) o.silentPort = static_cast<int>(n);
        else bad("a serial port 1 to 8");
      }
    } else if (name == "--large-run") {
      if (take()) {
        // The value is in kilobytes: the largest, 61440, becomes 61440 × 1024 = 62,914,560 bytes.
        if (ParseLong(value, 1, 60 * 1024, n)) o.largeRunBytes = static_cast<std::size_t>(n) * 1024;
        else bad("1 to 61440 kilobytes");
      }
    } else if (name == "--upload-corrupt" || name == "--upload-lose-ack" ||
               name == "--upload-ignore") {
      double& rate = name == "--upload-corrupt"    ? o.uploadCorruptRate
                     : name == "--upload-lose-ack" ? o.uploadAckLossRate
                                                   : o.uploadIgnoreRate;
      if (take() && !ParseRate(value, rate)) bad("a rate from 0 to 1");
    } else if (name == "--upload-stall") {
      if (take()) {
        // Seconds become milliseconds. 3600 s gives 3,600,000 ms, which still fits in an int.
        if (ParseLong(value, 0, 3600, n)) o.uploadStallMs = static_cast<int>(n) * 1000;
        else bad("0 to 3600 seconds");
      }
    } else if (name == "--dir-size-error") {
      if (take()) {
        if (ParseLong(value, -1'000'000'000, 1'000'000'000, n))
          o.directorySizeError = static_cast<std::int32_t>(n);
        else bad("bytes, at most a billion either way");
      }
    } else if (name == "--model") {
      if (take() && !ParseModel(value, o.model)) bad("px5, kr7, zed, 1, 2 or 3");
    } else if (name == "--id") {
      if (take()) {
        if (ParseLong(value, 0, 255, n)) o.loggerId = static_cast<int>(n);
        else bad("0 to 255");
      }
    } else if (name == "--baud") {
      // The baud must first parse as a positive int and then pass IsHostPortBaud. A failed
      // IsHostPortBaud still leaves the parsed number in `baud`, but the error stops the parse
      // before it is used.
      if (take() && !(ParseLong(value, 1, std::numeric_limits<int>::max(), baud) &&
                      IsHostPortBaud(static_cast<int>(baud))))
        bad("600, 1200, 2400, 4800, 9600, 19200, 38400, 57600 or 115200");
    } else if (name == "--seed") {
      if (take()) {
        errno = 0;
        char* end = nullptr;
        // strtoull accepts a leading '-' and wraps the value, so a minus sign is refused
        // explicitly below.
        const unsigned long long s = std::strtoull(value.c_str(), &end, 10);
        if (value.empty() || value[0] == '-' || errno != 0 || *end != '\0') bad("a number 0 or more");
        else o.seed = s;
      }
    } else if (name == "--link") {
      if (take()) {
        if (value.empty()) bad("a path");
        else o.linkPath = value;
      }
    } else if (name == "--drop" || name == "--corrupt" || name == "--repeat") {
      double& rate =
          name == "--drop" ? o.dropRate : name == "--corrupt" ? o.corruptRate : o.repeatRate;
      if (take() && !ParseRate(value, rate)) bad("a rate from 0 to 1");
    } else if (name == "--clock-offset") {
      if (take()) {
        // The bound is 86400 × 366 × 10 = 316,224,000 seconds either way, which fits in int32.
        if (ParseLong(value, -86400LL * 366 * 10, 86400LL * 366 * 10, n))
          o.clockOffsetSeconds = static_cast<std::int32_t>(n);
        else bad("seconds, at most ten years either way");
      }
    } else if (name == "--firmware") {
      if (take() && !ParseFirmware(value, o.firmwareMajor, o.firmwareMinor))
        bad("X.YY, for example 6.10");
    } else if (name == "--switch") {
      if (take()) {
        if (ParseLong(value, -32768, 32767, n)) o.runStopSwitch = static_cast<std::int16_t>(n);
        else bad("a number (0 none, 1 STOP, 2 RUN, 4 disabled)");
      }
    } else if (name == "--serial") {
      if (take()) {
        if (ParseLong(value, 1, 32767, n)) o.serialNumber = static_cast<std::int16_t>(n);
        else bad("1 to 32767");
      }
    } else if (name == "--cable") {
      if (take()) {
        if (value == "rs232") o.cable = Cable::Rs232;
        else if (value == "rs422") o.cable = Cable::Rs422;
        else bad("rs232 or rs422");
      }
    } else {
      // An unrecognised option is echoed exactly as given, including any "=value" part.
      r.error = "unknown option '" + args[i] + "'";
    }
    // The parse stops at the first error. Options set before it stay in `r.options`, but callers
    // are told to look at `error`.
    if (!r.error.empty()) return r;
  }

  // 7E1 is allowed only at two bauds. The test uses the final baud, whichever order --7e1 and
  // --baud came in.
  if (sevenBits && baud != 4800 && baud != 9600) {
    r.error = "--7e1 needs --baud 4800 or 9600";
    return r;
  }
  // The line is always rebuilt here, as 8N1 or as 7E1 at the chosen baud.
  o.line = sevenBits ? LineSetting{static_cast<int>(baud), 7, 'E', 1}
                     : LineSetting{static_cast<int>(baud), 8, 'N', 1};
  // The meter inherits the line, rate and seed that the shared options set.
  if (r.meter) {
    if (!loggerOption.empty()) {
      r.error = "option " + loggerOption + " is for a logger, not with --meter";
      return r;
    }
    r.meterOptions.line = o.line;
    r.meterOptions.rateHz = o.rateHz;
    r.meterOptions.seed = o.seed;
  }
  return r;
}

// Lists every option that ParseSimCommandLine accepts, with the ranges it enforces.
std::string SimUsage() {
  return
      "Usage: qvsim [options]\n"
      "A data logger on a pseudo-terminal: point the host's logger port at the\n"
      "device it prints.\n"
      "\n"
      "  --model px5|kr7|zed|1|2|3  logger model (default kr7)\n"
      "  --id N                     logger ID, 0 to 255 (default 1)\n"
      "  --baud B                   host port baud (default 9600)\n"
      "  --7e1                      host port 7 data bits, even parity (4800 or 9600)\n"
      "  --seed S                   seed of faults, line noise and readings (default 1)\n"
      "  --link PATH                also make a symbolic link PATH to the device\n"
      "  --drop R                   drop each byte sent with probability R (0..1)\n"
      "  --corrupt R                corrupt each byte sent with probability R\n"
      "  --repeat R                 send each byte twice with probability R\n"
      "  --clock-offset SECONDS     logger clock ahead (+) or behind (-) the PC\n"
      "  --firmware X.YY            firmware version (default 6.10)\n"
      "  --switch N                 run/stop switch: 0 none, 1 STOP, 2 RUN, 4 disabled\n"
      "  --serial N                 serial number of the hardware configuration (default 417)\n"
      "  --cable rs232|rs422        the cable to the PC (default rs232)\n"
      "  --stream                   stream data in Real Time Mode from power-up\n"
      "  --chain N                  loggers 1 to N (1..4) and a time unit on one line\n"
      "  --rate HZ                  data packets a second per logger, 1..20 (default:\n"
      "                             the setup's analog rate)\n"
      "  --packet-gap R             sequence gap before a data packet, probability R\n"
      "  --packet-repeat R          send a data packet twice, probability R\n"
      "  --packet-corrupt R         spoil a data packet's checksum, probability R\n"
      "  --runs N                   the flash holds N runs made from the seed (0..511),\n"
      "                             together using every kind of run-file record\n"
      "  --large-run KB             and one more run of at least KB kilobytes, every\n"
      "                             port busy (it grows in ten-minute samples)\n"
      "  --silent-port N            in those runs the instrument of serial port N\n"
      "                             (1..8) sends nothing\n"
      "  --upload-corrupt R         spoil an upload block's checksum, probability R\n"
      "  --upload-lose-ack R        miss the host's acknowledge of a block (the block\n"
      "                             comes twice), probability R\n"
      "  --upload-ignore R          miss an upload request, probability R\n"
      "  --upload-stall SECONDS     stop half way through each uploaded file this long\n"
      "  --upload-lose-end          spoil every end block of an upload, so none is heard\n"
      "  --upload-abort             leave each upload half way through, back to Standby\n"
      "  --dir-size-error BYTES     tell each run's size in the directory off by BYTES\n"
      "  --quiet                    do not log the commands obeyed\n"
      "  --meter ctd|nmea|binary    an instrument for a PC Logger port instead of a\n"
      "                             logger: a CTD's ASCII lines, GPS NMEA sentences or\n"
      "                             binary frames, at --rate records a second (default:\n"
      "                             the kind's own pace) on the line of --baud and\n"
      "                             --7e1; --seed and --link as for a logger\n"
      "  --help                     this text\n"
      "  --version                  the simulator's version\n"
      "\n"
      "Output goes out at the line's pace, a tenth of the baud in bytes a second; data\n"
      "packets the line cannot keep up with are lost. What the host sends is heard\n"
      "once it has crossed the line and answered at once. A sampling run is kept in\n"
      "the flash as a run file; Get Directory lists the runs, Upload serves their files.\n"
      "SIGHUP power-cycles the logger; SIGINT or SIGTERM ends the simulator.\n";
}

}  // namespace qv
