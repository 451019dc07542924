// The Real Time tab: display sources, the memo's line rules and text sending.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "tests/stream/StreamFixture.h"

namespace qv::testing {
namespace {

using Lines = std::vector<std::string>;

// Feeds text into the memo exactly as the stream's display does and reads back its finished lines
// and the unfinished current line.
class RawDisplayTest : public StreamFixture {
 public:
  void Append(const std::string& text) {
    int length = static_cast<int>(text.size());
    // AppendToMemo counts down the length it is given; the check below expects it to have consumed
    // every byte.
    stream.Display().Lines().AppendToMemo(length,
                                          reinterpret_cast<const std::uint8_t*>(text.data()));
    EXPECT_EQ(length, 0);
  }
  const Lines& MemoLinesNow() { return realTime().Memo1.Lines(); }
  std::string Current() { return stream.Display().Lines().CurrentLine(); }
};

// One table row: each string in calls goes through Append in order, then the memo must hold lines
// and the unfinished line must equal current.
struct MemoCase {
  const char* name;
  std::vector<std::string> calls;
  Lines lines;
  std::string current;
};

// Worked numbers: 250 characters make 101 + 101 with 48 left unfinished; in the zero-byte row, 100
// x's plus the zero byte reach 101 and break the line, but only the x's are kept.
const MemoCase kMemoCases[] = {
    {"A CR LF B CR LF adds two lines", {"A\r\nB\r\n"}, {"A", "B"}, ""},
    {"runs of line ends end one line", {"\r\n\r\nA\n\r\r\nB\r"}, {"A", "B"}, ""},
    {"250 characters break after 101",
     {std::string(250, 'x')},
     {std::string(101, 'x'), std::string(101, 'x')},
     std::string(48, 'x')},
    {"a zero byte counts but adds nothing",
     {std::string(100, 'x') + '\0' + "y"},
     {std::string(100, 'x')},
     "y"},
    {"a line goes on in the next call", {"AB", "C\r\n", "D"}, {"ABC"}, "D"},
    {"a line end right after a full line adds an empty one",
     {std::string(101, 'x') + "\r\n"},
     {std::string(101, 'x'), ""},
     ""},
};

// Gives gtest the row's name to print, so a failing case shows its description instead of its
// bytes.
inline void PrintTo(const MemoCase& c, std::ostream* os) { *os << c.name; }

class MemoTest : public RawDisplayTest, public ::testing::WithParamInterface<MemoCase> {};

TEST_P(MemoTest, LineRules) {
  for (const std::string& call : GetParam().calls) Append(call);
  EXPECT_EQ(MemoLinesNow(), GetParam().lines);
  EXPECT_EQ(Current(), GetParam().current);
}

INSTANTIATE_TEST_SUITE_P(Table, MemoTest, ::testing::ValuesIn(kMemoCases), CaseName());

TEST_F(RawDisplayTest, TheMemoKeepsTheLastHundredAndOneLines) {
  // 150 lines go in and the memo keeps 101 of them, so the oldest left is L49 (150 - 101 = 49) and
  // the newest is L149.
  for (int i = 0; i < 150; ++i) Append("L" + std::to_string(i) + "\r\n");
  ASSERT_EQ(MemoLinesNow().size(), 101u);
  EXPECT_EQ(MemoLinesNow().front(), "L49");
  EXPECT_EQ(MemoLinesNow().back(), "L149");
}

// Source 0 with port index 2 shows port 3's bytes from packets of the logger ID in force; port 0
// carries other bytes so that showing the wrong port would fail.
TEST_F(RawDisplayTest, ParsedDataShowsOnePortOfOneUnitsPackets) {
  realTime().RawSourceCB.UserSelect(0);
  realTime().RawPortCB.UserSelect(2);  // "Display Serial 3"
  realTime().BTDisplayRaw.UserClick();
  EXPECT_EQ(realTime().BTDisplayRaw.Caption(), "Stop Display");
  auto packet = [](std::uint8_t unit, std::uint8_t sequence, const std::string& port3) {
    PortBytes p;
    p[0] = {'n', 'o'};
    p[2] = Bytes(port3.begin(), port3.end());
    return MakeDataPacket(unit, sequence, 0, p);
  };

  Feed(packet(2, 0, "abc\r\n"));
  // Shown text waits as pending until FastTickEnd moves it into the memo.
  EXPECT_EQ(PendingText(), "abc\r\n");
  stream.FastTickEnd();
  EXPECT_FALSE(stream.RawDisplayPending());
  EXPECT_EQ(MemoLinesNow(), Lines{"abc"});

  // A packet from another unit and one with nothing on the chosen port leave nothing pending.
  Feed(packet(1, 0, "other unit"));
  Feed(packet(2, 1, ""));  // nothing on the port
  EXPECT_FALSE(stream.RawDisplayPending());

  Feed(packet(2, 2, "first"));
  // A packet that arrives while a chunk is still pending is dropped, not queued behind it.
  Feed(packet(2, 3, "second"));  // a chunk is still pending: left alone
  EXPECT_EQ(PendingText(), "first");
  stream.FastTickEnd();

  // The sequence jumps from 3 to 9, and that packet is still shown.
  Feed(packet(2, 9, "after gap"));  // the gap packet is shown too
  EXPECT_EQ(PendingText(), "after gap");
  stream.FastTickEnd();

  // Changing page turns the display off and puts the button caption back, so later packets are
  // ignored.
  stream.PageChanged();
  EXPECT_EQ(realTime().BTDisplayRaw.Caption(), "Display Data");
  Feed(packet(2, 10, "display off"));
  EXPECT_FALSE(stream.RawDisplayPending());
}

TEST_F(RawDisplayTest, SettingsFollowTheListsAndTheUpDown) {
  stream.StartUp();
  EXPECT_EQ(realTime().RawMuxIDLB.Caption(), "Logger ID:    2");
  EXPECT_TRUE(realTime().RawPortCB.Visible());  // "Parsed Data" shows its choices at once

  // One click up moves the logger ID from 2 to 3, and both the field and the padded label follow
  // it.
  realTime().RawMuxIDUD.UserClick(true);
  EXPECT_EQ(display().rawDisplayLoggerId, 3);
  EXPECT_EQ(realTime().RawMuxIDLB.Caption(), "Logger ID:    3");
  EXPECT_TRUE(realTime().RawPortCB.Visible());
  EXPECT_TRUE(realTime().RawMuxIDUD.Visible());

  // Source 1 hides the port list, the up-down and its label; switching back to source 0 shows them
  // again.
  realTime().RawSourceCB.UserSelect(1);
  EXPECT_EQ(display().rawDisplaySource, 1);
  EXPECT_FALSE(realTime().RawPortCB.Visible());
  EXPECT_FALSE(realTime().RawMuxIDUD.Visible());
  EXPECT_FALSE(realTime().RawMuxIDLB.Visible());

  realTime().RawSourceCB.UserSelect(0);
  realTime().RawPortCB.UserSelect(8);
  EXPECT_EQ(display().rawDisplayPort, 8);
  EXPECT_TRUE(realTime().RawMuxIDLB.Visible());
}

// Raw chunks are taken only while the display is on and its source matches the caller.
TEST_F(RawDisplayTest, RawChunksAreShownOnlyWithTheirSourceAndCut) {
  const Bytes chunk(4128, 'r');                 // a PC Logger record at its largest
  stream.OfferRawInput(chunk.data(), 4096);  // display off
  EXPECT_FALSE(stream.RawDisplayPending());

  realTime().BTDisplayRaw.UserClick();
  stream.OfferRawInput(chunk.data(), 4096);  // source "Parsed Data"
  EXPECT_FALSE(stream.RawDisplayPending());

  realTime().RawSourceCB.UserSelect(1);
  // With source 1, a PC Logger copy is ignored, but OfferRawInput is accepted and cut to
  // kBufferSize.
  stream.CopyPcLoggerToDisplay(chunk.data(), 100);
  EXPECT_FALSE(stream.RawDisplayPending());
  stream.OfferRawInput(chunk.data(), 4096);
  EXPECT_EQ(display().RawDisplayLength, RawDisplayState::kBufferSize);

  // Empties the pending chunk first; otherwise the next copy would be dropped, as a second parsed
  // chunk is.
  stream.FastTickEnd();
  realTime().RawSourceCB.UserSelect(2);
  // Source 2 takes PC Logger records, and a 4128-byte record is also cut to kBufferSize.
  stream.CopyPcLoggerToDisplay(chunk.data(), 4128);
  EXPECT_EQ(display().RawDisplayLength, RawDisplayState::kBufferSize);
}

TEST_F(RawDisplayTest, SendingTextWithAndWithoutLineEnd) {
  // The button sends the text with no line end and clears the edit box; Enter adds CR LF; the memo
  // echoes both sends as lines.
  ports.OpenPortSlot(kLoggerSlot, 1);
  realTime().EditSendText.UserType("TS");
  realTime().BTSendText.UserClick();
  EXPECT_EQ(backend.TakeWritten(1), Bytes({'T', 'S'}));
  EXPECT_EQ(realTime().EditSendText.Text(), "");

  realTime().EditSendText.UserType("TS");
  realTime().EditSendText.UserPressEnter();
  EXPECT_EQ(backend.TakeWritten(1), Bytes({'T', 'S', '\r', '\n'}));
  EXPECT_EQ(MemoLinesNow(), (Lines{"TS", "TS"}));

  // An unfinished line of shown data is ended before the echo.
  Append("partial");
  realTime().EditSendText.UserType(std::string(250, 'k'));
  realTime().BTSendText.UserClick();
  // 250 characters are cut to 199, and the echo wraps into 101 + 98 after "partial" is ended.
  EXPECT_EQ(backend.TakeWritten(1), Bytes(199, 'k'));
  EXPECT_EQ(MemoLinesNow().at(2), "partial");
  EXPECT_EQ(MemoLinesNow().at(3), std::string(101, 'k'));
  EXPECT_EQ(MemoLinesNow().at(4), std::string(98, 'k'));

  // Characters are counted, not bytes: 150 accented letters go whole, 250
  // are cut to 199, and none is split.
  std::string accents;
  // Each letter is two bytes, so 150 letters are 300 bytes sent whole, and 250 are cut at 199
  // letters, which is 398 bytes.
  for (int i = 0; i < 250; ++i) accents += "\xC3\xA9";
  for (std::size_t count : {std::size_t{150}, std::size_t{250}}) {
    realTime().EditSendText.UserType(accents.substr(0, 2 * count));
    realTime().BTSendText.UserClick();
    const std::string sent = accents.substr(0, 2 * std::min<std::size_t>(count, 199));
    EXPECT_EQ(backend.TakeWritten(1), Bytes(sent.begin(), sent.end())) << count;
  }
}

}  // namespace
}  // namespace qv::testing
