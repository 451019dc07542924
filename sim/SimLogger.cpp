/*
 * Simulates a data logger behind a host line. Bytes from the host go through a splitter into
 * commands and records, which change the state machine, the setup, the flash and uploads. Tick
 * moves simulated time forward: it ends timed states exactly at their deadlines, records and
 * streams while sampling, serves upload blocks and sends a status record each period. Everything
 * the logger sends is queued with the line setting in force and collected by TakeOutput. A
 * sampling run records through a SamplingRecorder from BeginSample to HaltRun, which stores the
 * run's file in the flash. The constructor preloads generated runs so that Get Directory and
 * Upload have files to serve.
 */
#include "sim/SimLogger.h"

#include <algorithm>

#include "common/Format.h"
#include "common/LoggerTime.h"
#include "protocol/Commands.h"
#include "protocol/OperationState.h"
#include "protocol/PacketTypes.h"
#include "protocol/RunUploadBlock.h"
#include "sim/DefaultSetup.h"
#include "sim/LoggerLine.h"
#include "sim/LoggerModel.h"
#include "sim/MeterActivity.h"
#include "sim/PortUse.h"
#include "sim/RunGenerator.h"
#include "sim/SimMeter.h"

namespace qv {

namespace {

// The battery voltage never drains below this floor.
constexpr std::int32_t kLowestBatteryMv = 10500;
// Drain is carried in milliseconds. Each whole 10,000 ms of sampling takes 1 mV from the battery,
// and the remainder waits for the next call.
constexpr std::int64_t kDrainMsPerMv = 10000;  // sampling costs 1 mV every 10 s

// A state's name for the log.
const char* StateName(OperationState state) {
  const char* text = OperationStateText(state);
  return text != nullptr ? text : "?";
}

// Status and run-file voltages are int16, so negative values become 0 and large ones saturate at
// 32767.
std::int16_t ClampMv(std::int64_t mv) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(mv, 0, 32767));
}

// Sizes are clamped into the int32 range used by the status fields.
std::int32_t ClampSize(std::int64_t bytes) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(bytes, 0, INT32_MAX));
}

// Real Time Mode at once: no delay, no warm-up, sampling from power-up.
void MakeStreamingSetup(SetupBytes& bytes) {
  // Rewrites the setup in place. The checksum is sealed after every field is set.
  SetupRecord s(bytes);
  s.SetMode(2);
  s.SetOutputFormat(1);  // Real Time Data + Status
  for (SetupView::Time t : {SetupView::DelayTime, SetupView::PreFlushTime, SetupView::WarmUpTime,
                            SetupView::FlushTime})
    s.SetTimeField(t, 0);
  s.SetAutoStart(1);
  s.SealChecksum();
}

// How each model stores a run: a KR7 the archive records of its data
// packets, a px5Plus multiplexed records, a Zed Plus raw records under headers.
RunStyle StyleOfModel(int model) {
  if (model == kModelPx5Plus) return RunStyle::Multiplexed;
  if (model == kModelZedPlus) return RunStyle::Headers;
  return RunStyle::Packets;
}

// How long an acknowledge may take: the block twice over the line, and a margin
// for the host's own pace.
std::int64_t ResendMs(std::int32_t baud) {
  // Ten bits per byte on the line: one block's bytes × 10 × 1000 / baud gives the milliseconds to
  // send it. max(baud, 1) avoids dividing by zero when the baud is 0.
  const std::int64_t blockMs = kUploadBlockPacketSize * 10 * 1000LL / std::max<std::int32_t>(baud, 1);
  return 2 * blockMs + 500;
}

}  // namespace

// The random streams of faults, packets and uploads all come from the one seed, each XORed with a
// different constant so they do not share a sequence. The body's order matters: Preload needs
// factory_ and the clock, and BeginSample needs the streaming setup already written.
SimLogger::SimLogger(const SimOptions& options, Clock& clock, LogSink log)
    : options_(options),
      clock_(clock),
      log_(std::move(log)),
      rng_(options.seed ^ 0x4C4F4747u),
      model_(static_cast<std::int16_t>(options.model)),
      loggerId_(static_cast<std::int16_t>(options.loggerId)),
      clockOffset_(options.clockOffsetSeconds),
      line_(options.line),
      rs422_(options.cable == Cable::Rs422),
      state_(OperationState::Standby),
      flash_(options.totalMemory),
      streamer_(options.chain,
                PacketFaultRates{options.packetGapRate, options.packetRepeatRate,
                                 options.packetCorruptRate},
                options.seed ^ 0x5354524541ull),
      upload_(UploadFaults{options.uploadCorruptRate, options.uploadAckLossRate, options.uploadStallMs,
                           options.uploadLoseEnd, options.uploadAbort},
              options.seed ^ 0x55504C4F4144ull),
      factory_(options.model, options.serialNumber, options.runStopSwitch) {
  setup_ = DefaultSetup(model_, options_.line);
  Preload();
  // A period below 1 ms would make the status schedule in Tick never advance, so it is replaced by
  // 1000 ms.
  if (options_.statusPeriodMs < 1) options_.statusPeriodMs = 1000;
  if (options_.stream) {
    MakeStreamingSetup(setup_);
    BeginSample();
  }
}

