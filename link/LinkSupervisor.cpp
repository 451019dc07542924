/*
 * Runs the logger link's supervision and its dialogs. The constructor binds the form events. The
 * fast and one-second ticks copy pump counters into the statistics window, and the five-second
 * RTTimeoutTimer asks the LinkWatch what is due. A due no-data notice or bad-data question parks
 * the watch while its box is up and reports back through Told or Answered. An accepted question
 * makes StepBaud walk the logger port's setting list while the watch is stepping. Pump counters
 * are copied into snapshot fields on each run, so each display and each check works on the
 * difference since its own last run.
 */
#include "link/LinkSupervisor.h"

#include "common/Format.h"
#include "link/CommandLink.h"
#include "protocol/Commands.h"
#include "link/ReceivePump.h"
#include "link/SerialPortService.h"

namespace qv {

using forms::Colour;


LinkSupervisor::LinkSupervisor(SerialPortService& ports, CommandLink& commands, ReceivePump& pump,
                               Prompter& prompter, Clock& clock, Wiring wiring)
    : ports_(ports),
      commands_(commands),
      pump_(pump),
      prompter_(prompter),
      clock_(clock),
      wiring_(std::move(wiring)) {
  hostPortForm.HostPortCB.OnChange = [this](forms::Control&) { HostPortCBChange(); };
  hostPortForm.HostSetupCB.OnChange = [this](forms::Control&) { HostSetupCBChange(); };
  rs422Form.RS232Button.OnClick = [this](forms::Control&) { RS232ButtonClick(); };
  rs422Form.RS422Button.OnClick = [this](forms::Control&) { RS422ButtonClick(); };
  rs422Form.RS422Cancel.OnClick = [this](forms::Control&) { RS422CancelClick(); };
  statsForm.window.OnClose = [this](forms::Control&) { StatsClose(); };
}

void LinkSupervisor::HostPortCBChange() {
  // The port service opens whatever the chosen item names for the logger slot.
  ports_.SelectPortFromList(kLoggerSlot, hostPortForm.HostPortCB.ItemIndex());
}

void LinkSupervisor::HostSetupCBChange() {
  auto& list = hostPortForm.HostSetupCB;
  // The list is set back to the index the service reports as taken, so the shown setting follows
  // the port rather than the click.
  list.SetItemIndex(ports_.SelectSettingFromList(kLoggerSlot, list.ItemIndex()));
}

void LinkSupervisor::ConfigureHostPortFromClick() {
  ShowPortDevices();
  hostPortForm.window.Show();
}

void LinkSupervisor::ChangeHostPortType1Click() { rs422Form.window.Show(); }

void LinkSupervisor::RS422ButtonClick() {
  rs422Form.window.Hide();
  commands_.SendCommand(kLoggerSlot, CmdSelectRs422);
}

void LinkSupervisor::RS232ButtonClick() {
  rs422Form.window.Hide();
  commands_.SendCommand(kLoggerSlot, CmdSelectRs232);
}

void LinkSupervisor::RS422CancelClick() { rs422Form.window.Hide(); }

void LinkSupervisor::HostPortStatsClick() {
  // Closing first hides every line an earlier window left visible, because StatsOpen only shows
  // lines and never hides them.
  StatsClose();
  StatsOpen(kLoggerSlot, 9, "Host Port Statistics");
}

void LinkSupervisor::AutoBaudRateDetectionClick() {
  wiring_.autoBaudItem.SetChecked(!wiring_.autoBaudItem.Checked());
}

void LinkSupervisor::StatsOpen(int port, int lineCount, const std::string& caption) {
  // A count outside 1..9 would index past the nine labels, so the window is closed instead.
  if (lineCount < 1 || lineCount > 9) {
    StatsClose();
    return;
  }
  displayedPort_ = port;
  for (int line = 1; line <= lineCount; ++line) statsForm.SFLB[line].SetVisible(true);
  statsForm.window.SetCaption(caption);
  statsForm.window.Show();
}

void LinkSupervisor::StatsClose() {
  displayedPort_ = -1;
  statsForm.window.Hide();
  statsForm.window.SetCaption("Closed");
  for (int line = 1; line <= 9; ++line) statsForm.SFLB[line].SetVisible(false);
}

void LinkSupervisor::StatsLine(int port, int line, const std::string& text) {
  // Lines for any port other than the one shown are dropped. While the window is closed
  // displayedPort_ is -1, so every line is dropped.
  if (port != displayedPort_ || line < 1 || line > 9) return;
  statsForm.SFLB[line].SetCaption(text);
}

void LinkSupervisor::StatsLineColour(int port, int line, forms::Colour colour) {
  if (port != displayedPort_ || line < 1 || line > 9) return;
  statsForm.SFLB[line].SetColour(colour);
}

void LinkSupervisor::StepBaud() {
  auto& list = hostPortForm.HostSetupCB;
  // Steps down the list one item at a time and wraps from item 1 or 0 to item 11: at 6 the next
  // setting is 5, and at 1 it is 11.
  int index = list.ItemIndex() >= 2 ? list.ItemIndex() - 1 : 11;
  list.SetItemIndex(index);
  // The list is set again to what the port service actually selected, so it never shows a setting
  // the port did not take.
  list.SetItemIndex(ports_.SelectSettingFromList(kLoggerSlot, index));
  // Bytes gathered at the old setting cannot form packets at the new one.
  pump_.ResetReceiveBuffer();
  watch_.Stepped(NowMs());
}

// Nothing heard for the no-data period. The check stays off while the notice
// is up (or waits to be shown), and the fast tick goes on meanwhile.
void LinkSupervisor::NoDataExpired() {
  watch_.Tell(NowMs());
  // Outside moored mode the flag is cleared each time, so every expiry shows the notice. In moored
  // mode only the first expiry does, until ClearNoDataNoticeGiven.
  if (!wiring_.mooredMode || !wiring_.mooredMode()) noDataNoticeGiven_ = false;
  if (noDataNoticeGiven_) {
    // Told ends the telling state at once and reloads the deadlines as if a box had closed.
    watch_.Told(NowMs());
    return;
  }
  noDataNoticeGiven_ = true;
  // The supervision timer stays off while the notice is up, and the callback turns it back on, so
  // no check runs against the parked watch.
  wiring_.rtTimeout.SetEnabled(false);
  prompter_.ShowNotice("No Data Has Been Detected",
                       "Please Check Your COM Port Selection and Verify the Logger Has Power",
                       [this] {
                         wiring_.rtTimeout.SetEnabled(true);
                         watch_.Told(NowMs());
                       });
}

// Bytes but no valid packet for the bad-data period: asked whether or not the
// link worked before, unless the operator has turned the question off.
void LinkSupervisor::BadDataExpired(bool onlyBadBytesSinceLastCheck) {
  // Only the bad-data period restarts when a valid packet came, when no bytes came since the last
  // check, or when the question is turned off.
  if (!onlyBadBytesSinceLastCheck || !wiring_.autoBaudItem.Checked()) {
    watch_.Reload(NowMs());
    return;
  }
  watch_.Ask(NowMs());
  wiring_.rtTimeout.SetEnabled(false);
  // The count is taken before the modal question, so a packet handled while it is open can be seen
  // afterwards.
  const std::uint64_t packetsBefore = pump_.Counters().packetCount;
  prompter_.Sound(Beep::Question);
  const Answer answer = prompter_.Ask("Invalid Data Received", "Enter Auto Baud Rate Detection?",
                                      Buttons::OkCancel, Icon::Question);
  wiring_.rtTimeout.SetEnabled(true);
  // Any answer but Ok turns the question off for later expiries.
  if (answer != Answer::Ok) wiring_.autoBaudItem.SetChecked(false);
  // A valid packet that came while the box was open wins: the line works
  // at its setting, and stepping would lose it.
  const bool step = answer == Answer::Ok && pump_.Counters().packetCount == packetsBefore;
  watch_.Answered(step, NowMs());
  if (!step) return;
  // Index 1 makes StepBaud wrap to item 11, so stepping always starts from the top of the list.
  hostPortForm.HostSetupCB.SetItemIndex(1);
  StepBaud();
}

void LinkSupervisor::RTTimeoutTimer() {
  const PumpCounters& counters = pump_.Counters();
  // These are differences since the previous check. The snapshots are updated before acting, so
  // the next check starts from here whatever is due now.
  const bool bytesCame = counters.totalInputBytes != bytesAtLastCheck_;
  const bool packetCame = counters.packetCount != packetsAtLastCheck_;
  bytesAtLastCheck_ = counters.totalInputBytes;
  packetsAtLastCheck_ = counters.packetCount;

  switch (watch_.Check(NowMs())) {
    case LinkWatch::Due::NoDataNotice: NoDataExpired(); break;
    case LinkWatch::Due::BadData: BadDataExpired(bytesCame && !packetCame); break;
    case LinkWatch::Due::Step: StepBaud(); break;
    case LinkWatch::Due::Nothing: break;
  }
}

void LinkSupervisor::ShowTickLines() {
  const std::uint64_t packets = pump_.Counters().packetCount;
  // packetCountShown_ starts at the all-ones value, so the first tick always writes the line.
  // After that the line is rewritten only when the count moves, and the count is shown cut to 32
  // bits.
  if (packets != packetCountShown_) {
    packetCountShown_ = packets;
    StatsLine(kLoggerSlot, 5,
              Format("Packet Count: %lu", static_cast<unsigned long>(static_cast<std::uint32_t>(packets))));
  }
  StatsLine(kLoggerSlot, 8, Format("No Data Timer: %03ld", watch_.NoDataTimer()));
  StatsLine(kLoggerSlot, 9, Format("Bad Data Timer: %03ld", watch_.BadDataTimer()));
}

void LinkSupervisor::PumpCycleDone(PumpResult pumpResult) { watch_.Heard(pumpResult, NowMs()); }

std::int64_t LinkSupervisor::NowMs() { return clock_.SteadyMs(); }

void LinkSupervisor::ReopenLostPorts() {
  // Each slot from the logger's to the last PC Logger's keeps its own retry time. Only a reopened
  // logger slot clears the receive buffer.
  for (int slot = kLoggerSlot; slot <= kLastPcLoggerSlot; ++slot)
    if (ReopenLostSlot(slot, nextReopenMs_[static_cast<std::size_t>(slot)]) && slot == kLoggerSlot)
      pump_.ResetReceiveBuffer();
}

bool LinkSupervisor::ReopenLostSlot(int slot, std::optional<std::int64_t>& nextTry) {
  // A device that is present clears the retry time, so the next loss starts over with a first-seen
  // wait.
  if (!ports_.IsDeviceAway(slot)) {
    nextTry.reset();
    return false;
  }
  const std::int64_t now = NowMs();
  // A clock set back by more than the interval must not hold the retries off.
  if (nextTry && now < *nextTry && now > *nextTry - 2 * kReopenEveryMs) return false;
  const bool firstSeen = !nextTry;
  nextTry = now + kReopenEveryMs;
  if (firstSeen) return false;  // just gone: the device node needs a moment to come back
  // A failed reopen keeps the new retry time, so the next try comes one interval later.
  if (!ports_.ReopenLostSlot(slot)) return false;
  nextTry.reset();
  return true;
}

void LinkSupervisor::ShowSecondLines() {
  const PumpCounters& counters = pump_.Counters();
  timing_.packetsPerSecond = static_cast<std::uint32_t>(counters.packetCount - packetsAtLastSecond_);
  packetsAtLastSecond_ = counters.packetCount;
  const Colour packetColour = timing_.packetsPerSecond == 0 ? Colour::Red : Colour::Window;
  hostPortForm.HostSetupCB.SetColour(packetColour);
  StatsLineColour(kLoggerSlot, 3, packetColour);
  StatsLine(kLoggerSlot, 3,
            Format("Packets/Sec:  %lu", static_cast<unsigned long>(timing_.packetsPerSecond)));

  timing_.bytesPerSecond = static_cast<std::uint32_t>(counters.totalInputBytes - bytesAtLastSecond_);
  bytesAtLastSecond_ = counters.totalInputBytes;
  StatsLineColour(kLoggerSlot, 1, timing_.bytesPerSecond == 0 ? Colour::Yellow : Colour::ButtonFace);
  StatsLine(kLoggerSlot, 1,
            Format("Bytes/Sec:  %lu", static_cast<unsigned long>(timing_.bytesPerSecond)));
  StatsLine(kLoggerSlot, 2,
            Format("Total Input: %lu", static_cast<unsigned long>(
                                           static_cast<std::uint32_t>(counters.totalInputBytes))));

  // The payload line shows this second's largest payload beside the largest ever seen.
  const int largest = pump_.TakeLargestPayload();
  if (largest > timing_.largestPayloadEver) timing_.largestPayloadEver = largest;
  StatsLine(kLoggerSlot, 4, Format("Max Bytes/Packet: %d   %d", largest, timing_.largestPayloadEver));
}

void LinkSupervisor::ShowModErrors(std::uint32_t total) {
  StatsLine(kLoggerSlot, 6, Format("Mod Errors:  %1lu", static_cast<unsigned long>(total)));
}

void LinkSupervisor::ShowLoops(int ticks, int skipped) {
  StatsLine(kLoggerSlot, 7, Format("Loops: %d Skip: %d", ticks, skipped));
}

void LinkSupervisor::StartUp() {
  // The watch starts with its longer first no-data and bad-data periods here.
  watch_.Start(NowMs());
  hostPortForm.HostPortCB.SetItemIndex(0);
  hostPortForm.HostSetupCB.SetItemIndex(6);
  ShowPortDevices();
}

void LinkSupervisor::ShowPortDevices() {
  // The empty first hint stands for item 0, so hint i lines up with COM i.
  std::vector<std::string> hints{""};
  for (int com = 1; com <= kMaxComNumber; ++com) hints.push_back(ports_.DeviceName(com));
  hostPortForm.HostPortCB.SetItemHints(std::move(hints));
}

}  // namespace qv
