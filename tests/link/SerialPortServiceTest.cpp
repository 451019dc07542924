// The port slot table over an in-memory backend: setting codes and lists,
// baud changes, port selection, and what the operator is told on failures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/ScriptedPrompter.h"
#include "link/SerialPortService.h"
#include "tests/support/FakeSerialBackend.h"

namespace qv {
namespace {

using testing::FakeSerialBackend;

// Each test gets a service over the in-memory backend, whose open, setting and written state the
// tests read back, and a prompter that records every box shown.
class SerialPortServiceTest : public ::testing::Test {
 protected:
  FakeSerialBackend backend;
  ScriptedPrompter prompter;
  SerialPortService service{backend, prompter};
};

// Codes run 1 to 11 and all use one stop bit. Only codes 5 and 7 use 7 data bits with even parity.
TEST(SettingCodes, EachCodeHasItsLineAndText) {
  struct Row {
    int code;
    const char* text;
    int baud, dataBits;
    char parity;
  };
  const Row rows[] = {
      {1, "600,N,8,1", 600, 8, 'N'},       {2, "1200,N,8,1", 1200, 8, 'N'},
      {3, "2400,N,8,1", 2400, 8, 'N'},     {4, "4800,N,8,1", 4800, 8, 'N'},
      {5, "4800,E,7,1", 4800, 7, 'E'},     {6, "9600,N,8,1", 9600, 8, 'N'},
      {7, "9600,E,7,1", 9600, 7, 'E'},     {8, "19200,N,8,1", 19200, 8, 'N'},
      {9, "38400,N,8,1", 38400, 8, 'N'},   {10, "57600,N,8,1", 57600, 8, 'N'},
      {11, "115200,N,8,1", 115200, 8, 'N'},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    EXPECT_STREQ(SettingString(r.code), r.text);
    LineSetting s = SettingForCode(r.code);
    EXPECT_EQ(s.baud, r.baud);
    EXPECT_EQ(s.dataBits, r.dataBits);
    EXPECT_EQ(s.parity, r.parity);
    EXPECT_EQ(s.stopBits, 1);
  }
}

// List index 0 ("OFF") and out-of-range indexes (12, -1) fall back to code 6, 9600,N,8,1, and
// return 6 as the row to show. Indexes 1 to 11 are the codes themselves.
TEST_F(SerialPortServiceTest, SettingListRowsOpenWithTheirLineAndReturnTheIndexToShow) {
  struct Row {
    int listIndex;
    int shown;
    int code;
    int baud, dataBits;
    char parity;
  };
  const Row rows[] = {
      {0, 6, 6, 9600, 8, 'N'},      // "OFF"
      {1, 1, 1, 600, 8, 'N'},       {4, 4, 4, 4800, 8, 'N'},
      {5, 5, 5, 4800, 7, 'E'},      // "4800,7,E,1"
      {6, 6, 6, 9600, 8, 'N'},      {7, 7, 7, 9600, 7, 'E'},  // "9600, 7,E,1"
      {8, 8, 8, 19200, 8, 'N'},     {11, 11, 11, 115200, 8, 'N'},
      {12, 6, 6, 9600, 8, 'N'},     {-1, 6, 6, 9600, 8, 'N'},
  };
  // Puts the logger slot on COM3, so each setting chosen below is applied to backend port 3.
  service.SelectPortFromList(kLoggerSlot, 3);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.listIndex);
    // Switching to 600 baud first makes every row a change, so lastSetting holds what that row
    // applied.
    service.SelectSettingFromList(kLoggerSlot, 1);  // a different line first
    EXPECT_EQ(service.SelectSettingFromList(kLoggerSlot, r.listIndex), r.shown);
    EXPECT_EQ(service.SettingCode(kLoggerSlot), r.code);
    ASSERT_TRUE(backend.IsOpen(3));
    const LineSetting& applied = backend.lastSetting[3];
    EXPECT_EQ(applied.baud, r.baud);
    EXPECT_EQ(applied.dataBits, r.dataBits);
    EXPECT_EQ(applied.parity, r.parity);
  }
  EXPECT_TRUE(prompter.boxes.empty());
}