// ---- time ----

std::int32_t SimLogger::LoggerTime() {
  // The offset is added in 64 bits before narrowing to int32.
  return static_cast<std::int32_t>(static_cast<std::int64_t>(LoggerTimeOf(clock_.Now())) +
                                   clockOffset_);
}

// Gives the logger time of a moment at or before the current tick, rounding the gap up to whole
// seconds. For example, with tickMs_ 10,500 and ms 9,000, the 1,500 ms gap counts as 2 s. Moments
// after the tick count as now.
std::int32_t SimLogger::LoggerTimeAt(std::int64_t ms) {
  const std::int64_t behindMs = std::max<std::int64_t>(0, tickMs_ - ms);
  return static_cast<std::int32_t>(LoggerTime() - (behindMs + 999) / 1000);
}

void SimLogger::Tick(std::int64_t nowMs) {
  // tickMs_ never falls behind nowMs_, so a tick that arrives with an earlier time cannot run the
  // state machine backwards.
  tickMs_ = std::max(nowMs, nowMs_);
  // States are advanced before host input is handled, so a command applies to the state at the
  // tick's moment.
  Advance(tickMs_);
  if (listenUntilMs_ >= 0 && nowMs_ >= listenUntilMs_) {
    listenUntilMs_ = -1;
    Log("no CmdSelectRs232 after power-up: RS-422 again");
  }
  while (auto in = splitter_.Next(nowMs_)) Handle(*in);
  if (state_ == OperationState::Sleeping && !runActive_ && LoggerTime() >= wakeTime_) {
    Log("wake-up time reached");
    SetState(OperationState::Standby, -1);
  }
  if (test_) PassPortTestBytes();
  Serve();
  if (nowMs_ >= nextStatusMs_) {
    // A logger in test mode passes its port through and nothing else.
    if (!test_) SendStatus();
    nextStatusMs_ += options_.statusPeriodMs;
    // After a long gap the schedule jumps ahead instead of sending a burst of missed statuses.
    // With a period of 1000, next 3000 and now 7500, next becomes 4000, which is still behind, so
    // it is reset to 8500.
    if (nextStatusMs_ <= nowMs_) nextStatusMs_ = nowMs_ + options_.statusPeriodMs;
  }
}

// Runs the state machine up to `toMs`, ending states at their own moment
// so that a late tick does not stretch them.
void SimLogger::Advance(std::int64_t toMs) {
  for (;;) {
    // Each pass stops at the state's deadline if that comes before toMs. For example, with a
    // deadline of 5000 and toMs 7000, the first pass runs to 5000, EndOfState starts the next
    // phase at 5000, and the next pass covers 5000 to 7000.
    const std::int64_t until = stateEndMs_ >= 0 ? std::min(toMs, stateEndMs_) : toMs;
    if (state_ == OperationState::Sampling) Sample(until - nowMs_);
    // The state is tested again because Sample can end the run when memory fills, and then nothing
    // should be streamed.
    if (state_ == OperationState::Sampling) Stream(until, toMs);
    nowMs_ = until;
    // States with no deadline (−1) end the loop once `toMs` is reached.
    if (stateEndMs_ < 0 || nowMs_ < stateEndMs_) return;
    EndOfState();
  }
}

void SimLogger::Sample(std::int64_t ms) {
  if (ms <= 0) return;
  // Only while a sample is open does each whole second reach the recorder. For example, sampleMs_
  // of 2,500 records seconds 0 and 1 and leaves sampleSeconds_ at 2.
  if (sampleOpen_) {
    sampleMs_ += ms;
    for (; (static_cast<std::int64_t>(sampleSeconds_) + 1) * 1000 <= sampleMs_; ++sampleSeconds_)
      recorder_->RecordSecond();
  }
  // Flash usage and battery drain run for the whole Sampling state, whether or not a sample is
  // open.
  flash_.Record(setup_, model_, ms);
  drainMs_ += ms;
  batteryMv_ = std::max<std::int32_t>(kLowestBatteryMv,
                                      batteryMv_ - static_cast<std::int32_t>(drainMs_ / kDrainMsPerMv));
  drainMs_ %= kDrainMsPerMv;
  // With no free space left, the run's file is stored and the state becomes EndOfRun without a
  // deadline.
  if (flash_.Free(true) <= 0) {
    Log("memory full");
    HaltRun();
    SetState(OperationState::EndOfRun, -1);
  }
}

bool SimLogger::SetupStreams() const {
  const SetupView s(setup_);
  // Real Time Mode, or "Real Time Data + Status" or "Real Time Data" output.
  return s.Mode() == 2 || s.OutputFormat() == 1 || s.OutputFormat() == 2;
}

