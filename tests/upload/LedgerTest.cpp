// The download ledger alone: its lines written and read back, damaged and
// foreign lines told apart, appending behind a line a killed program left
// half written, the run summary found in a run file fed in pieces, and a
// file checked against its line after it was changed, kept or removed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "protocol/RunFile.h"
#include "tests/support/ScratchDir.h"
#include "upload/ledger/DownloadLedger.h"
#include "upload/ledger/LedgerLine.h"
#include "upload/ledger/RunFileFacts.h"

namespace qv {
namespace {

// Tests the download ledger's parts without the command: the line format and its parser, the
// ledger file's reader and appender, the scanner that finds a run's summary record, and the
// checker that compares a file on disk with its ledger line. Run7 builds the full line most tests
// start from. Bytes views a string's characters as unsigned bytes without copying, so the string
// must outlive the span. As the expected text below shows, a line has ten tab-separated fields:
// tag, model, serial, run, start, size, bytes, hash, arrival and path.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

LedgerLine Run7() {
  LedgerLine l;
  l.model = 2;
  l.serial = 417;
  l.run = 7;
  l.start = 1800014400;
  l.size = 2'500'000;
  l.bytes = 2'500'000;
  l.sha256 = Sha256::Of(Bytes("run 7"));
  l.arrived = 1800032400;
  l.path = "/data/cruise 12/run.007";
  return l;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LedgerLineTest, ALineReadsBackAsItWasWrittenWhateverItsPathHolds) {
  // Model 2 is written as KR7 and the digest as lowercase hex, and only the arrival time ends in
  // Z.
  const std::string written = FormatLedgerLine(Run7());
  EXPECT_EQ(written, "QVL1\tKR7\t417\t7\t2027-01-15T12:00:00\t2500000\t2500000\t" +
                         DigestHex(Run7().sha256) + "\t2027-01-15T17:00:00Z\t/data/cruise 12/run.007");
  LedgerLine odd = Run7();
  odd.model = 3;
  odd.serial.reset();
  odd.start.reset();
  // This path holds a tab, line ends, a backslash, control bytes and UTF-8 letters, and all of
  // them must survive a round trip.
  odd.path = "/a\tb\nc\rd\\e\x01" "f\x7fg/\xc3\xa9t\xc3\xa9/run.007";
  odd.arrived = 0;
  const std::string text = FormatLedgerLine(odd);
  // Nine tabs for ten fields means the tab inside the path was written escaped, not raw.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 9) << text;
  EXPECT_EQ(text.find_first_of("\n\r\x01\x7f"), std::string::npos) << text;
  // Model 3 is written as Zed Plus, and a missing serial or start is written as unknown.
  EXPECT_NE(text.find("\tZed Plus\tunknown\t7\tunknown\t"), std::string::npos) << text;
  for (const LedgerLine& line : {Run7(), odd}) {
    EXPECT_EQ(ParseLedgerLine(FormatLedgerLine(line)), line);
    // A trailing carriage return is dropped before parsing.
    EXPECT_EQ(ParseLedgerLine(FormatLedgerLine(line) + "\r"), line) << "a line end from another PC";
  }
}

TEST(LedgerLineTest, DamagedAndForeignLinesAreSkippedEachCountedByItsNumber) {
  const std::string good = FormatLedgerLine(Run7());
  // Splits the good line on tabs, puts value at the given field index (0 is the tag, 9 the path)
  // and joins the fields again, so each case spoils exactly one field.
  auto with = [&good](int field, const std::string& value) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t tab; (tab = good.find('\t', from)) != std::string::npos; from = tab + 1)
      fields.push_back(good.substr(from, tab - from));
    fields.push_back(good.substr(from));
    fields[static_cast<std::size_t>(field)] = value;
    std::string line;
    for (const std::string& f : fields) line += (line.empty() ? "" : "\t") + f;
    return line;
  };
  const std::string hex = DigestHex(Run7().sha256);
  struct Case {
    const char* name;
    std::string line;
  };
  const Case damaged[] = {
      {"a later version", with(0, "QVL2")},
      {"no tag", with(0, "")},
      {"a field short", good.substr(0, good.rfind('\t'))},
      {"a field more", good + "\textra"},
      {"cut in the middle", good.substr(0, good.size() / 2)},
      {"a model not made", with(1, "KR8")},
      {"serial number 0", with(2, "0")},
      {"a negative serial number", with(2, "-3")},
      {"a serial number beyond 16 bits", with(2, "40000")},
      {"a run with a leading zero", with(3, "007")},
      {"a run not a number", with(3, "seven")},
      {"a day the month lacks", with(4, "2027-02-30T00:00:00")},
      {"a start without the T", with(4, "2027-01-15 12:00:00")},
      {"a start before 1970", with(4, "1969-12-31T23:59:59")},
      {"an empty size", with(5, "")},
      {"a size in another notation", with(6, "2.5e6")},
      {"a size beyond 64 bits", with(6, "18446744073709551616")},
      {"a hash a digit short", with(7, hex.substr(1))},
      {"a hash in capitals", with(7, std::string(64, 'A'))},
      {"a hash not hexadecimal", with(7, "g" + hex.substr(1))},
      {"an arrival without its Z", with(8, "2027-01-15T17:00:00")},
      {"an arrival at hour 24", with(8, "2027-01-15T24:00:00Z")},
      {"a relative path", with(9, "cruise/run.007")},
      {"no path", with(9, "")},
      {"an escape not ours", with(9, "/data/\\q/run.007")},
      {"an escape cut short", with(9, "/data/run.007\\x4")},
      {"an escape of a plain letter", with(9, "/data/\\x41/run.007")},
      {"a NUL escaped", with(9, "/data/\\x00/run.007")},
      {"a raw control character", with(9, "/data/\x01/run.007")},
  };
  // Each damaged line, parsed alone, yields nothing.
  for (const Case& c : damaged) EXPECT_FALSE(ParseLedgerLine(c.line)) << c.name << ": " << c.line;

