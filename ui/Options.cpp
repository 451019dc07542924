/*
 * Turns the words of the command line into an Options record, and finds the host configuration
 * file. ParseOptions walks the arguments once and keeps only the first problem in error; setting
 * error also ends the walk. It checks each --port value against a scratch COM port table, and main
 * later applies the same strings to the real table. HostConfigPath uses the --config name when
 * there is one, else last.qvh in the application's writable configuration folder.
 */
#include "ui/Options.h"

#include <QDir>
#include <QStandardPaths>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "platform/ComPortTable.h"

namespace qv::ui {

std::string UsageText() {
  return "Usage: qvhost [options] [Qt options, e.g. -platform offscreen]\n"
         "\n"
         "Options:\n"
         "  --port COMn=PATH       use device PATH as COM n (1..12); may be repeated\n"
         "  --config FILE          read the host configuration from FILE at start-up and\n"
         "                         write it there at Exit, instead of last.qvh in the\n"
         "                         user's configuration folder (~/.config/qvhost/)\n"
         "  --screenshot FILE      save a picture of the main window to FILE shortly\n"
         "                         after start-up, then exit\n"
         "  --quit-after SECONDS   end the program after SECONDS without saving anything\n"
         "  --help                 show this text\n"
         "  --version              show the program's version\n";
}

std::string HostConfigPath(const Options& options) {
  if (!options.config.empty()) return options.config;
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  // An empty result means there is no folder to hold the file, and the caller receives that empty
  // path.
  if (dir.isEmpty()) return {};
  // A failed mkpath only prints a message; the path is still returned.
  if (!QDir().mkpath(dir)) std::cerr << "qvhost: could not create " << dir.toStdString() << "\n";
  return QDir(dir).filePath(QStringLiteral("last.qvh")).toStdString();
}

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  // Only the first failure is kept, so the message names the argument that stopped the walk.
  auto fail = [&o](std::string text) {
    if (o.error.empty()) o.error = std::move(text);
  };
  for (size_t i = 0; i < args.size() && o.error.empty(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasValue = false;
    // "--name=value" and "--name value" both work.
    if (arg.rfind("--", 0) == 0) {
      // The split happens at the first '=' only, so "--port=COM3=/dev/ttyUSB0" gives arg "--port"
      // and value "COM3=/dev/ttyUSB0".
      if (auto eq = arg.find('='); eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        hasValue = true;
      }
    }
    auto takeValue = [&]() -> bool {
      if (hasValue) return true;
      if (i + 1 >= args.size()) {
        fail("option " + arg + " needs a value");
        return false;
      }
      // The next argument is taken as the value whatever it looks like, and i moves past it so the
      // loop does not read it again.
      value = args[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--port") {
      if (!takeValue()) break;
      // The table exists only to check the syntax and range of the value; it is thrown away
      // afterwards.
      ComPortTable scratch;
      if (std::string bad = scratch.ApplyOverride(value); !bad.empty())
        fail("--port: " + bad);
      else
        o.portOverrides.push_back(value);
    } else if (arg == "--config") {
      if (!takeValue()) break;
      // The empty value is still stored, but the error set here ends the loop and main rejects the
      // whole command line.
      if (value.empty()) fail("option --config needs a file name");
      o.config = value;
    } else if (arg == "--screenshot" || arg == "--screenshot-dialogs") {
      if (!takeValue()) break;
      if (value.empty()) fail("option " + arg + " needs a file name");
      (arg == "--screenshot" ? o.screenshot : o.screenshotDialogs) = value;
    } else if (arg == "--quit-after") {
      if (!takeValue()) break;
      char* end = nullptr;
      const double seconds = std::strtod(value.c_str(), &end);
      // strtod must use up the whole string: "5s" fails because end stops at 's', and "1e7" fails
      // as more than 1e6.
      if (value.empty() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0 ||
          seconds > 1e6)
        fail("--quit-after needs a number of seconds above 0, not '" + value + "'");
      else
        o.quitAfterSeconds = seconds;
    } else if (arg.rfind("-", 0) == 0) {
      fail("unknown option '" + arg + "'");
    } else {
      fail("unexpected argument '" + arg + "'");
    }
  }
  return o;
}

}  // namespace qv::ui