// The data packets due from now up to `toMs`, while the setup asks for them;
// the clock is read at `clockMs`.
void SimLogger::Stream(std::int64_t toMs, std::int64_t clockMs) {
  // A setup that no longer asks for streaming stops the streamer, so that its counts reset.
  if (!SetupStreams()) {
    streamer_.Stop();
    return;
  }
  StreamContext c;
  c.setup = setup_;
  c.model = model_;
  c.loggerId = static_cast<std::uint8_t>(loggerId_);
  const std::int16_t setupRate = SetupView(setup_).AnalogRate();
  // --rate overrides the setup's analog rate. A value of 0 means it was not given.
  c.rateHz = options_.rateHz > 0 ? options_.rateHz : setupRate;
  c.runStartMs = runStartMs_;
  c.clockMs = clockMs;
  const ClockReading now = clock_.Now();
  c.loggerTime = static_cast<std::int32_t>(static_cast<std::int64_t>(LoggerTimeOf(now)) + clockOffset_);
  c.utc = now.calendar;
  // streamed_ is a member buffer reused by each call, so it is cleared first.
  streamed_.clear();
  streamer_.Run(c, nowMs_, toMs, streamed_);
  for (std::vector<std::uint8_t>& packet : streamed_) Emit(std::move(packet));
}

// ---- states ----

void SimLogger::SetState(OperationState state, std::int64_t endMs) {
  // Only a change of state is logged. A deadline is shown in whole seconds, rounded up.
  if (state != state_) {
    if (endMs >= 0)
      Log(Format("state %s for %lld s", StateName(state),
                 static_cast<long long>((endMs - nowMs_ + 999) / 1000)));
    else
      Log(Format("state %s", StateName(state)));
  }
  // Streaming belongs only to Sampling, so any other state stops the streamer.
  if (state != OperationState::Sampling) streamer_.Stop();
  state_ = state;
  // An endMs of −1 means the state lasts until something else changes it.
  stateEndMs_ = endMs;
}

void SimLogger::EnterPhase(RunPhase phase, std::int64_t startMs) {
  // Any open sample is closed first, so each Sampling phase records its own sample.
  CloseSample();
  const SetupView s(setup_);
  // Sampling either ends or the interval lasts a second, so one lap finds a phase.
  for (int i = 0; i < 6; ++i) {
    const std::int64_t seconds = PhaseSeconds(s, phase);
    if (seconds != 0) {
      phase_ = phase;
      // A negative length means the phase has no end. A phase of zero seconds is skipped by moving
      // on to the phase after it. If no phase in six steps has a length, the state and phase_ stay
      // as they were.
      SetState(StateOfPhase(phase), seconds < 0 ? -1 : startMs + seconds * 1000);
      if (phase == RunPhase::Sampling) OpenSample(startMs);
      return;
    }
    phase = PhaseAfter(phase);
  }
}

void SimLogger::EndOfState() {
  // The deadline is saved before SetState overwrites it. The next phase then starts at that
  // deadline rather than at the late tick's time.
  const std::int64_t endedAt = stateEndMs_;
  switch (state_) {
    case OperationState::ClearMemory:
      // The upload is stopped before the flash is erased.
      upload_.Stop();
      flash_.Erase();
      // −1 makes the next BeginSample number its run 1.
      runNumber_ = -1;
      // Zero voltages are reported in the status as "none".
      startMv_ = endMv_ = 0;
      Log("memory cleared");
      SetState(OperationState::Standby, -1);
      break;
    case OperationState::Off:
      Log("monitor restarted");
      SetState(OperationState::Standby, -1);
      break;
    default:
      if (runActive_)
        EnterPhase(PhaseAfter(phase_), endedAt);
      else
        SetState(OperationState::Standby, -1);
      break;
  }
}

// ClearMemory and Off are the timed states in which commands, stop texts and factory records are
// ignored.
bool SimLogger::Busy() const { return state_ == OperationState::ClearMemory || state_ == OperationState::Off; }

