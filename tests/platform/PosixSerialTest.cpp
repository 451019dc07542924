// The port slots over the POSIX backend on real pseudo-terminal pairs: what
// the host sets and sends is seen on the master side, and the reverse.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ScriptedPrompter.h"
#include "link/SerialPortService.h"
#include "platform/PosixSerialBackend.h"

namespace qv {
namespace {

// Every test works on COM1, the number under which SetUp registers the slave side of its
// pseudo-terminal.
constexpr int kCom = 1;

// Each test gets a fresh master/slave pair, so bytes or line settings left by one test never reach
// the next; service_ runs over backend_ and reports failures through prompter_.
class PosixSerialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[128] = {};
    // openpty writes the slave's path into name; entering that path as COM1 lets the backend open
    // the slave by COM number while the test keeps its own slave descriptor for checking settings.
    ASSERT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0) << std::strerror(errno);
    backend_.Table().Set(kCom, name);
  }
  void TearDown() override {
    // Tests that close the master set master_ to -1, so it is not closed a second time here.
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }

  // A cooked, echoing line with flow control, as a terminal is left.
  void MakeSlaveCooked() {
    termios t{};
    ASSERT_EQ(tcgetattr(slave_, &t), 0);
    // Turns on exactly the translations, flow control and echo that a raw line must clear, so a
    // test can see the backend clear each of them.
    t.c_iflag |= ICRNL | IXON | IXOFF | ISTRIP | IUCLC;
    t.c_oflag |= OPOST | ONLCR;
    t.c_lflag |= ECHO | ICANON | ISIG | IEXTEN;
    ASSERT_EQ(tcsetattr(slave_, TCSANOW, &t), 0);
  }

  // The line the slave side has now, read through the test's own descriptor.
  termios SlaveLine() const {
    termios t{};
    // Terminal attributes belong to the device, not to one descriptor, so this shows what the
    // backend applied through its own handle.
    EXPECT_EQ(tcgetattr(slave_, &t), 0);
    return t;
  }

  // How long a test waits for bytes it expects: generous, so that a busy
  // machine slows a test down but never fails it.
  static constexpr std::chrono::seconds kPatience{30};

  // Everything the host sent, waiting for `want` bytes.
  std::vector<std::uint8_t> ReadMaster(std::size_t want) const {
    std::vector<std::uint8_t> got;
    auto until = std::chrono::steady_clock::now() + kPatience;
    // Waits in 50 ms polls; a poll that times out or fails just loops. On running out of patience
    // it returns the short result, so the comparison fails instead of the test hanging.
    while (got.size() < want && std::chrono::steady_clock::now() < until) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      std::uint8_t buf[4096];
      ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) got.insert(got.end(), buf, buf + n);
    }
    return got;
  }

  // Reads slot 0 in a short poll loop until `want` bytes have come.
  std::vector<std::uint8_t> ReadSlot(std::size_t want) {
    std::vector<std::uint8_t> got;
    auto until = std::chrono::steady_clock::now() + kPatience;
    while (got.size() < want && std::chrono::steady_clock::now() < until) {
      std::uint8_t buf[64];
      // count goes in as the buffer's size and comes back as the number of bytes read; a zero adds
      // nothing and sleeps 5 ms instead of spinning.
      int count = sizeof buf;
      service_.ReadPortSlot(kLoggerSlot, buf, count);
      got.insert(got.end(), buf, buf + count);
      if (count == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return got;
  }

  int master_ = -1;
  int slave_ = -1;
  // The backend starts with an empty COM table; only SetUp's entry makes COM1 openable.
  PosixSerialBackend backend_{ComPortTable{}};
  ScriptedPrompter prompter_;
  SerialPortService service_{backend_, prompter_};
};

TEST_F(PosixSerialTest, AppliedLineIsRawAtItsBaudOnTheDevice) {
  struct Row {
    int listIndex;
    LineSetting line;
  };
  // "9600, 7,E,1" too: a pseudo-terminal may keep 8 bits, but stays raw at 9600.
  const Row rows[] = {{8, {19200, 8, 'N', 1}},  {11, {115200, 8, 'N', 1}}, {1, {600, 8, 'N', 1}},
                      {0, {9600, 8, 'N', 1}},   {7, {9600, 7, 'E', 1}}};
  MakeSlaveCooked();
  // SelectPortFromList returns the COM number it opened, so a failure to open shows here as a
  // mismatch.
  ASSERT_EQ(service_.SelectPortFromList(kLoggerSlot, kCom), kCom);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.listIndex);
    MakeSlaveCooked();  // whatever another program left, the reopen makes it raw
    // Changing the setting of an open slot must leave it open, and the slave's line is read back
    // after each change.
    service_.SelectSettingFromList(kLoggerSlot, r.listIndex);
    ASSERT_TRUE(service_.IsPortSlotOpen(kLoggerSlot));
    termios wanted{};
    ASSERT_TRUE(BuildTermios(r.line, wanted));
    termios t = SlaveLine();
    // LineUsable tolerates only data bits and parity differing, which covers a pseudo-terminal
    // that keeps 8 bits for the 7E1 row.
    EXPECT_TRUE(LineUsable(wanted, t));
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP | IUCLC), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
  }
  // No row may raise an error box.
  EXPECT_TRUE(prompter_.boxes.empty());
}

