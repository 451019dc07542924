// The qvsim command line: what each option sets and what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/SimCommandLine.h"

namespace qv {
namespace {

// Calls ParseSimCommandLine on argument lists and checks the SimOptions and flags it returns, or
// the error it gives. The first test covers the defaults with no arguments, and every option set
// at once in both the separate and the --name=value forms. It also covers model names and numbers,
// the firmware and serial forms, the flash and upload options and their presence in SimUsage, and
// --help and --version. The second test checks that each refused value gives an error naming the
// option or the problem.
TEST(SimCommandLineTest, OptionsSetTheSimulator) {
  const SimCommandLine none = ParseSimCommandLine({});
  EXPECT_TRUE(none.error.empty());
  EXPECT_EQ(none.options.model, kModelKr7);
  EXPECT_EQ(none.options.line.baud, 9600);
  EXPECT_EQ(none.options.line.dataBits, 8);
  EXPECT_EQ(none.options.firmwareMajor, 6);
  EXPECT_EQ(none.options.firmwareMinor, 10);
  EXPECT_EQ(none.options.chain, 0);
  EXPECT_EQ(none.options.rateHz, 0);
  EXPECT_FALSE(none.options.stream);

  const SimCommandLine r = ParseSimCommandLine(
      {"--model", "zed", "--id", "3", "--baud", "4800", "--7e1", "--seed", "99", "--link",
       "/tmp/logger", "--drop=0.5", "--corrupt", "0.01", "--repeat", "1", "--clock-offset", "-10",
       "--firmware", "6.04", "--switch", "4", "--cable", "rs422", "--quiet", "--stream",
       "--chain", "4", "--rate=20", "--packet-gap", "0.1", "--packet-repeat", "0.2",
       "--packet-corrupt", "0.3"});
  ASSERT_TRUE(r.error.empty()) << r.error;
  const SimOptions& o = r.options;
  EXPECT_EQ(o.model, kModelZedPlus);
  EXPECT_EQ(o.loggerId, 3);
  EXPECT_EQ(o.line.baud, 4800);
  // --7e1 sets both 7 data bits and even parity.
  EXPECT_EQ(o.line.dataBits, 7);
  EXPECT_EQ(o.line.parity, 'E');
  EXPECT_EQ(o.seed, 99u);
  EXPECT_EQ(o.linkPath, "/tmp/logger");
  EXPECT_DOUBLE_EQ(o.dropRate, 0.5);
  EXPECT_DOUBLE_EQ(o.corruptRate, 0.01);
  // --repeat takes a plain 1 as the rate 1.0, the top of the range.
  EXPECT_DOUBLE_EQ(o.repeatRate, 1.0);
  EXPECT_EQ(o.clockOffsetSeconds, -10);
  EXPECT_EQ(o.firmwareMajor, 6);
  EXPECT_EQ(o.firmwareMinor, 4);
  EXPECT_EQ(o.runStopSwitch, 4);
  EXPECT_EQ(o.cable, Cable::Rs422);
  EXPECT_TRUE(r.quiet);
  EXPECT_TRUE(o.stream);
  EXPECT_EQ(o.chain, 4);
  EXPECT_EQ(o.rateHz, 20);
  EXPECT_DOUBLE_EQ(o.packetGapRate, 0.1);
  EXPECT_DOUBLE_EQ(o.packetRepeatRate, 0.2);
  EXPECT_DOUBLE_EQ(o.packetCorruptRate, 0.3);

  struct Model {
    const char* arg;
    int model;
  };
  // A model is taken by name or by number.
  for (const Model& m : {Model{"px5", 1}, Model{"1", 1}, Model{"kr7", 2}, Model{"2", 2},
                         Model{"3", 3}}) {
    EXPECT_EQ(ParseSimCommandLine({"--model", m.arg}).options.model, m.model) << m.arg;
  }
  // The digits after the point are read as hundredths, so "6.1" gives minor 10, just as "6.04"
  // gives 4.
  EXPECT_EQ(ParseSimCommandLine({"--firmware", "6.1"}).options.firmwareMinor, 10);
  EXPECT_EQ(ParseSimCommandLine({"--serial", "1001"}).options.serialNumber, 1001);

  // The flash and the faults of uploads.
  const SimCommandLine u = ParseSimCommandLine(
      {"--runs", "3", "--large-run", "1024", "--silent-port", "5", "--upload-corrupt", "0.1", "--upload-lose-ack=0.2",
       "--upload-ignore", "0.5", "--upload-stall", "7", "--dir-size-error", "-100"});
  ASSERT_TRUE(u.error.empty()) << u.error;
  EXPECT_EQ(u.options.runs, 3);
  // --large-run is in KiB: 1024 becomes 1024 * 1024 bytes.
  EXPECT_EQ(u.options.largeRunBytes, 1024u * 1024u);
  EXPECT_EQ(u.options.silentPort, 5);
  EXPECT_DOUBLE_EQ(u.options.uploadCorruptRate, 0.1);
  EXPECT_DOUBLE_EQ(u.options.uploadAckLossRate, 0.2);
  EXPECT_DOUBLE_EQ(u.options.uploadIgnoreRate, 0.5);
  // --upload-stall is given in seconds and kept in milliseconds: 7 becomes 7000.
  EXPECT_EQ(u.options.uploadStallMs, 7000);
  // A negative size error is taken.
  EXPECT_EQ(u.options.directorySizeError, -100);
  // The usage text must name every flash and upload option.
  for (const char* option : {"--runs", "--large-run", "--silent-port", "--upload-corrupt", "--upload-lose-ack",
                             "--upload-ignore", "--upload-stall", "--dir-size-error"})
    EXPECT_NE(SimUsage().find(option), std::string::npos) << option;
  EXPECT_TRUE(ParseSimCommandLine({"--help"}).help);
  EXPECT_TRUE(ParseSimCommandLine({"--version"}).version);
  const SimCommandLine meter = ParseSimCommandLine({"--meter", "ctd", "--version"});
  // --meter with a value parses without error alongside --version.
  EXPECT_TRUE(meter.version && meter.error.empty()) << meter.error;
}

TEST(SimCommandLineTest, RefusesWhatItCannotTake) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // A case passes when its error text contains `mentions`: the option's name, or a phrase for a
  // missing or unwanted value. Ranges are probed just past what the first test accepts: --chain 4
  // is taken but 0 and 5 are refused, --rate 20 but 0 and 21, and --silent-port 5 but 9. A rate
  // outside 0 to 1 or nan is refused, as are firmware with three decimals or a major of 16, and
  // 7E1 at 19200 baud.
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--model", "kr8"}, "--model"},
      {{"--baud", "300"}, "--baud"},
      {{"--baud", "9600x"}, "--baud"},
      {{"--baud"}, "needs a value"},
      {{"--7e1", "--baud", "19200"}, "--7e1"},
      {{"--id", "256"}, "--id"},
      {{"--drop", "1.5"}, "--drop"},
      {{"--repeat", "-0.1"}, "--repeat"},
      {{"--corrupt", "nan"}, "--corrupt"},
      {{"--firmware", "6.123"}, "--firmware"},
      {{"--firmware", "16.00"}, "--firmware"},
      {{"--seed", "-1"}, "--seed"},
      {{"--cable", "usb"}, "--cable"},
      {{"--switch", "40000"}, "--switch"},
      {{"--serial", "0"}, "--serial"},
      {{"--quiet=yes"}, "no value"},
      {{"--stream=1"}, "no value"},
      {{"--chain", "0"}, "--chain"},
      {{"--chain", "5"}, "--chain"},
      {{"--rate", "0"}, "--rate"},
      {{"--rate", "21"}, "--rate"},
      {{"--packet-gap", "2"}, "--packet-gap"},
      {{"--packet-repeat"}, "needs a value"},
      {{"--packet-corrupt", "x"}, "--packet-corrupt"},
      {{"--runs", "512"}, "--runs"},
      {{"--large-run", "0"}, "--large-run"},
      {{"--silent-port", "9"}, "--silent-port"},
      {{"--upload-lose-ack", "1.1"}, "--upload-lose-ack"},
      {{"--upload-stall", "-1"}, "--upload-stall"},
      {{"--dir-size-error", "x"}, "--dir-size-error"},
  };
  for (const Case& c : cases) {
    const SimCommandLine r = ParseSimCommandLine(c.args);
    // Printing the first argument with the error identifies the failing case.
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.args[0] << ": " << r.error;
  }
}

}  // namespace
}  // namespace qv