void SimLogger::BeginSample() {
  if (runActive_) {
    Log("CmdBeginSample ignored: a run is in progress");
    return;
  }
  // Run numbers follow on from the last one, including preloaded runs. After a clear, or with no
  // runs at all, numbering starts at 1.
  runNumber_ = static_cast<std::int16_t>(runNumber_ < 1 ? 1 : runNumber_ + 1);
  flash_.StartRun();
  RunPlan plan;
  plan.model = model_;
  plan.style = StyleOfModel(model_);
  plan.setup = setup_;
  plan.runNumber = runNumber_;
  plan.loggerId = static_cast<std::uint8_t>(loggerId_);
  plan.serialNumber = factory_.Hardware().hwSerialNumber;
  plan.firmwareMajor = static_cast<std::int16_t>(options_.firmwareMajor);
  plan.firmwareMinor = static_cast<std::int16_t>(options_.firmwareMinor);
  plan.startTime = static_cast<std::uint32_t>(LoggerTime());
  plan.totalMemory = options_.totalMemory;
  plan.freeBefore = ClampSize(flash_.Free(false));
  // The run's readings are seeded from both the options seed and the run number, so each run
  // differs and is repeatable.
  plan.seed = options_.seed * 31 + static_cast<std::uint64_t>(runNumber_);
  // The raw battery voltage is kept for the status, while the run file gets the value read through
  // the calibration.
  startMv_ = ClampMv(batteryMv_);
  // The run file says what the status says.
  plan.startMillivolts = ReportedBatteryMv(startMv_);
  recorder_ = std::make_unique<SamplingRecorder>(plan);
  endMv_ = 0;
  runActive_ = true;
  runStartMs_ = nowMs_;
  Log(Format("begin sample: run %03d", runNumber_));
  // The run begins with the Delay phase. Zero-length phases are skipped straight away.
  EnterPhase(RunPhase::Delay, nowMs_);
}

// The run's file stays in the flash; the logger stops where it is.
void SimLogger::HaltRun() {
  if (!runActive_) return;
  // The sample is closed before End so the recorder's file includes it. Without a recorder, an
  // empty file is stored.
  CloseSample();
  endMv_ = ClampMv(batteryMv_);
  flash_.KeepRun(runNumber_, recorder_ ? recorder_->End(ReportedBatteryMv(endMv_))
                                       : std::vector<std::uint8_t>{});
  recorder_.reset();
  runActive_ = false;
}

void SimLogger::StopRun(const char* how) {
  // The host follows its stop frame with a stop text; one note of a stop
  // with nothing to stop is enough.
  const bool echo = lastStopMs_ >= 0 && nowMs_ - lastStopMs_ < 1000;
  lastStopMs_ = nowMs_;
  if (runActive_) {
    HaltRun();
    Log(Format("%s: run %03d ended", how, runNumber_));
    SetState(OperationState::EndOfRun, -1);
  } else if (state_ == OperationState::Sleeping) {
    Log(Format("%s: sleep ended", how));
    SetState(OperationState::Standby, -1);
  } else if (!echo) {
    Log(Format("%s: no run to stop", how));
  }
}

void SimLogger::OpenSample(std::int64_t atMs) {
  // With no run there is no recorder, and no sample is opened.
  if (!recorder_) return;
  // A phase can begin at its deadline, before this tick, so the sample is stamped with that
  // earlier logger time.
  recorder_->BeginSample(static_cast<std::uint32_t>(LoggerTimeAt(atMs)));
  sampleOpen_ = true;
  sampleMs_ = 0;
  sampleSeconds_ = 0;
}

void SimLogger::CloseSample() {
  if (!sampleOpen_) return;
  recorder_->EndSample();
  sampleOpen_ = false;
}

void SimLogger::LoadDefaults() {
  setup_ = DefaultSetup(model_, options_.line);
  // The host port follows the default setup, so the line can change without a setup record from
  // the host.
  line_ = HostPortLine(SetupView(setup_));
}

void SimLogger::PowerCycle() {
  Log("power cycled");
  // Port test, run and upload end before the queues are cleared. A recorded run is still kept in
  // the flash.
  test_.reset();
  HaltRun();
  EndUpload("upload ended by the power cycle");
  splitter_.Clear();
  output_.clear();
  SetState(OperationState::Standby, -1);
  streamer_.RestartCounts();
  listenUntilMs_ = -1;
  // RS-422 selected on an RS-232 cable opens a window of kRs232ListenMs at 9600 8N1. In it only
  // CmdSelectRs232 is heard, and then the logger falls silent again.
  if (rs422_ && options_.cable == Cable::Rs232) {
    listenUntilMs_ = nowMs_ + kRs232ListenMs;
    Log("listening 3 s at 9600 8N1 RS-232 for CmdSelectRs232");
  }
  // An auto-start setup begins a new run after each power cycle, just as at power-up.
  if (SetupView(setup_).AutoStart() != 0) BeginSample();
}

// ---- the line ----

bool SimLogger::ListeningForRs232() const { return listenUntilMs_ >= 0 && nowMs_ < listenUntilMs_; }

// The logger can neither hear nor be heard when its port is RS-422, the cable is RS-232 and the
// listening window has passed.
bool SimLogger::Silent() const {
  return rs422_ && options_.cable == Cable::Rs232 && !ListeningForRs232();
}

LineSetting SimLogger::Line() const {
  if (test_) return test_->HostLine();
  // During the listening window the host must use 9600 8N1, whatever the setup says.
  return ListeningForRs232() ? LineSetting{9600, 8, 'N', 1} : line_;
}