TEST_F(PosixSerialTest, BytesFlowBothWaysUnchangedAndAreNotEchoed) {
  MakeSlaveCooked();
  service_.SelectPortFromList(kLoggerSlot, kCom);
  // Bytes a cooked line would alter: CR, LF, XON/XOFF, DEL, 0xFF.
  const std::vector<std::uint8_t> frame = {0x02, 0x02, 0xA1, 0xA1, 0x0D, 0x0A,
                                           0x11, 0x13, 0x7F, 0xFF, 0x00, 0x03};
  service_.WritePortSlot(kLoggerSlot, frame.data(), static_cast<int>(frame.size()));
  EXPECT_EQ(ReadMaster(frame.size()), frame);

  // Sent from the device side, the same frame must reach the logger unaltered through
  // ReadPortSlot.
  ASSERT_EQ(write(master_, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
  EXPECT_EQ(ReadSlot(frame.size()), frame);
  // Nothing echoed back to the logger: the next byte it hears is the host's own.
  const std::uint8_t marker = 0xA5;
  // Had the slave echoed the frame it received, those bytes would reach the master before this
  // marker, and ReadMaster(1) would return 0x02 instead.
  service_.WritePortSlot(kLoggerSlot, &marker, 1);
  EXPECT_EQ(ReadMaster(1), std::vector<std::uint8_t>{marker});
}

TEST_F(PosixSerialTest, InputWaitingBeforeTheLineWasSetIsDiscardedAtOpen) {
  const std::vector<std::uint8_t> stale = {0x03, 0x03, 'o', 'l', 'd'};
  termios raw = SlaveLine();
  // Raw mode makes the stale bytes count as waiting input at once, without waiting for a line end.
  cfmakeraw(&raw);
  ASSERT_EQ(tcsetattr(slave_, TCSANOW, &raw), 0);
  ASSERT_EQ(write(master_, stale.data(), stale.size()), static_cast<ssize_t>(stale.size()));
  // Only once the bytes wait in the device does the host open it.
  for (int i = 0; i < 100; ++i) {
    int waiting = 0;
    ASSERT_EQ(ioctl(slave_, FIONREAD, &waiting), 0);
    if (waiting == static_cast<int>(stale.size())) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  service_.SelectPortFromList(kLoggerSlot, kCom);
  const std::vector<std::uint8_t> fresh = {'n', 'e', 'w'};
  ASSERT_EQ(write(master_, fresh.data(), fresh.size()), static_cast<ssize_t>(fresh.size()));
  // Had the stale bytes survived the open, ReadSlot(3) would return 0x03, 0x03, 'o' instead of
  // "new".
  EXPECT_EQ(ReadSlot(fresh.size()), fresh);
}

TEST_F(PosixSerialTest, ReadWithNothingWaitingReturnsNoBytesAtOnce) {
  service_.SelectPortFromList(kLoggerSlot, kCom);
  std::uint8_t buf[32];
  int count = sizeof buf;
  // With nothing waiting the read returns at once with count set to 0 rather than blocking.
  service_.ReadPortSlot(kLoggerSlot, buf, count);
  EXPECT_EQ(count, 0);
}

TEST_F(PosixSerialTest, WriteLargerThanTheTerminalBufferIsCompleted) {
  // Index 11 is 115200 baud; the setting is chosen before the port, so the open uses it directly.
  service_.SelectSettingFromList(kLoggerSlot, 11);
  service_.SelectPortFromList(kLoggerSlot, kCom);
  // 64 KiB is more than the terminal buffers, so the write can only finish while the reader thread
  // drains the master at the same time.
  std::vector<std::uint8_t> big(64 * 1024);
  // i * 7 truncated to a byte gives a changing pattern, so a lost or reordered chunk shows in the
  // comparison.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
  std::vector<std::uint8_t> got;
  std::thread reader([&] {
    auto until = std::chrono::steady_clock::now() + kPatience;
    while (got.size() < big.size() && std::chrono::steady_clock::now() < until) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      std::uint8_t buf[4096];
      ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) got.insert(got.end(), buf, buf + n);
    }
  });
  service_.WritePortSlot(kLoggerSlot, big.data(), static_cast<int>(big.size()));
  reader.join();
  EXPECT_EQ(got, big);
}

TEST_F(PosixSerialTest, DeviceGoneReadsAsNothingAndDoesNotHang) {
  service_.SelectPortFromList(kLoggerSlot, kCom);
  const std::uint8_t pending[] = {1, 2, 3};
  ASSERT_EQ(write(master_, pending, sizeof pending), 3);
  // The pending bytes are read first, so after the master closes only the hang-up is left to see.
  ASSERT_EQ(ReadSlot(3).size(), 3u);
  close(master_);
  master_ = -1;
  // Three rounds show repeated reads and writes on the dead device keep returning no bytes, never
  // block and raise no box.
  for (int i = 0; i < 3; ++i) {
    std::uint8_t buf[16];
    int count = sizeof buf;
    service_.ReadPortSlot(kLoggerSlot, buf, count);
    EXPECT_EQ(count, 0);
    service_.WritePortSlot(kLoggerSlot, pending, sizeof pending);
  }
  EXPECT_TRUE(prompter_.boxes.empty());
}

// The backend itself tells a dead device from silence.
TEST_F(PosixSerialTest, BackendReportsHangUpAsAnError) {
  SerialBackend::Handle h = backend_.Open(kCom, LineSetting{});
  ASSERT_NE(h, SerialBackend::kInvalidHandle);
  std::uint8_t buf[8];
  // slave_ was opened by the test, not by the backend, so it is not one of the backend's handles.
  EXPECT_EQ(backend_.Read(slave_, buf, sizeof buf), -1);  // not one of its handles
  // Zero means silence; after the master closes, -1 means the device is gone.
  EXPECT_EQ(backend_.Read(h, buf, sizeof buf), 0);
  close(master_);
  master_ = -1;
  EXPECT_EQ(backend_.Read(h, buf, sizeof buf), -1);
  EXPECT_EQ(backend_.Write(h, buf, sizeof buf), -1);
  // The first Close releases the handle; the second finds nothing to close.
  EXPECT_TRUE(backend_.Close(h));
  EXPECT_FALSE(backend_.Close(h));
}

TEST_F(PosixSerialTest, OpenIsExclusiveUntilClosed) {
  service_.OpenPortSlot(kLoggerSlot, kCom);
  ASSERT_TRUE(service_.IsPortSlotOpen(kLoggerSlot));

  // Another program (here a second backend) is kept out, even as root, and
  // its tries leave the holder's exclusive mode alone.
  PosixSerialBackend other(ComPortTable{});
  other.Table().Set(kCom, backend_.DeviceName(kCom));
  EXPECT_EQ(other.Open(kCom, LineSetting{}), SerialBackend::kInvalidHandle);
  EXPECT_EQ(other.Open(kCom, LineSetting{}), SerialBackend::kInvalidHandle);
  int exclusive = 0;
  // TIOCGEXCL reads the exclusive flag through the test's descriptor; it must still be set after
  // the two refused opens.
  ASSERT_EQ(ioctl(slave_, TIOCGEXCL, &exclusive), 0);
  EXPECT_NE(exclusive, 0);

  // A second slot on the same device is told and waits for it.
  service_.OpenPortSlot(2, kCom);
  EXPECT_TRUE(service_.IsDeviceAway(2));
  ASSERT_NE(prompter_.Last(), nullptr);
  EXPECT_EQ(prompter_.Last()->caption, "Comm Error");
  EXPECT_EQ(prompter_.Last()->text, "Could Not Open COM1");
  // The slot stays waiting while slot 1 holds COM1; once slot 1 closes, the reopen succeeds and
  // slot 2 becomes the new holder, still keeping the other backend out.
  EXPECT_FALSE(service_.ReopenLostSlot(2));

  service_.ClosePortSlot(kLoggerSlot);
  EXPECT_TRUE(service_.ReopenLostSlot(2));
  EXPECT_EQ(other.Open(kCom, LineSetting{}), SerialBackend::kInvalidHandle);
  service_.ClosePortSlot(2);
  SerialBackend::Handle h = other.Open(kCom, LineSetting{});
  EXPECT_NE(h, SerialBackend::kInvalidHandle);
  other.Close(h);
}

TEST_F(PosixSerialTest, ComWithoutADeviceFailsToOpen) {
  // None of these COM numbers has a device name in the table.
  for (int com : {2, 12, 0, 13}) {
    SCOPED_TRACE(com);
    EXPECT_EQ(backend_.Open(com, LineSetting{}), SerialBackend::kInvalidHandle);
  }
  backend_.Table().Set(2, "/nonexistent/tty");
  EXPECT_EQ(backend_.Open(2, LineSetting{}), SerialBackend::kInvalidHandle);
  // mkstemp creates an ordinary file under a unique name: a path that exists but is not a
  // terminal.
  char notATerminal[] = "/tmp/qv-not-a-tty-XXXXXX";
  int fd = mkstemp(notATerminal);
  ASSERT_GE(fd, 0);
  close(fd);
  backend_.Table().Set(3, notATerminal);
  EXPECT_EQ(backend_.Open(3, LineSetting{}), SerialBackend::kInvalidHandle);
  unlink(notATerminal);
}

TEST(BuildTermios, SetsSizeParityAndStopBits) {
  struct Row {
    LineSetting line;
    tcflag_t size;
    bool parity, odd, twoStops;
    speed_t speed;
  };
  const Row rows[] = {
      {{9600, 7, 'E', 1}, CS7, true, false, false, B9600},
      {{4800, 7, 'E', 1}, CS7, true, false, false, B4800},
      {{9600, 8, 'N', 1}, CS8, false, false, false, B9600},
      {{115200, 8, 'N', 1}, CS8, false, false, false, B115200},
      {{1200, 8, 'O', 2}, CS8, true, true, true, B1200},
  };
  for (const Row& r : rows) {
    // Folds the row into one number for the trace, for example 9600 baud, 7 data bits, 1 stop bit
    // gives 960000 + 70 + 1 = 960071.
    SCOPED_TRACE(r.line.baud * 100 + r.line.dataBits * 10 + r.line.stopBits);
    termios t{};
    // Flags a previous program could leave set; BuildTermios must clear them, keep CLOCAL and
    // CREAD on and set the same input and output speed.
    t.c_cflag = CS8 | PARENB | PARODD | CSTOPB | CRTSCTS;  // a line left by another program
    t.c_iflag = IXON | IXOFF | ICRNL;
    t.c_lflag = ICANON | ECHO;
    ASSERT_TRUE(BuildTermios(r.line, t));
    EXPECT_EQ(t.c_cflag & CSIZE, r.size);
    EXPECT_EQ((t.c_cflag & PARENB) != 0, r.parity);
    EXPECT_EQ((t.c_cflag & PARODD) != 0, r.odd);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, r.twoStops);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), CLOCAL | CREAD);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(cfgetospeed(&t), r.speed);
    EXPECT_EQ(cfgetispeed(&t), r.speed);
  }
}