// Data bits only choose between codes at 4800 and 9600. For example, 1200 with 7 bits is still
// code 2, and at 9600, 5 bits gives code 7 just as 7 bits does.
TEST_F(SerialPortServiceTest, SetPortBaudMapsBaudAndDataBitsToCodes) {
  struct Row {
    int baud, dataBits, code;
  };
  const Row rows[] = {
      {600, 8, 1},   {1200, 7, 2},   {2400, 8, 3},    {4800, 8, 4},
      {4800, 7, 5},  {9600, 8, 6},   {9600, 7, 7},    {9600, 5, 7},
      {19200, 7, 8}, {38400, 8, 9},  {57600, 7, 10},  {115200, 8, 11},
  };
  for (const Row& r : rows) {
    // The trace joins baud and bits, e.g. 96005 for 9600 at 5 bits.
    SCOPED_TRACE(r.baud * 10 + r.dataBits);
    service.SetPortBaud(2, r.baud, r.dataBits);
    EXPECT_EQ(service.SettingCode(2), r.code);
  }
  // A closed slot only keeps the code for its next open.
  EXPECT_EQ(backend.openCalls, 0);
  EXPECT_FALSE(service.IsPortSlotOpen(2));
}

// A baud change on an open slot opens the same COM again, making a second open call. The bytes
// already fed to COM4 are read through the new handle.
TEST_F(SerialPortServiceTest, SetPortBaudReopensAnOpenSlotOnTheSameCom) {
  service.OpenPortSlot(1, 4);
  backend.Feed(4, {1, 2, 3});
  service.SetPortBaud(1, 19200, 8);
  EXPECT_EQ(backend.openCalls, 2);
  EXPECT_EQ(service.OpenComNumber(1), 4);
  EXPECT_EQ(backend.lastSetting[4].baud, 19200);
  // The reopened handle is the one now used.
  std::uint8_t buf[8];
  int count = sizeof buf;
  service.ReadPortSlot(1, buf, count);
  EXPECT_EQ(count, 3);
}

// Once code 9 (38400) is set, bauds with no code leave it in place and open nothing, so the only
// open call is the slot's own.
TEST_F(SerialPortServiceTest, UnsupportedBaudChangesNothing) {
  service.SetPortBaud(kLoggerSlot, 38400, 8);
  service.OpenPortSlot(kLoggerSlot, 2);
  for (int baud : {300, 0, -9600, 14400, 230400}) {
    service.SetPortBaud(kLoggerSlot, baud, 8);
    EXPECT_EQ(service.SettingCode(kLoggerSlot), 9);
  }
  EXPECT_EQ(backend.openCalls, 1);
  EXPECT_EQ(service.OpenComNumber(kLoggerSlot), 2);
}

// List indexes 1 to 12 open that COM and return it, releasing the COM held before. Indexes 0, 13
// and -1 close the slot and return 0, with no box shown.
TEST_F(SerialPortServiceTest, SelectPortFromListOpensOneToTwelveAndClosesOtherwise) {
  EXPECT_EQ(service.SelectPortFromList(kLoggerSlot, 12), 12);
  EXPECT_EQ(service.OpenComNumber(kLoggerSlot), 12);
  EXPECT_EQ(service.SelectPortFromList(kLoggerSlot, 5), 5);
  EXPECT_FALSE(backend.IsOpen(12));
  EXPECT_TRUE(backend.IsOpen(5));

  for (int index : {0, 13, -1}) {
    service.SelectPortFromList(kLoggerSlot, 5);
    EXPECT_EQ(service.SelectPortFromList(kLoggerSlot, index), 0);
    EXPECT_FALSE(service.IsPortSlotOpen(kLoggerSlot));
    EXPECT_FALSE(backend.IsOpen(5));
  }
  EXPECT_TRUE(prompter.boxes.empty());
}