void SimLogger::Receive(const std::uint8_t* bytes, std::size_t count) {
  if (Silent()) return;
  // The splitter's rejected count is compared before and after, so a burst with bad records is
  // logged once.
  const std::uint64_t rejected = splitter_.RejectedRecords();
  splitter_.Feed(bytes, count, nowMs_);
  while (auto in = splitter_.Next(nowMs_)) Handle(*in);
  if (splitter_.RejectedRecords() != rejected) Log("record with a bad byte sum ignored");
  Serve();
}

std::vector<OutgoingPacket> SimLogger::TakeOutput() {
  std::vector<OutgoingPacket> out;
  // The swap hands over the queue and leaves output_ empty for new packets.
  out.swap(output_);
  return out;
}

void SimLogger::Emit(std::vector<std::uint8_t> packet) {
  // While listening for CmdSelectRs232 the logger sends nothing.
  if (Silent() || ListeningForRs232()) return;
  // Each packet carries the line in force when it was queued, so a later change of line does not
  // alter it.
  output_.push_back(OutgoingPacket{test_ ? test_->HostLine() : line_, std::move(packet)});
}

// ---- what the host sends ----

void SimLogger::Handle(const HostInput& in) {
  if (Silent()) return;  // also what came in the same burst after CmdSelectRs422
  // In the window only CmdSelectRs232 is handled. Everything else is dropped.
  if (ListeningForRs232()) {
    const bool rs232 = in.kind == HostInputKind::Command && in.command.code == CmdSelectRs232;
    if (!rs232) return;
  }
  if (test_) {
    // Only a stop ends a port test; the logger hears nothing else meanwhile.
    if (in.kind == HostInputKind::StopText)
      EndPortTest("stop text");
    else if (in.kind == HostInputKind::Command && in.command.code == CmdStop)
      EndPortTest("CmdStop");
    else
      Log("ignored during the port test");
    return;
  }
  switch (in.kind) {
    case HostInputKind::Command:
      Obey(in.command);
      break;
    case HostInputKind::SetupRecord:
      AcceptSetup(in.bytes);
      break;
    case HostInputKind::AnalogCalRecord:
    case HostInputKind::HardwareRecord:
      AcceptFactoryRecord(in);
      break;
    case HostInputKind::PortTest:
      StartPortTest(in.portTest);
      break;
    case HostInputKind::StopText:
      if (Busy()) {
        Log(Format("stop text ignored: %s", StateName(state_)));
        break;
      }
      StopRun("stop text");
      break;
  }
}

