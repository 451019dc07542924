/*
 * Carries out the operator's commands to the logger. Each handler either sends one command through
 * CommandLink to kLoggerSlot at once, or first asks through Prompter and sends only on the
 * expected answer. The sleep dialog's texts go through ReadThree to ParseSleepTime and
 * ParseSleepDate. The constructor binds the sleep and logger-ID dialog buttons to their handlers.
 */
#include "status/LoggerOperations.h"

#include <cctype>
#include <cstdint>
#include <limits>

#include "common/Format.h"
#include "common/LoggerTime.h"
#include "factory/FactoryForms.h"
#include "factory/FactoryPassword.h"
#include "link/CommandLink.h"
#include "link/SerialPortService.h"
#include "protocol/Commands.h"
#include "setup/SetupForms.h"
#include "upload/UploadForms.h"

namespace qv {

namespace {

// Reads up to three integers separated by `sep` the way scanf("%d%c%d%c%d")
// would, but without overflow: a number of more than nine digits ends the scan.
int ReadThree(const std::string& text, char sep, long out[3]) {
  // Scans left to right: before each later number the separator must come at once, then leading
  // spaces and one sign are allowed; it stops at the first missing number. E.g. "12:5:07" gives 3,
  // "12:5" gives 2, "12 :5" gives 1.
  size_t i = 0;
  int count = 0;
  while (count < 3) {
    if (count > 0) {
      if (i >= text.size() || text[i] != sep) break;
      ++i;
    }
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    size_t digits = 0;
    long value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      // A tenth digit returns the count so far, so "1234567890" gives 0 and its value is never
      // stored.
      if (++digits > 9) return count;
      value = value * 10 + (text[i++] - '0');
    }
    if (digits == 0) break;
    out[count++] = negative ? -value : value;
  }
  return count;
}

}  // namespace

std::optional<SleepTimeOfDay> ParseSleepTime(const std::string& text) {
  long v[3];
  // All three fields are needed and each must be in range; "24:00:00" or an untouched "HH:MM:SS"
  // is refused.
  if (ReadThree(text, ':', v) != 3) return std::nullopt;
  if (v[0] < 0 || v[0] > 23 || v[1] < 0 || v[1] > 59 || v[2] < 0 || v[2] > 59) return std::nullopt;
  return SleepTimeOfDay{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2])};
}