// A chosen port whose device is not there yet is told once and waited for,
// quietly, on its COM number.
TEST_F(SerialPortServiceTest, AMissingDeviceIsToldAndWaitedFor) {
  // Each choice of a missing COM shows one Comm Error naming that COM and leaves the slot away on
  // it.
  backend.missing = {7, 10};
  for (int com : {7, 10}) {
    prompter.Clear();
    EXPECT_EQ(service.SelectPortFromList(kLoggerSlot, com), com);
    ASSERT_EQ(prompter.Notices().size(), 1u);
    EXPECT_EQ(prompter.Last()->caption, "Comm Error");
    EXPECT_EQ(prompter.Last()->text, "Could Not Open COM" + std::to_string(com));
    EXPECT_TRUE(service.IsDeviceAway(kLoggerSlot));
    EXPECT_EQ(service.OpenComNumber(kLoggerSlot), com);
  }
  prompter.Clear();
  // While the slot is away, reads give 0 bytes, writes reach nothing and ReopenLostSlot fails
  // until the device is there.
  std::uint8_t buf[4] = {9, 9, 9, 9};
  int count = sizeof buf;
  service.ReadPortSlot(kLoggerSlot, buf, count);
  EXPECT_EQ(count, 0);
  const std::uint8_t frame[] = {2, 2, 0xA1, 0xA1};
  service.WritePortSlot(kLoggerSlot, frame, sizeof frame);
  EXPECT_TRUE(backend.written[10].empty());
  EXPECT_FALSE(service.ReopenLostSlot(kLoggerSlot));

  // Only COM10, the last one chosen, is opened again, and no box is shown.
  backend.missing.clear();
  EXPECT_TRUE(service.ReopenLostSlot(kLoggerSlot));
  EXPECT_TRUE(backend.IsOpen(10));
  EXPECT_FALSE(backend.IsOpen(7));
  EXPECT_TRUE(prompter.boxes.empty());
  // No port at all is no port to wait for.
  service.OpenPortSlot(kLoggerSlot, 13);
  EXPECT_FALSE(service.IsPortSlotOpen(kLoggerSlot));
}

// A new line setting reopens the port; a device that vanished just then is
// told once and then waited for, as if it had gone away while open.
TEST_F(SerialPortServiceTest, ASettingChangeWhileTheDeviceVanishesWaitsForItsReturn) {
  // The reopen for 19200 fails with one box and leaves the slot away. Its later return opens COM4
  // at 19200 with no second box.
  service.OpenPortSlot(kLoggerSlot, 4);
  backend.missing = {4};
  service.SetPortBaud(kLoggerSlot, 19200, 8);
  ASSERT_EQ(prompter.boxes.size(), 1u);
  EXPECT_EQ(prompter.boxes[0].text, "Could Not Open COM4");
  EXPECT_TRUE(service.IsDeviceAway(kLoggerSlot));
  EXPECT_EQ(service.OpenComNumber(kLoggerSlot), 4);

  backend.missing.clear();
  EXPECT_TRUE(service.ReopenLostSlot(kLoggerSlot));
  EXPECT_TRUE(backend.IsOpen(4));
  EXPECT_EQ(backend.lastSetting[4].baud, 19200);
  EXPECT_EQ(prompter.boxes.size(), 1u);
}