void SimLogger::Obey(const CommandFrame& command) {
  const std::uint16_t code = command.code;
  const std::int16_t shortValue = command.shortValue;
  const std::int32_t longValue = command.longValue;
  const char* name = CommandName(code);
  // Codes without a name are dropped before the Busy check, so they get their own log line.
  if (name == nullptr) {
    Log(Format("unknown command %04X ignored", code));
    return;
  }
  if (Busy()) {
    Log(Format("%s ignored: %s", name, StateName(state_)));
    return;
  }
  switch (code) {
    case CmdStop:
      EndUpload("CmdStop: upload stopped");
      StopRun(name);
      break;
    case CmdGetDirectory:
      if (runActive_) {
        Log("CmdGetDirectory ignored: a run is in progress");
        break;
      }
      SendDirectory();
      break;
    case CmdUploadRun:
      if (runActive_) {
        Log("CmdUploadRun ignored: a run is in progress");
        break;
      }
      // The fault is drawn per request. An ignored request is counted and leaves any upload in
      // progress untouched.
      if (rng_.Chance(options_.uploadIgnoreRate)) {
        ++requestsIgnored_;
        Log(Format("CmdUploadRun %d not heard (fault)", shortValue));
        break;
      }
      StartUpload(shortValue);
      break;
    case CmdUploadBlockReply:
      upload_.Acknowledge(static_cast<std::uint16_t>(shortValue), longValue, nowMs_);
      // The acknowledge may finish the file. If it does, the state goes back to what it was before
      // the upload.
      if (!upload_.Active()) EndUpload("upload done");
      break;
    case CmdBeginSample:
      EndUpload("CmdBeginSample: upload stopped");
      // Starting a run ends a sleep first, so BeginSample's phases are not overruled by Sleeping.
      if (state_ == OperationState::Sleeping && !runActive_) SetState(OperationState::Standby, -1);
      BeginSample();
      break;
    case CmdGetSetup:
      SendSetup();
      Log("CmdGetSetup: setup sent");
      break;
    case CmdGetHardwareConfiguration: {
      const HardwareConfigRecord::Bytes record = factory_.Hardware().Encode();
      Emit(std::vector<std::uint8_t>(record.begin(), record.end()));
      Log("CmdGetHardwareConfiguration: hardware configuration sent");
      break;
    }
    case CmdGetAnalogCalibration: {
      const AnalogCalRecord::Bytes record = factory_.Calibration().Encode();
      Emit(std::vector<std::uint8_t>(record.begin(), record.end()));
      Log("CmdGetAnalogCalibration: analog calibration sent");
      break;
    }
    case CmdSetTime: {
      const std::int32_t was = clockOffset_;
      // The offset is chosen so that LoggerTime now returns the host's value. For example, a host
      // time of 1000 with a clock-derived time of 900 gives +100.
      clockOffset_ = static_cast<std::int32_t>(static_cast<std::int64_t>(longValue) -
                                               LoggerTimeOf(clock_.Now()));
      Log(Format("CmdSetTime: clock set (was %+d s off, now %+d s)", was, clockOffset_));
      break;
    }
    case CmdSetLoggerId:
      if (shortValue < 1 || shortValue > 254) {
        Log(Format("CmdSetLoggerId %d refused: IDs are 1 to 254", shortValue));
        break;
      }
      loggerId_ = shortValue;
      Log(Format("CmdSetLoggerId: logger ID %d", loggerId_));
      break;
    case CmdSleepUntil: {
      HaltRun();
      // Tick compares this with LoggerTime, so a later CmdSetTime moves the wake-up too.
      wakeTime_ = longValue;
      const std::int64_t wake = CalendarFromLoggerTime(longValue, clock_.Now().local);
      Log(Format("CmdSleepUntil: sleeping until %s",
                 FormatLocal("%H:%M:%S %m/%d/%y", wake).c_str()));
      SetState(OperationState::Sleeping, -1);
      break;
    }
    case CmdClearMemory:
      // The flash is cleared only with confirmation value 1. The erase itself happens when
      // ClearMemory's deadline ends in EndOfState.
      if (shortValue != 1) {
        Log(Format("CmdClearMemory refused: confirmation value %d, not 1", shortValue));
        break;
      }
      HaltRun();
      Log("CmdClearMemory: clearing the flash");
      SetState(OperationState::ClearMemory, nowMs_ + kClearMemoryMs);
      break;
    case CmdResetToMonitor:
      HaltRun();
      Log("CmdResetToMonitor: restarting the monitor");
      // Off lasts kMonitorResetMs and then returns to Standby through EndOfState.
      SetState(OperationState::Off, nowMs_ + kMonitorResetMs);
      break;
    case CmdLoadDefaultSetup:
      HaltRun();
      LoadDefaults();
      Log(Format("CmdLoadDefaultSetup: default setup, host port %s", LineText(line_).c_str()));
      SetState(OperationState::Standby, -1);
      break;
    case CmdLoadFactoryDefaults:
      HaltRun();
      LoadDefaults();
      loggerId_ = 1;
      // Factory defaults also select RS-232, so a logger made silent by RS-422 can be reached
      // again.
      rs422_ = false;
      Log(Format("CmdLoadFactoryDefaults: default setup, logger ID 1, RS-232, host port %s",
                 LineText(line_).c_str()));
      SetState(OperationState::Standby, -1);
      break;
    case CmdSelectRs232:
      rs422_ = false;
      // Selecting RS-232 also closes the listening window, so full input and output resume at
      // once.
      listenUntilMs_ = -1;
      Log("CmdSelectRs232: host port RS-232");
      break;
    case CmdSelectRs422:
      rs422_ = true;
      Log(options_.cable == Cable::Rs232
              ? "CmdSelectRs422: host port RS-422; silent on this RS-232 cable until a power cycle"
              : "CmdSelectRs422: host port RS-422");
      break;
    default:
      Log(Format("%s: not simulated, ignored", name));
      break;
  }
}

// A setup that moves the host port is answered at the old setting, so the
// host can follow it before the logger changes over.
void SimLogger::AcceptSetup(const std::vector<std::uint8_t>& bytes) {
  // The record is stored whole before its host port is read.
  std::copy(bytes.begin(), bytes.end(), setup_.begin());
  const LineSetting newLine = HostPortLine(SetupView(setup_));
  if (SameLine(newLine, line_)) {
    Log("setup stored");
    return;
  }
  // SendSetup queues the echo while line_ still holds the old setting, since Emit tags each packet
  // with the current line.
  SendSetup();
  Log(Format("setup stored; host port %s -> %s", LineText(line_).c_str(), LineText(newLine).c_str()));
  line_ = newLine;
}

// ---- factory records and the port test ----

void SimLogger::AcceptFactoryRecord(const HostInput& in) {
  if (Busy()) {
    Log(Format("factory record ignored: %s", StateName(state_)));
    return;
  }
  if (in.kind == HostInputKind::HardwareRecord) {
    const std::string stored = factory_.TakeHardware(in.bytes);
    if (stored.empty()) return;
    // A new hardware record can change the model, which changes ports, status masks and run styles
    // from then on. An empty result means nothing was stored.
    model_ = factory_.Hardware().deviceType;
    Log(stored);
  } else {
    const std::string stored = factory_.TakeCalibration(in.bytes);
    if (!stored.empty()) Log(stored);
  }
}

