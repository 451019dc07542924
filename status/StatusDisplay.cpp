/*
 * Turns each status record into the Logger Status group and the Data Status tab, and copies the
 * model, state, ID and short name into the shared LoggerState. ShowStatus is the entry point for a
 * record and calls the private parts in a fixed order; PcSecondPassed runs once a PC second
 * between records and greys the values once they grow old. The applied* fields hold what was last
 * drawn, so the port layout and the switch caption are redone only on change, and the firmware
 * warning shows at most once per object.
 */
#include "status/StatusDisplay.h"

#include <cstdlib>

#include "common/Format.h"
#include "common/LoggerTime.h"
#include "link/CommandLink.h"
#include "link/SerialPortService.h"
#include "protocol/Commands.h"
#include "protocol/LoggerModel.h"
#include "setup/SetupForms.h"
#include "upload/UploadForms.h"

namespace qv {

using forms::Colour;

namespace {

// 12345 mV shows as "12.3 V".
std::string Volts(int millivolts) { return Format("%4.1f V", millivolts * 0.001); }

}  // namespace

StatusDisplay::StatusDisplay(CommandLink& commands, LoggerState& state, Wiring wiring)
    : group(wiring.group),
      dataStatus(wiring.dataStatus),
      commands_(commands),
      state_(state),
      w_(std::move(wiring)) {
  warning.Button1.OnClick = [this](forms::Control&) { warning.window.Hide(); };
}

void StatusDisplay::ShowStatus(const StatusRecord& r) {
  w_.noStatusLabel.SetVisible(false);
  w_.statusGroup.SetVisible(true);
  group.LBDandT.SetVisible(true);
  // With statusAge at 2 the clock keeps its colour through two PC seconds and turns yellow at the
  // third with no new status; the stale count restarts from 0.
  state_.statusAge = 2;
  state_.secondsSinceStatus = 0;
  ShowStale(false);

  ShowPortLayout(r.loggerModel, r.serialMask, r.analogMask, r.pumpMask, r.powerFlags);

  state_.loggerId = r.loggerId;
  w_.currentMuxId.SetCaption(Format("Current Logger ID:  %3d", r.loggerId));
  // An ID outside 1 to 254 opens the logger-ID dialog at each such status.
  if (r.loggerId < 1 || r.loggerId > 254) w_.muxIdDialog.Show();

  ShowRunStopSwitch(r.runStopSwitch);

  // A negative run number leaves the caption bare; 7 shows "Run Number:  007".
  group.LBRunNumber.SetCaption(r.runNumber < 0 ? std::string("Run Number:")
                                                : Format("Run Number:  %03d", r.runNumber));
  // Summed wide so that no field values can overflow.
  long long runBytes = static_cast<long long>(r.analogFileSize) + r.otherFileSize;
  // Ports 1 to 8 add to the analog and other file sizes; the total shows in whole K.
  for (int n = 1; n <= 8; ++n) runBytes += r.portFileSizes[n];
  group.LBRunSize.SetCaption(Format("Run File Size:  %lld K", runBytes / 1024));

  std::string power = "Power: ";
  for (int bit = 0; bit < 8; ++bit) {
    // Bit 0 is written first, with a space after bit 3: flags 0x05 read "Power: 1010 0000".
    power += (r.powerFlags >> bit) & 1 ? '1' : '0';
    if (bit == 3) power += ' ';
  }
  group.LBPower.SetCaption(power);

  state_.model = r.loggerModel;
  state_.operationState = r.operationState;
  ShowFirmware(r.firmwareStamp);
  ShowModel(r.loggerModel);
  ShowTime(r.loggerTime);

  group.LBOperation.SetColour(Colour::ButtonFace);
  const char* op = OperationStateText(r.operationState);
  // An unknown state shows its value in hex through 16 bits: 0x1f gives "Invalid Status 1f".
  group.LBOperation.SetCaption(op ? std::string(op)
                                  : Format("Invalid Status %02x", static_cast<unsigned>(
                                                                      static_cast<std::uint16_t>(
                                                                          r.operationState))));

  // Hours appear only when there is at least one: 3725 s shows " 1:02:05", 125 s shows " 2:05".
  long h = static_cast<long>(r.timeLeft / 3600);
  long m = static_cast<long>((r.timeLeft % 3600) / 60);
  long s = static_cast<long>(r.timeLeft % 60);
  group.LBTimeLeft.SetCaption(h > 0 ? Format("%2ld:%02ld:%02ld", h, m, s)
                                    : Format("%2ld:%02ld", m, s));

  group.LBCurrentV.SetCaption(Volts(r.currentVoltage));
  group.LBStartV.SetCaption(Volts(r.startVoltage));
  group.LBEndV.SetCaption(Volts(r.endVoltage));
  group.LBFreeDisk.SetCaption(Format("%ld K", static_cast<long>(r.freeDisk / 1024)));
  group.LBTotalDisk.SetCaption(Format("%ld K", static_cast<long>(r.totalDisk / 1024)));

  ShowPorts(r);
}

void StatusDisplay::ShowPorts(const StatusRecord& r) {
  for (int n = 1; n <= 7; ++n)
    dataStatus.Analog[n].SetCaption(Format("%5.3f", r.analogVoltages[n] * 0.001));
  // The analog size switches to K above 1023 and a port size at 1024 or more, so both show 1024
  // bytes as 1 K.
  long analogSize = r.analogFileSize;
  dataStatus.AnalogFileSizeLabel.SetCaption(analogSize > 1023 ? Format("%ld k", analogSize / 1024)
                                                              : Format("%ld", analogSize));
  for (int n = 1; n <= 8; ++n) {
    int rate = r.portDataRates[n];
    // A negative rate is a per-record count: -48 shows 48 under "Bytes/Record:".
    if (rate < 0) {
      rate = -rate;
      dataStatus.MBPSLabel[n].SetCaption("Bytes/Record:");
    } else {
      dataStatus.MBPSLabel[n].SetCaption("Bytes/Second:");
    }
    dataStatus.MStatusLabel[n].SetCaption(Format("%d", rate));
    int size = r.portFileSizes[n];
    dataStatus.MFileSizeLabel[n].SetCaption(size >= 1024 ? Format("%d K", size / 1024)
                                                         : Format("%d", size));
  }
}

void StatusDisplay::ShowFirmware(std::uint32_t stamp) {
  // The major version is the top 4 bits and the minor the next 8: major 6, minor 4 gives 604,
  // below 605, and the warning reads 6.04.
  int major = static_cast<int>(stamp >> 28);
  int minor = static_cast<int>((stamp >> 20) & 0xFF);
  // Compared in hundredths so that 6.05 itself is not taken as older.
  if (major * 100 + minor >= 605 || firmwareWarned_) return;
  // Set before showing, so later status records never show the warning again.
  firmwareWarned_ = true;
  warning.Label1.SetCaption(Format("This Host Program is incompatible with Firmware Version %4.2f",
                                   major + minor / 100.0));
  warning.window.Show();
}

void StatusDisplay::ShowModel(int model) {
  const char* name = ModelShortName(model);
  // An unknown model keeps the previous short name and captions.
  if (!name) return;
  state_.shortName = name;
  w_.loggerControl.BTClearMemory.SetCaption(Format("Clear %s Memory", name));
  w_.upload.BTGetDirectory.SetCaption(Format("Get %s Directory", name));
}

void StatusDisplay::ShowTime(std::int32_t loggerTime) {
  ClockReading now = w_.updatePcClock();
  std::int64_t t = CalendarFromLoggerTime(loggerTime, now.local);
  // The logger clock is set when the operator asked, or, with automatic sync on, when it is more
  // than 5 seconds off the PC.
  bool driftedTooFar = t < now.calendar - 5 || t > now.calendar + 5;
  if (w_.updateTimeNow.Checked() || (w_.autoTimeUpdate.Checked() && driftedTooFar)) {
    // The one-shot request is cleared before sending so it is acted on once.
    w_.updateTimeNow.SetChecked(false);
    commands_.SendCommandWithValues(kLoggerSlot, CmdSetTime, 0, LoggerTimeOf(now));
  }
  group.LBDandT.SetColour(Colour::ButtonFace);
  group.LBDandT.SetCaption(FormatLocal("%H:%M:%S  %m/%d/%y", t));
  w_.sleepTime.SetCaption(FormatLocal("%H:%M:%S", t));
  w_.sleepDate.SetCaption(FormatLocal("%m/%d/%y", t));

  // Drift under 5 seconds is hidden; 3725 seconds ahead reads "Drift:  01:02:05 Fast".
  long long d = std::llabs(now.calendar - t);
  if (d < 5) {
    group.LBDrift.SetVisible(false);
    return;
  }
  group.LBDrift.SetVisible(true);
  group.LBDrift.SetCaption(Format(t > now.calendar ? "Drift:  %02lld:%02lld:%02lld Fast "
                                                   : "Drift:  %02lld:%02lld:%02lld Slow ",
                                  d / 3600, (d % 3600) / 60, d % 60));
}

void StatusDisplay::PcSecondPassed() {
  if (state_.statusAge > 0)
    --state_.statusAge;
  else
    group.LBDandT.SetColour(Colour::Yellow);
  // Before the first status there is nothing to call old.
  if (!w_.statusGroup.Visible()) return;
  const int age = ++state_.secondsSinceStatus;
  // Past kStaleAfterSeconds the group greys and shows its age: at 3661 it reads "Last Status:
  // 1:01:01 Ago".
  if (age <= kStaleAfterSeconds) return;
  ShowStale(true);
  group.LBStatusAge.SetCaption(
      Format("Last Status:  %d:%02d:%02d Ago", age / 3600, (age / 60) % 60, age % 60));
}

// Stale values are greyed, so that an old state never reads as the present one.
void StatusDisplay::ShowStale(bool stale) {
  group.LBStatusAge.SetVisible(stale);
  for (forms::Label* value :
       {&group.LBDandT, &group.LBDrift, &group.LoggerMode, &group.LBOperation, &group.LBTimeLeft,
        &group.LBRunNumber, &group.LBRunSize, &group.LBCurrentV, &group.LBStartV, &group.LBEndV,
        &group.LBFreeDisk, &group.LBTotalDisk, &group.LBPower, &group.LBRunStop})
    value->SetEnabled(!stale);
}

void StatusDisplay::ShowRunStopSwitch(int value) {
  // The optional starts empty, so the first value is always applied; the same value again changes
  // nothing.
  if (value == appliedSwitch_) return;
  appliedSwitch_ = value;
  group.LBRunStop.SetVisible(value != 0);  // a negative value is an error too, and shown
  switch (value) {
    case 0: break;
    case 1: group.LBRunStop.SetCaption("Run/Stop Switch: STOP"); break;
    case 2: group.LBRunStop.SetCaption("Run/Stop Switch: RUN"); break;
    case 4: group.LBRunStop.SetCaption("Run/Stop Switch: Disabled"); break;
    default: group.LBRunStop.SetCaption("Run/Stop Switch:  Error"); break;
  }
}

void StatusDisplay::ShowRemoteHost(bool on) { group.RemoteHostPanel.SetVisible(on); }

void StatusDisplay::ShowPortLayout(int model, int serial, int analog, int pump, int power) {
  PortSetupTab& ps = w_.portSetup;
  // Captions are relabelled only when the model changes; a model other than 0 or 1 keeps the
  // captions there were, but is still recorded.
  if (model != appliedModel_) {
    if (model == 0) {
      for (int n = 1; n <= 8; ++n) {
        std::string text = n == 1 ? std::string("px5:") : Format("Port %d:", n - 1);
        ps.LBS[n].SetCaption(text);
        dataStatus.MLabel[n].SetCaption(text);
      }
    } else if (model == 1) {
      for (int n = 1; n <= 8; ++n) {
        ps.LBS[n].SetCaption(Format("Port %d:", n));
        dataStatus.MLabel[n].SetCaption(n == 1 ? std::string("Port 1") : Format("Port %d:", n));
      }
    }
    appliedModel_ = model;
  }
  // Bit 9 of the serial mask drives the remote host panel on every call, outside the change test
  // below.
  ShowRemoteHost((serial >> 9) & 1);
  // Nothing more is redrawn unless a mask differs from the last one applied; a change of power
  // alone also redraws.
  if (serial == appliedSerial_ && analog == appliedAnalog_ &&
      pump == appliedPump_ && power == appliedPower_)
    return;

  // Bit 8 picks the host line and bits 0 to 7 show serial ports 1 to 8: a mask of 0x0105 shows
  // ports 1 and 3 and an RS422 host.
  group.HostType.SetCaption((serial >> 8) & 1 ? "Host:  RS422" : "Host:  RS232");
  for (int n = 1; n <= 8; ++n) {
    bool on = serial & (1 << (n - 1));
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&dataStatus.MLabel[n], &dataStatus.MBPSLabel[n],
                                                &dataStatus.MFSLabel[n], &dataStatus.MTypeLabel[n],
                                                &dataStatus.MStatusLabel[n],
                                                &dataStatus.MFileSizeLabel[n], &ps.LBS[n],
                                                &ps.ComboMeter[n], &ps.CBPortSetup[n], &ps.SOPH[n]})
      c->SetVisible(on);
  }
  // Bits 0 to 6 show analog inputs 1 to 7, and the count of those on decides the analog file-size
  // fields.
  int analogInUse = 0;
  for (int n = 1; n <= 7; ++n) {
    bool on = analog & (1 << (n - 1));
    analogInUse += on;
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &dataStatus.LBA[n], &dataStatus.Analog[n], &ps.LBAnalog[n], &ps.CBAnalog[n],
             &ps.AOPH[n]})
      c->SetVisible(on);
  }
  // Bits 0 to 3 show pump ports 1 to 4.
  for (int n = 1; n <= 4; ++n) {
    bool on = pump & (1 << (n - 1));
    for (forms::Control* c : std::initializer_list<forms::Control*>{&ps.LBPumpPort[n],
                                                                     &ps.CBPump[n], &ps.POPH[n]})
      c->SetVisible(on);
  }
  dataStatus.AnalogFS.SetVisible(analogInUse > 0);
  dataStatus.AnalogFileSizeLabel.SetVisible(analogInUse > 0);
  dataStatus.LBSerial.SetVisible(serial != 0);
  ps.LBAnalogSetup.SetVisible(analog != 0);
  dataStatus.LBAnalog.SetVisible(analog != 0);
  ps.LBPump.SetVisible(pump != 0);

  // Stored last, so a later call with the same masks returns early.
  appliedSerial_ = serial;
  appliedAnalog_ = analog;
  appliedPump_ = pump;
  appliedPower_ = power;
}

}  // namespace qv