// A device that goes away while open: the handle is let go, the slot stays
// on its COM number without a word to the operator, and comes back quietly.
TEST_F(SerialPortServiceTest, DeviceThatWentAwayIsLetGoAndComesBackWithItsSetting) {
  // A read on a missing device lets the backend handle go, yet the slot still counts as open, away
  // and on COM4.
  service.OpenPortSlot(kLoggerSlot, 4);
  backend.missing = {4};
  std::uint8_t buf[8];
  int count = sizeof buf;
  service.ReadPortSlot(kLoggerSlot, buf, count);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(backend.IsOpen(4));
  EXPECT_TRUE(service.IsPortSlotOpen(kLoggerSlot));
  EXPECT_TRUE(service.IsDeviceAway(kLoggerSlot));
  EXPECT_EQ(service.OpenComNumber(kLoggerSlot), 4);

  // Counting opens shows that the baud change opens nothing and that one failed ReopenLostSlot is
  // a single open call.
  const int opens = backend.openCalls;
  service.SetPortBaud(kLoggerSlot, 38400, 8);  // stored for when it is back
  EXPECT_EQ(backend.openCalls, opens);
  const std::uint8_t frame[] = {2, 2, 0xA1, 0xA1};
  service.WritePortSlot(kLoggerSlot, frame, sizeof frame);
  EXPECT_FALSE(service.ReopenLostSlot(kLoggerSlot));  // still missing
  EXPECT_EQ(backend.openCalls, opens + 1);

  // Once the device is back, the stored 38400 is applied and the fed bytes are read.
  backend.missing.clear();
  backend.Feed(4, {7, 8});
  EXPECT_TRUE(service.ReopenLostSlot(kLoggerSlot));
  EXPECT_FALSE(service.IsDeviceAway(kLoggerSlot));
  EXPECT_EQ(backend.lastSetting[4].baud, 38400);
  count = sizeof buf;
  service.ReadPortSlot(kLoggerSlot, buf, count);
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(backend.written[4].empty());  // nothing written while it was away
  EXPECT_FALSE(service.ReopenLostSlot(kLoggerSlot));  // only an away slot is reopened
  EXPECT_TRUE(prompter.boxes.empty());

  // Closing an away slot closes nothing more and says nothing.
  backend.missing = {4};
  service.ReadPortSlot(kLoggerSlot, buf, count);
  backend.failClose = true;
  service.ClosePortSlot(kLoggerSlot);
  EXPECT_FALSE(service.IsPortSlotOpen(kLoggerSlot));
  EXPECT_FALSE(service.IsDeviceAway(kLoggerSlot));
  EXPECT_TRUE(prompter.boxes.empty());
}

// Slot 2 cannot take COM3 while slot 1 holds it: a box is shown, slot 2 is away and cannot be
// reopened, and slot 1 stays open.
TEST_F(SerialPortServiceTest, SecondSlotOnABusyComIsRefused) {
  service.OpenPortSlot(1, 3);
  service.OpenPortSlot(2, 3);
  EXPECT_EQ(prompter.Last()->text, "Could Not Open COM3");
  EXPECT_TRUE(service.IsPortSlotOpen(1));
  EXPECT_TRUE(service.IsDeviceAway(2));
  EXPECT_FALSE(service.ReopenLostSlot(2));
}

// A failed close is told once but still marks the slot closed, so the second ClosePortSlot does
// nothing and shows nothing.
TEST_F(SerialPortServiceTest, FailedCloseIsReportedAndTheSlotIsClosedAllTheSame) {
  service.OpenPortSlot(kLoggerSlot, 1);
  backend.failClose = true;
  service.ClosePortSlot(kLoggerSlot);
  ASSERT_EQ(prompter.Notices().size(), 1u);
  EXPECT_EQ(prompter.Last()->caption, "Comm Error");
  EXPECT_EQ(prompter.Last()->text, "Could Not Close Comm  Port");
  EXPECT_FALSE(service.IsPortSlotOpen(kLoggerSlot));
  service.ClosePortSlot(kLoggerSlot);  // a closed slot is left alone
  EXPECT_EQ(prompter.Notices().size(), 1u);
}