  std::string ledger = "# a comment\n" + good + "\n\n";
  for (const Case& c : damaged) ledger += c.line + "\n";
  ledger += good + "\r\n" + "binary \xff\xfe garbage";  // no line end at the end
  const LedgerContents contents = ParseLedger(ledger);
  // Only the two good lines, numbers 2 and 33, are kept.
  EXPECT_EQ(contents.lines.size(), 2u);
  std::vector<int> expected;
  for (int n = 4; n < 4 + static_cast<int>(std::size(damaged)); ++n) expected.push_back(n);
  expected.push_back(static_cast<int>(std::size(damaged)) + 5);
  EXPECT_EQ(contents.damaged, expected);
}

TEST(DownloadLedgerTest, AppendsBehindAHalfWrittenLineAndANewLedgerExplainsItself) {
  testing::ScratchDir dir("qvledger");
  const DownloadLedger ledger(dir / kLedgerFileName);
  // A ledger file that does not exist yet reads as readable and empty.
  EXPECT_TRUE(ledger.Read().readable);
  EXPECT_TRUE(ledger.Read().contents.lines.empty()) << "no ledger yet is an empty one";

  const LedgerLine first = Run7();
  ASSERT_TRUE(ledger.Append(std::span<const LedgerLine>(&first, 1)));
  // The first append creates the file and starts it with the ledger's header comment.
  EXPECT_EQ(Slurp(ledger.Path()).rfind("# QV Host download ledger", 0), 0u);
  // A program killed in the middle of a line.
  std::ofstream(ledger.Path(), std::ios::app | std::ios::binary) << "QVL1\tKR7\t41";
  LedgerLine second = Run7();
  second.run = 8;
  second.path = "/data/cruise 12/run.008";
  // This append must not join the half-written line. The fragment stays damaged on its own line,
  // number 5, and both full entries read back unchanged.
  ASSERT_TRUE(ledger.Append(std::span<const LedgerLine>(&second, 1)));

  const DownloadLedger::Reading reading = ledger.Read();
  ASSERT_EQ(reading.contents.lines.size(), 2u);
  EXPECT_EQ(reading.contents.lines[0], first);
  EXPECT_EQ(reading.contents.lines[1], second);
  EXPECT_EQ(reading.contents.damaged, std::vector<int>{5});

  const DownloadLedger nowhere(dir / "no-such-folder/ledger.txt");
  // Append returns false when the ledger's folder does not exist.
  EXPECT_FALSE(nowhere.Append(std::span<const LedgerLine>(&first, 1)));
}