void SimLogger::StartPortTest(const PortTestFrame& frame) {
  if (Busy()) {
    Log(Format("port test ignored: %s", StateName(state_)));
    return;
  }
  // A port test ends any run and leaves the state machine in Standby while the port is passed
  // through.
  HaltRun();
  SetState(OperationState::Standby, -1);
  // Each test port gets its own random stream derived from the seed.
  test_.emplace(frame, setup_, nowMs_, options_.seed ^ frame.testPortNumber);
  const LineSetting host = test_->HostLine();
  Log(Format("port test: port %d at %d baud, host port %s until a stop", frame.testPortNumber,
             frame.testPortBaud, LineText(host).c_str()));
}

void SimLogger::EndPortTest(const char* how) {
  test_.reset();
  // Stamping the stop time makes StopRun treat a stop text that follows within a second as an
  // echo.
  lastStopMs_ = nowMs_;
  Log(Format("%s: port test ended, host port %s", how, LineText(line_).c_str()));
}

void SimLogger::PassPortTestBytes() {
  const ModelPorts hw = PortsOfModel(model_);
  const SetupView s(setup_);
  std::vector<std::uint8_t> bytes;
  test_->Produce(nowMs_, clock_.Now().calendar,
                 [&](int n) {
                   // Only analog ports present on the model and set to mode 1 report a reading.
                   // The rest read 0.
                   const bool on = PortPresent(hw.analogMask, n) && s.AnalogPortMode(n) == 1;
                   return on ? factory_.ReportedMv(n, AnalogRestingMv(n)) : 0;
                 },
                 bytes);
  if (!bytes.empty()) Emit(std::move(bytes));
}

// ---- run files ----

// Supply voltages are read through the analog calibration in force.
std::int16_t SimLogger::ReportedBatteryMv(std::int32_t mv) const {
  // Channel 0 of the calibration is the supply voltage.
  return ClampMv(factory_.ReportedMv(0, mv));
}

void SimLogger::Preload() {
  std::int16_t last = 0;
  if (options_.runs > 0) {
    const auto endTime = static_cast<std::uint32_t>(LoggerTime());
    for (GeneratedRun& run : GeneratePreloadedRuns(model_, options_.seed, options_.runs, endTime,
                                                   factory_.Hardware().hwSerialNumber,
                                                   options_.silentPort)) {
      // last ends as the highest preloaded run number, so the large run and later runs number on
      // from it.
      last = run.runNumber;
      flash_.KeepRun(run.runNumber, std::move(run.bytes));
    }
  }
  if (options_.largeRunBytes > 0) {
    // The large run takes the next number. With no preloaded runs it is run 1.
    ++last;
    flash_.KeepRun(last, GenerateLargeRun(model_, StyleOfModel(model_), options_.largeRunBytes,
                                          options_.seed, factory_.Hardware().hwSerialNumber,
                                          options_.silentPort));
  }
  // runNumber_ keeps its start value when nothing was preloaded.
  if (last > 0) runNumber_ = last;
}