// Reads copy at most count bytes and set count to what was copied. Reading 10 of 100 leaves
// buf[10] untouched, a count of 0 or -5 reads nothing, and the last read takes the other 90,
// ending with 99.
TEST_F(SerialPortServiceTest, ReadsNeverPassTheRoomGivenAndWritesReachTheDevice) {
  service.OpenPortSlot(3, 6);
  std::vector<std::uint8_t> sent(100);
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<std::uint8_t>(i);
  backend.Feed(6, sent);

  std::uint8_t buf[16];
  std::memset(buf, 0xEE, sizeof buf);
  int count = 10;
  service.ReadPortSlot(3, buf, count);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(buf[9], 9);
  EXPECT_EQ(buf[10], 0xEE);
  count = 0;
  service.ReadPortSlot(3, buf, count);
  EXPECT_EQ(count, 0);
  count = -5;
  service.ReadPortSlot(3, buf, count);
  EXPECT_EQ(count, 0);
  std::vector<std::uint8_t> rest(200);
  count = static_cast<int>(rest.size());
  service.ReadPortSlot(3, rest.data(), count);
  EXPECT_EQ(count, 90);
  EXPECT_EQ(rest[89], 99);

  service.WritePortSlot(3, sent.data(), 5);
  EXPECT_EQ(backend.TakeWritten(6), std::vector<std::uint8_t>(sent.begin(), sent.begin() + 5));
  service.WritePortSlot(4, sent.data(), 5);  // closed slot: dropped
  EXPECT_TRUE(backend.TakeWritten(6).empty());
}

// A device that went away: reads and writes fail at the backend.
class GoneDeviceBackend : public FakeSerialBackend {
 public:
  // Reads and writes both fail with -1.
  long Read(Handle, std::uint8_t*, std::size_t) override { return -1; }
  long Write(Handle, const std::uint8_t*, std::size_t) override { return -1; }
};

// Backend errors are taken as no bytes: count comes back 0, nothing is told, and the slot stays
// open.
TEST(SerialPortServiceGoneDevice, ErrorsReadAsNothingAndAreNotReported) {
  GoneDeviceBackend backend;
  ScriptedPrompter prompter;
  SerialPortService service(backend, prompter);
  service.OpenPortSlot(kLoggerSlot, 1);
  std::uint8_t buf[8];
  int count = sizeof buf;
  service.ReadPortSlot(kLoggerSlot, buf, count);
  EXPECT_EQ(count, 0);
  service.WritePortSlot(kLoggerSlot, buf, 4);
  EXPECT_TRUE(prompter.boxes.empty());
  EXPECT_TRUE(service.IsPortSlotOpen(kLoggerSlot));
}

// Reopening the logger slot on COM2 releases COM1 first.
TEST_F(SerialPortServiceTest, OpeningAnOpenSlotReleasesItsFormerPort) {
  service.OpenPortSlot(kLoggerSlot, 1);
  service.OpenPortSlot(kLoggerSlot, 2);
  EXPECT_FALSE(backend.IsOpen(1));
  EXPECT_EQ(service.OpenComNumber(kLoggerSlot), 2);
}

// Reset closes every slot and returns each to code 6, including the last slot, which was set to
// 600 baud.
TEST_F(SerialPortServiceTest, ResetMarksEverySlotClosedWithTheDefaultSetting) {
  service.SetPortBaud(kPortSlots - 1, 600, 8);
  service.OpenPortSlot(4, 9);
  service.ResetPortSlots();
  for (int slot = 0; slot < kPortSlots; ++slot) {
    EXPECT_FALSE(service.IsPortSlotOpen(slot));
    EXPECT_EQ(service.SettingCode(slot), 6);
  }
  // Out-of-range slots are ignored rather than touching memory.
  EXPECT_FALSE(service.IsPortSlotOpen(kPortSlots));
  // Slot -1 is ignored, so openCalls stays at the 1 from slot 4.
  service.OpenPortSlot(-1, 1);
  EXPECT_EQ(backend.openCalls, 1);
}

// Leaving the scope destroys the service, which closes both open ports without a box.
TEST(SerialPortServiceLifetime, DestructionClosesOpenSlotsSilently) {
  FakeSerialBackend backend;
  ScriptedPrompter prompter;
  {
    SerialPortService service(backend, prompter);
    service.OpenPortSlot(kLoggerSlot, 1);
    service.OpenPortSlot(6, 2);
  }
  EXPECT_FALSE(backend.IsOpen(1));
  EXPECT_FALSE(backend.IsOpen(2));
  EXPECT_TRUE(prompter.boxes.empty());
}

}  // namespace
}  // namespace qv