TEST(LineUsable, OnlyDataBitsAndParityMayDifferFromTheRawLineAsBuilt) {
  termios wanted{};
  ASSERT_TRUE(BuildTermios({9600, 7, 'E', 1}, wanted));
  struct Row {
    const char* what;
    void (*change)(termios&);
    bool usable;
  };
  // Each row changes one part of the line as built; only going to 8 bits with no parity is
  // accepted, and any other change, such as VMIN = 1 making reads wait, is refused.
  const Row rows[] = {
      {"as built", [](termios&) {}, true},
      {"8 bits, no parity", [](termios& t) { t.c_cflag = (t.c_cflag & ~(CSIZE | PARENB)) | CS8; }, true},
      {"echo", [](termios& t) { t.c_lflag |= ECHO; }, false},
      {"line editing", [](termios& t) { t.c_lflag |= ICANON; }, false},
      {"signals", [](termios& t) { t.c_lflag |= ISIG; }, false},
      {"CR to LF in", [](termios& t) { t.c_iflag |= ICRNL; }, false},
      {"LF to CR in", [](termios& t) { t.c_iflag |= INLCR; }, false},
      {"CR dropped in", [](termios& t) { t.c_iflag |= IGNCR; }, false},
      {"8th bit stripped", [](termios& t) { t.c_iflag |= ISTRIP; }, false},
      {"upper case to lower in", [](termios& t) { t.c_iflag |= IUCLC; }, false},
      {"XON/XOFF", [](termios& t) { t.c_iflag |= IXON; }, false},
      {"output processing", [](termios& t) { t.c_oflag |= OPOST | ONLCR; }, false},
      {"hardware flow control", [](termios& t) { t.c_cflag |= CRTSCTS; }, false},
      {"receiver off", [](termios& t) { t.c_cflag &= ~static_cast<tcflag_t>(CREAD); }, false},
      {"reads that wait", [](termios& t) { t.c_cc[VMIN] = 1; }, false},
      {"another baud", [](termios& t) { cfsetspeed(&t, B4800); }, false},
      {"two stop bits", [](termios& t) { t.c_cflag |= CSTOPB; }, false},
  };
  for (const Row& r : rows) {
    termios applied = wanted;
    r.change(applied);
    EXPECT_EQ(LineUsable(wanted, applied), r.usable) << r.what;
  }
}

TEST(BuildTermios, RefusesLinesTheTerminalCannotTakeAndLeavesThemAlone) {
  // Each entry differs from a plain 9600 8N1 line in one field: the baud, data bits, parity letter
  // or stop bits.
  const LineSetting bad[] = {
      {300, 8, 'N', 1}, {14400, 8, 'N', 1}, {9600, 9, 'N', 1}, {9600, 8, 'M', 1}, {9600, 8, 'N', 3},
  };
  for (const LineSetting& line : bad) {
    termios t{};
    t.c_cflag = CS6 | PARENB;
    EXPECT_FALSE(BuildTermios(line, t));
    // A refused line leaves the termios unchanged: the starting CS6 | PARENB is still there.
    EXPECT_EQ(t.c_cflag, CS6 | PARENB);
  }
}

}  // namespace
}  // namespace qv