std::optional<SleepDateInput> ParseSleepDate(const std::string& text) {
  long v[3];
  if (ReadThree(text, '/', v) != 3) return std::nullopt;
  long month = v[0], day = v[1], year = v[2];
  if (day < 1 || day > 31 || month < 1 || month > 12) return std::nullopt;
  // Years 0 to 37 read as 2000 to 2037, years 38 to 2000 and any negative year are refused, and a
  // year above 2000 is taken whole: "01/15/24" and "01/15/2024" both give 2024.
  if (year >= 0 && year <= 37)
    year += 2000;
  else if (year <= 2000)
    return std::nullopt;
  return SleepDateInput{static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

LoggerOperations::LoggerOperations(CommandLink& commands, Prompter& prompter, Wiring wiring)
    : commands_(commands), prompter_(prompter), w_(wiring) {
  sleep.SleepButton.OnClick = [this](forms::Control&) { SleepButtonClick(); };
  sleep.CancelButton.OnClick = [this](forms::Control&) { CancelButtonClick(); };
  muxId.UDMuxID.OnClick = [this](forms::Control&) { UDMuxIDClick(); };
  muxId.BTSendMuxID.OnClick = [this](forms::Control&) { BTSendMuxIDClick(); };
}

void LoggerOperations::BTGetSetup1Click(forms::Control& sender) {
  // One handler serves several buttons, told apart by the sender's address; a sender not listed
  // here does nothing.
  if (&sender == &w_.analog.BTGetAnalog) {
    commands_.SendCommand(kLoggerSlot, CmdGetAnalogCalibration);
  } else if (&sender == &w_.hardware.BTGetHardware) {
    commands_.SendCommand(kLoggerSlot, CmdGetHardwareConfiguration);
  } else if (&sender == &w_.portSetup.BTGetSetup1 || &sender == &w_.loggerControl.BTGetSetup2) {
    commands_.SendCommand(kLoggerSlot, CmdGetSetup);
  } else if (&sender == &w_.loggerControl.BTBegin) {
    commands_.SendCommand(kLoggerSlot, CmdBeginSample);
  } else if (&sender == &w_.loggerControl.BTSleep) {
    sleep.window.Show();
  } else if (&sender == &w_.hardware.BTKR7Defaults) {
    // Without the factory password the click sends nothing and says nothing.
    if (w_.password.CheckFactoryPassword(w_.hardware.HWPassword.Text()))
      commands_.SendCommand(kLoggerSlot, CmdLoadFactoryDefaults);
  }
}

void LoggerOperations::BTStopClick() {
  commands_.SendStopSequence(kLoggerSlot, w_.portSetup.CBHostPortSetup.ItemIndex());
}

void LoggerOperations::BTClearMemoryClick() {
  // The caller's check runs before this dialog; either refusal ends the click with nothing sent.
  if (w_.confirmLosingRuns && !w_.confirmLosingRuns()) return;
  if (prompter_.Ask("Clear Memory", "Are you sure you want to clear the flash memory?",
                    Buttons::YesNo, Icon::Exclamation) != Answer::Yes)
    return;
  // The profile list is emptied before the command goes, since the runs it lists are about to be
  // erased.
  w_.upload.LBProfiles.Clear();
  commands_.SendCommandWithValues(kLoggerSlot, CmdClearMemory, 1, 0);
  prompter_.ShowNotice("**** WARNING ****",
                       "The status must return to Standby before removing power or any other "
                       "action is taken");
}

void LoggerOperations::ResetToMonitorClick() {
  prompter_.Sound(Beep::Warning);
  if (prompter_.Ask("Data Logger Monitor",
                    "Are you sure you want cease operation and exit to the Monitor Program?",
                    Buttons::OkCancel, Icon::Exclamation) == Answer::Ok)
    commands_.SendCommand(kLoggerSlot, CmdResetToMonitor);
}

void LoggerOperations::LoadDefaultLoggerSetupClick() {
  prompter_.Sound(Beep::Warning);
  if (prompter_.Ask("Reset the Data Logger to it's Default Settings",
                    "The current operation will be halted and the current settings will be "
                    "erased.\n\nAre you sure you want to Reset to the default settings?",
                    Buttons::OkCancel, Icon::Exclamation) == Answer::Ok)
    commands_.SendCommand(kLoggerSlot, CmdLoadDefaultSetup);
}

void LoggerOperations::SleepButtonClick() {
  auto time = ParseSleepTime(sleep.METime.Text());
  if (!time) {
    prompter_.ShowNotice("Time Format Error", "Time format is HH:MM:SS");
    return;
  }
  auto date = ParseSleepDate(sleep.MEDate.Text());
  ClockReading now = w_.clock.Now();
  std::int64_t wake = 0;
  std::int64_t wakeLogger = 0;
  if (date) {
    wake = CalendarFromStandardLocal(date->year, date->month, date->day, time->hour,
                                     time->minute, time->second);
    // The wake time is first read as standard local time, and an hour is taken off while the PC
    // clock reads daylight time; wakeLogger adds the UTC offset so the value the logger would get
    // can be range-checked.
    if (now.local.dst) wake -= 3600;
    wakeLogger = wake + now.local.utcOffset;
  }
  // A date the logger's 32-bit clock cannot hold is as invalid as a bad one.
  if (!date || wakeLogger > std::numeric_limits<std::int32_t>::max() ||
      wakeLogger < std::numeric_limits<std::int32_t>::min()) {
    prompter_.ShowNotice("Date Format Error",
                         Format("Date %s is Invalid\n\nDate Format is MM/DD/YY",
                                sleep.MEDate.Text().c_str()));
    return;
  }
  prompter_.Sound(Beep::Warning);
  if (prompter_.Ask("KR-7 Sleep Option", FormatLocal("Sleep Until %H:%M:%S on %m/%d/%y ?", wake),
                    Buttons::OkCancel, Icon::Exclamation) != Answer::Ok)
    return;
  // The clock is read again after the confirmation, which may stay open for long; the 30-second
  // minimum and the offset sent both use this fresh reading.
  now = w_.clock.Now();
  // A wake only 20 seconds ahead by now is refused, and the dialog stays open for another try.
  if (wake - now.calendar < 30) {
    prompter_.ShowNotice("Sleep Error",
                         "You must specify a time at least 30 seconds later than the current time");
    return;
  }
  commands_.SendCommandWithValues(kLoggerSlot, CmdSleepUntil, 0,
                                  static_cast<std::int32_t>(wake + now.local.utcOffset));
  sleep.window.Hide();
}

void LoggerOperations::UDMuxIDClick() {
  // Three columns, space-padded: position 5 shows "  5".
  muxId.LBNewMuxID.SetCaption(Format("%3d", muxId.UDMuxID.Position()));
}

void LoggerOperations::BTSendMuxIDClick() {
  // The position goes as a 16-bit value, with 0 as the second value.
  commands_.SendCommandWithValues(kLoggerSlot, CmdSetLoggerId,
                                  static_cast<std::int16_t>(muxId.UDMuxID.Position()), 0);
}

void LoggerOperations::MenuAutoTimeUpdateClick() {
  w_.autoTimeUpdate.SetChecked(!w_.autoTimeUpdate.Checked());
}

// Only checks the item; StatusDisplay::ShowTime sends the time and unchecks its own updateTimeNow
// item when it next shows a status.
void LoggerOperations::MenuUpdateTimeNowClick() { w_.updateTimeNow.SetChecked(true); }

}  // namespace qv