TEST(RunFileFactsTest, TheSummaryIsFoundInAnyPiecesAndADamagedHeadEndsTheSearch) {
  RunSummaryRecord summary;
  summary.runNumber = 7;
  summary.loggerModel = 2;
  summary.serialNumber = 417;
  summary.startTime = 1800014400;
  std::vector<std::uint8_t> file;
  AppendRunRecord(file, kRecSenderUnitId, std::vector<std::uint8_t>{1, 2});
  // A 3000-byte body and an empty battery body come before the summary, so the scanner must step
  // over large and empty records alike.
  AppendRunRecord(file, kRecArchiveMux1, std::vector<std::uint8_t>(3000, 0x55));
  AppendRunRecord(file, kRecBattery, {});
  const auto encoded = summary.Encode();
  AppendRunRecord(file, kRecSummary, encoded);
  // Pieces of one byte, three bytes, 1000 bytes and the whole file. With one-byte pieces every
  // head and body is split across Feed calls, so the scanner has to carry partial records from one
  // call to the next.
  for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{1000}, file.size()}) {
    RunSummaryScanner scanner;
    for (std::size_t at = 0; at < file.size(); at += piece)
      scanner.Feed(std::span<const std::uint8_t>(file).subspan(at, std::min(piece, file.size() - at)));
    ASSERT_TRUE(scanner.Summary()) << piece;
    EXPECT_EQ(scanner.Summary()->serialNumber, 417);
    EXPECT_EQ(scanner.Summary()->startTime, 1800014400u);
  }
  std::vector<std::uint8_t> damaged = file;
  // The test names this head as one with a negative length. It goes in front of the intact
  // records.
  const std::uint8_t negativeLength[] = {0x00, 0x80, 11, 0};
  damaged.insert(damaged.begin(), std::begin(negativeLength), std::end(negativeLength));
  RunSummaryScanner scanner;
  scanner.Feed(damaged);
  // The scanner stops at the bad head and does not go on to the summary that follows it.
  EXPECT_FALSE(scanner.Summary());

  testing::ScratchDir dir("qvfacts");
  std::ofstream(dir / "run.007", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  const auto facts = ReadRunFileFacts(dir / "run.007");
  ASSERT_TRUE(facts && facts->summary);
  // The facts hold the digest and size of the whole file, not of the summary alone.
  EXPECT_EQ(facts->file.digest, Sha256::Of(file));
  EXPECT_EQ(facts->file.size, file.size());
  EXPECT_EQ(facts->summary->runNumber, 7);
}

TEST(RunFileCheckerTest, AFileIsOkUntilChangedEvenAtOnceAndInItsSizeMissingOnceGone) {
  testing::ScratchDir dir("qvcheck");
  const std::string path = dir / "run.001";
  std::ofstream(path, std::ios::binary) << "the run as it arrived";
  LedgerLine line = Run7();
  line.path = path;
  // 21 is the length of "the run as it arrived".
  line.bytes = 21;
  line.sha256 = Sha256::Of(Bytes("the run as it arrived"));
  RunFileChecker checker;
  checker.Remember(path, line.sha256);
  // A second check in a row gives the same answer.
  EXPECT_EQ(checker.Check(line), FileState::Ok);
  EXPECT_EQ(checker.Check(line), FileState::Ok);
  // The same size, written straight after: the file's time may not move.
  std::fstream(path, std::ios::in | std::ios::out | std::ios::binary) << "THE";
  // The write above replaced the first three bytes and kept all 21, so the file's size is
  // unchanged, yet the checker must report it changed.
  EXPECT_EQ(checker.Check(line), FileState::Changed);
  std::ofstream(path, std::ios::binary) << "the run as it arrived";
  // Writing the original text back makes the file ok again.
  EXPECT_EQ(checker.Check(line), FileState::Ok);
  std::ofstream(path, std::ios::app | std::ios::binary) << "!";
  // One byte appended makes the file 22 bytes long, which counts as changed.
  EXPECT_EQ(checker.Check(line), FileState::Changed);
  std::filesystem::remove(path);
  EXPECT_EQ(checker.Check(line), FileState::Missing);
  std::filesystem::create_directory(path);
  // A folder at the path counts as missing, the same as no file at all.
  EXPECT_EQ(checker.Check(line), FileState::Missing) << "a folder in its place";
  EXPECT_STREQ(FileStateName(FileState::Changed), "changed");
}

}  // namespace
}  // namespace qv