void SimLogger::SendDirectory() {
  for (const StoredRun& run : flash_.Runs()) {
    // The entry is a copy, so the size error changes only what is sent, not what the flash holds.
    RunDirectoryEntry entry = run.entry;
    const std::int64_t size = static_cast<std::int64_t>(entry.runSize) + options_.directorySizeError;
    // The skewed size is clamped to the uint32 range. For example, a run of 100 bytes with −500 is
    // sent as 0.
    entry.runSize = static_cast<std::uint32_t>(std::clamp<std::int64_t>(size, 0, UINT32_MAX));
    const RunDirectoryEntry::Bytes bytes = entry.Encode();
    Emit(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    ++entriesSent_;
  }
  Log(Format("CmdGetDirectory: %zu entries sent", flash_.Runs().size()));
}

void SimLogger::StartUpload(std::int16_t runNumber) {
  const StoredRun* run = flash_.FindRun(runNumber);
  // The state is saved only when an upload begins from outside Upload. A second request during an
  // upload still returns to the original state afterwards.
  if (!upload_.Active() && state_ != OperationState::Upload) stateBeforeUpload_ = state_;
  // A run the flash does not hold comes as an empty file: its end block alone.
  upload_.Start(run ? run->bytes : std::make_shared<const std::vector<std::uint8_t>>(), nowMs_);
  Log(run ? Format("CmdUploadRun: run %03d, %zu bytes", runNumber, run->bytes->size())
          : Format("CmdUploadRun: no run %03d, an end block only", runNumber));
  SetState(OperationState::Upload, -1);
  // The first block goes out at once instead of waiting for the next tick.
  Serve();
}

void SimLogger::Serve() {
  if (!upload_.Active()) return;
  // At most one block per call. The upload decides whether it is new or a resend after ResendMs of
  // silence.
  if (auto block = upload_.Next(nowMs_, ResendMs(line_.baud))) Emit(std::move(*block));
  // An upload that became inactive without a final acknowledge has given up.
  if (!upload_.Active()) EndUpload("upload given up: no acknowledge");
}

void SimLogger::EndUpload(const char* how) {
  // The upload is always stopped, but the state is restored and logged only if the logger was in
  // Upload.
  upload_.Stop();
  if (state_ != OperationState::Upload) return;
  Log(how);
  SetState(stateBeforeUpload_, -1);
}

// ---- what the logger sends ----

void SimLogger::SendSetup() {
  // The stored setup itself is stamped with the header and resealed, then a copy is sent.
  SetupRecord s(setup_);
  s.SetHeader(kSetupHeader);
  s.SealChecksum();
  Emit(std::vector<std::uint8_t>(setup_.begin(), setup_.end()));
}

void SimLogger::SendStatus() {
  const StatusRecord::Bytes packet = Status().Encode();
  Emit(std::vector<std::uint8_t>(packet.begin(), packet.end()));
}

std::uint32_t SimLogger::TimeLeft() {
  // A timed state reports its deadline in whole seconds, rounded up.
  if (stateEndMs_ >= 0) return static_cast<std::uint32_t>((stateEndMs_ - nowMs_ + 999) / 1000);
  if (state_ == OperationState::Sleeping && !runActive_)
    return static_cast<std::uint32_t>(
        std::max<std::int64_t>(0, static_cast<std::int64_t>(wakeTime_) - LoggerTime()));
  return 0;
}

// Bit 0 logic supply, bit 1 meters, bit 2 pumps, bit 3 analog inputs.
std::int16_t SimLogger::PowerFlags() const {
  const bool metersOn = state_ == OperationState::PreFlush || state_ == OperationState::Warmup ||
                        state_ == OperationState::Flush || state_ == OperationState::Sampling;
  const bool pumping = (state_ == OperationState::PreFlush || state_ == OperationState::Flush) && AnyPumpOn(setup_, model_);
  const bool analogOn = state_ == OperationState::Sampling && AnalogPortsOn(setup_, model_) > 0;
  // Bit 0 is always set. For example, Flush with a pump on gives 1 | 2 | 4 = 7.
  return static_cast<std::int16_t>(1 | (metersOn ? 2 : 0) | (pumping ? 4 : 0) | (analogOn ? 8 : 0));
}

StatusRecord SimLogger::Status() {
  const SetupView s(setup_);
  const ModelPorts hw = PortsOfModel(model_);
  StatusRecord r;
  r.operationState = state_;
  r.runNumber = runNumber_;
  r.loggerTime = LoggerTime();
  r.timeLeft = TimeLeft();
  r.loggerModel = model_;
  r.loggerId = loggerId_;

  r.serialMask = static_cast<std::int16_t>(hw.serialMask | (rs422_ ? kRs422HostBit : 0) |
                                           (RemoteHostOn(setup_, model_) ? kRemoteHostOnBit : 0));
  r.analogMask = hw.analogMask;
  r.pumpMask = hw.pumpMask;

  if (state_ == OperationState::Sampling) {
    // Data rates are shown only while sampling. The analog rate is at least 1 when passed to
    // ActivityOfMeter.
    const int rate = std::max<int>(1, s.AnalogRate());
    for (int p = 1; p <= 8; ++p)
      if (PortPresent(hw.serialMask, p))
        r.portDataRates[p] = ActivityOfMeter(s.PortMeterType(p), s.PortBaud(p), rate).reportedRate;
  }
  r.powerFlags = PowerFlags();
  // Voltages are read through the analog calibration in force.
  r.currentVoltage = ReportedBatteryMv(batteryMv_ + static_cast<std::int32_t>(rng_.Below(11)) - 5);
  r.startVoltage = startMv_ != 0 ? ReportedBatteryMv(startMv_) : 0;
  r.endVoltage = endMv_ != 0 ? ReportedBatteryMv(endMv_) : 0;
  r.runStopSwitch = options_.runStopSwitch;
  for (int n = 1; n <= 7; ++n)
    if (PortPresent(hw.analogMask, n) && s.AnalogPortMode(n) == 1)
      r.analogVoltages[n] = ClampMv(factory_.ReportedMv(
          n, AnalogRestingMv(n) + static_cast<std::int32_t>(rng_.Below(7)) - 3));
  for (int p = 1; p <= 8; ++p) r.portFileSizes[p] = ClampSize(flash_.PortFile(p));
  r.analogFileSize = ClampSize(flash_.AnalogFile());
  r.otherFileSize = ClampSize(flash_.OtherFile());
  r.totalDisk = ClampSize(flash_.Total());
  // Free space is counted with the active run when a run is in progress.
  r.freeDisk = ClampSize(flash_.Free(runActive_));
  r.firmwareStamp =
      StatusRecord::MakeFirmwareStamp(options_.firmwareMajor, options_.firmwareMinor, 4, 15, 21);
  return r;
}

void SimLogger::Log(const std::string& line) const {
  // Without a sink, log lines are dropped.
  if (log_) log_(line);
}

}  // namespace qv
