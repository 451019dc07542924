/*
 * Builds and drives one run of the host program. The constructor builds each subsystem in member
 * order and hands it forms, shared records and callbacks; direct references name only members
 * declared earlier, while lambdas reach later ones only when called. Received packets reach their
 * owners through the nested Router, which the receive pump holds both as packet consumer and as
 * raw-input tap. Three main-form timers do the work: the 55 ms tick (start-up once, then clock,
 * pump and PC logger), the 475 ms tick (arrived records) and the 1000 ms tick (per-second
 * counters). A busy flag keeps ticks and wake-ups from nesting inside an earlier one's box.
 */
#include "app/HostProgram.h"

#include <algorithm>

#include "common/Format.h"
#include "common/LoggerTime.h"
#include "factory/FactoryTabs.h"
#include "protocol/HardwareConfigRecord.h"
#include "protocol/StatusRecord.h"

namespace qv {

using forms::Colour;
using forms::Control;

// Hands each received packet and each raw chunk to the subsystem that owns it.
class HostProgram::Router : public PacketConsumer, public RawInputTap {
 public:
  // Holds only a reference, so it reaches subsystems at call time; none of them needs to be built
  // when the Router is.
  explicit Router(HostProgram& host) : host_(host) {}

  void AcceptDataPacket(std::uint8_t* record, int recordLength) override {
    // The byte at index 2 is read only when the record has more than two bytes, and it reaches the
    // PC logger input before the stream takes the packet.
    if (recordLength > 2) host_.pcInput_.LoggerPacketSeen(record[2]);
    host_.stream_.AcceptDataPacket(record, recordLength);
  }
  void PayloadLengthError(int length) override { host_.stream_.PayloadLengthError(length); }
  void AcceptHardwareRecord(
      const std::array<std::uint8_t, kHardwareConfigPacketSize>& record) override {
    // The host's own question for the logger's serial number is not shown.
    const auto fields = HardwareConfigRecord::FromFields(record);
    // A record claimed by the run files' home is consumed there; one it declines, or one that does
    // not decode, goes on to the hardware configuration display.
    if (fields && host_.runFiles_.home.HardwareConfigArrived(fields->hwSerialNumber)) return;
    host_.hardware_.AcceptHardwareRecord(record);
  }
  void ShowAnalogCalRecord(const std::array<std::uint8_t, kAnalogCalPacketSize>& record) override {
    host_.analog_.ShowAnalogCalRecord(std::span<const std::uint8_t>(record));
  }
  // The pump asks this before offering raw bytes, so a chunk still waiting to be shown is not
  // overwritten.
  bool RawDisplayPending() const override { return host_.stream_.RawDisplayPending(); }
  void OfferRawInput(const std::uint8_t* bytes, int count) override {
    host_.stream_.OfferRawInput(bytes, count);
  }
  void AcceptUploadBlock(const std::array<std::uint8_t, kUploadBlockPacketSize>& block) override {
    host_.runFiles_.upload.AcceptUploadBlock(block);
  }
  void AcceptDirectoryEntry(const std::array<std::uint8_t, kDirectoryEntryPacketSize>& entry) override {
    host_.runFiles_.directory.AcceptDirectoryEntry(entry);
  }

 private:
  HostProgram& host_;
};

// The Router is created before pump_ because pump_ takes it twice, as consumer and as tap; the
// link's lambda reports true only while the mode list has index 1 selected.
HostProgram::HostProgram(Clock& clock, Prompter& prompter, SerialBackend& backend)
    : clock_(clock),
      prompter_(prompter),
      ports_(backend, prompter),
      commands_(ports_),
      router_(std::make_unique<Router>(*this)),
      pump_(ports_, records_, *router_, *router_),
      link_(ports_, commands_, pump_, prompter, clock,
            LinkSupervisor::Wiring{main_.AutoBaudRateDetection, main_.RTTimeout,
                                   [this] { return setup_.loggerControl.ModeCB.ItemIndex() == 1; }}),
      recordFiles_(prompter),
      setup_(LoggerSetup::Wiring{
          records_.setup, records_.setupReceived, ports_, commands_, prompter, recordFiles_,
          [this] { return loggerState_.model; }, link_.hostPortForm.HostSetupCB,
          statusGroup_.LoggerMode, main_.HostMode, main_.PStore,
          DataStatusLabels{dataStatusTab_.MTypeLabel, dataStatusTab_.MStatusLabel,
                           dataStatusTab_.MFileSizeLabel, dataStatusTab_.Analog}}),
      extraction_(RunExtraction::Wiring{uploadTab_, prompter, main_.ToggleDebug, main_.AddPad1}),
      runFiles_(LoggerRunFiles::Wiring{
          RunUpload::Wiring{uploadTab_, main_.TSUpload, main_.TTimeout, prompter, commands_, clock,
                            [this](const std::string& path, int choice) {
                              // A finished upload hands its run file straight to extraction,
                              // together with the user's choice.
                              extraction_.ExtractRunFile(path, choice);
                            },
                            [this] { return StatusArrivalsSoFar(); }},
          [this] { return LoggerStanding{loggerState_.operationState, loggerState_.shortName}; }}),
      password_(prompter),
      hardware_(HardwareConfiguration::Wiring{
          hardwareTab_, commands_, prompter, password_, recordFiles_,
          [this] { return loggerState_.model; }, [this](int model) { loggerState_.model = model; }}),
      analog_(AnalogCalibration::Wiring{analogTab_, commands_, prompter, password_, recordFiles_}),
      operations_(commands_, prompter,
                  LoggerOperations::Wiring{setup_.portSetup, setup_.loggerControl, hardwareTab_,
                                           analogTab_, uploadTab_, main_.MenuAutoTimeUpdate,
                                           main_.MenuUpdateTimeNow, password_, clock,
                                           [this] { return runFiles_.home.ConfirmClearMemory(); }}),
      status_(commands_, loggerState_,
              StatusDisplay::Wiring{statusGroup_, dataStatusTab_, main_.GBLoggerStatus, main_.Label78, main_.MenuUpdateTimeNow,
                                    main_.MenuAutoTimeUpdate, setup_.portSetup,
                                    setup_.loggerControl, uploadTab_, operations_.muxId.window,
                                    operations_.muxId.LBCurrentMuxID, operations_.sleep.SleepTime,
                                    operations_.sleep.SleepDate, [this] {
                                      // The status display's readings are refreshed here first, so
                                      // they are never a tick old when it asks.
                                      UpdatePcClock();
                                      return lastReading_;
                                    }}),
      stream_(DataStream::Wiring{ports_, prompter, pcSlots_, main_.TSRecord, clock,
                                 [this](ByteSource* source) { pump_.SetSource(source); }}),
      pcLogger_(PcLoggerPortSetup::Wiring{ports_, pcSlots_, main_.PageControl1, main_.TSAuxIn,
                                          main_.TSPortSetup, main_.ConfigureSurfacePorts,
                                          main_.CloseAllSurfacePorts}),
      pcClock_(clock),
      pcInput_(PcLoggerInput::Wiring{
          ports_, pcSlots_, pcClock_, pendingAnnotation_,
          [this](std::uint8_t* record, int length) { stream_.AcceptPcLoggerPacket(record, length); },
          [this](const std::uint8_t* record, int length) {
            stream_.CopyPcLoggerToDisplay(record, length);
          },
          &prompter}),
      annotation_(ArchiveAnnotation::Wiring{prompter, pendingAnnotation_,
                                            [this] {
                                              // The annotation's time text is read fresh from the
                                              // PC clock each time instead of reusing the tick's
                                              // reading.
                                              pcClock_.ReadPcClock();
                                              return pcClock_.PcTimeText();
                                            }}),
      modes_(DisplayModes::Wiring{
          ModeLayout{main_.window, main_.PageControl1, main_.TSPortSetup, main_.TSLoggerControl,
                     main_.TSDataStatus, main_.TSUpload, main_.TSRealTime, main_.TSRecord,
                     main_.TSAuxIn, main_.TSPlotSetup, main_.TSHardware, main_.TSAnalog,
                     main_.Menupx5PassThru, main_.MenuMoored, main_.MenuProfile,
                     main_.MenuRealTimeOutput, main_.MenuAnalog, main_.MenuAdvanced,
                     main_.MenuNSQ3, main_.MenuAnnotateFile, main_.MenuLoggerTimeUpdate,
                     main_.MenuAutoTimeUpdate, main_.MenuUpdateTimeNow,
                     main_.MenuAdvancedSettings, main_.MenuMooredTimeUpdate,
                     main_.MenuChangeLoggerID, main_.MenuAuxInSetup, main_.ConfigureSurfacePorts,
                     main_.MenuLoggerPortSetup, main_.MenuLoggerTabs, main_.MenuDisplaylLoggerTabs,
                     main_.MenuHideLoggerTabs, main_.MenuPortSetup, main_.MenuLoggerControl,
                     main_.MenuDataStatus, main_.MenuUpload, main_.MenuRealTimeTabs,
                     main_.DisplayAllHostTabs1, main_.HideAllRealTimeTabs, main_.MenuAuxIn,
                     main_.MenuPlotSetup, main_.MenuRecord, main_.MenuRealTime, main_.MenuReplay,
                     main_.MenuReplayControls},
          setup_,
          {&stream_.recordTab.ReplayArchiveBT, &stream_.recordTab.ReplayContinuousBT,
           &stream_.recordTab.ReplaySpeedLB1, &stream_.recordTab.ReplaySpeedLB2,
           &stream_.recordTab.ReplaySpeedUD, &stream_.recordTab.ReplaySpeedEdit},
          [this] { return stream_.RecordingMode() != RecordingMode::Off; },
          [this] { pcLogger_.ClosePcLoggerPorts(); },
          [this] { link_.ClearNoDataNoticeGiven(); }}),
      hostConfig_(HostConfig::Wiring{prompter, link_.hostPortForm,
                                     [this] {
                                       // After a configuration is restored into the host port
                                       // form, both change handlers run so the link follows the
                                       // restored port and setup.
                                       link_.HostPortCBChange();
                                       link_.HostSetupCBChange();
                                     },
                                     modes_, setup_, uploadTab_, stream_.realTimeTab,
                                     [this] { stream_.Display().RawPortCBChange(); },
                                     stream_.recordTab, pcLogger_.tab,
                                     [this] { pcLogger_.ApplyRestoredSlots(); }}),
      plots_(prompter),
      portTest_(PortTest::Wiring{commands_, prompter, [this] { ShowRawLoggerData(); },
                                 [this] { operations_.BTStopClick(); }}),
      help_(prompter, [this] { return hostConfigPath_; }) {
  // Every data packet the stream keeps is also fed to the plots, with its header and payload.
  stream_.SetKeptPacketListener(
      [this](const DataPacketHeader& h, std::span<const std::uint8_t> payload) {
        plots_.FeedDataPacket(h, payload);
      });
  // A notice raised inside a tick is shown once the tick has returned, so
  // that no box ever holds up reception, recording or an upload.
  auto timerWork = [this](void (HostProgram::*handler)()) {
    // The member pointer lets one wrapper serve all five timers; the TimerWork guard lives exactly
    // as long as the handler call.
    return [this, handler](Control&) {
      Prompter::TimerWork work(prompter_);
      (this->*handler)();
    };
  };
  main_.Timer55ms.OnTimer = timerWork(&HostProgram::Timer55msTimer);
  main_.Timer475ms.OnTimer = timerWork(&HostProgram::Timer475msTimer);
  main_.Timer1000ms.OnTimer = timerWork(&HostProgram::Timer1000msTimer);
  main_.TTimeout.OnTimer = timerWork(&HostProgram::TTimeoutTimer);
  main_.RTTimeout.OnTimer = timerWork(&HostProgram::RTTimeoutTimer);
  // Only the logger slot's handle changes affect whether its input can be watched; the other slots
  // are ignored.
  ports_.SetHandleListener([this](int slot) {
    if (slot == kLoggerSlot) InputWatchChanged();
  });
  // Wiring runs last, when every member the handlers name already exists.
  WireMenu();
  WireButtons();
}

// Defined here, where Router is complete, because destroying the unique_ptr<Router> needs the full
// type.
HostProgram::~HostProgram() = default;

std::vector<forms::Form*> HostProgram::Forms() {
  return {&main_,           &status_.warning,   &operations_.sleep,  &link_.rs422Form,
          &annotation_.form, &portTest_.dialog,  &link_.hostPortForm, &link_.statsForm,
          &operations_.muxId};
}

std::vector<HostProgram::TabContent> HostProgram::TabContents() {
  return {{&main_.TSPortSetup, &setup_.portSetup},
          {&main_.TSLoggerControl, &setup_.loggerControl},
          {&main_.TSDataStatus, &dataStatusTab_},
          {&main_.TSUpload, &uploadTab_},
          {&main_.TSRealTime, &stream_.realTimeTab},
          {&main_.TSRecord, &stream_.recordTab},
          {&main_.TSAuxIn, &pcLogger_.tab},
          {&main_.TSPlotSetup, &plots_.setupTab},
          {&main_.TSHardware, &hardwareTab_},
          {&main_.TSAnalog, &analogTab_}};
}

void HostProgram::WireMenu() {
  // Adapts a plain action to the Control& handler signature, dropping the sender.
  auto on = [](forms::MenuItem& item, std::function<void()> f) {
    item.OnClick = [f = std::move(f)](Control&) { f(); };
  };
  on(main_.Exit1, [this] { BTExitClick(); });
  on(main_.LoadHostSetupFile, [this] { hostConfig_.LoadHostSetupFileClick(); });
  on(main_.StoreHostSetupFile, [this] { hostConfig_.StoreHostSetupFileClick(); });
  // Resizing the page control runs the same handler as switching pages.
  main_.PageControl1.OnChange = [this](Control&) { PageControl1Change(); };
  main_.PageControl1.OnResize = [this](Control&) { PageControl1Change(); };
  on(main_.AutoBaudRateDetection, [this] { link_.AutoBaudRateDetectionClick(); });
  on(main_.ConfigureHostPortFrom, [this] { link_.ConfigureHostPortFromClick(); });
  on(main_.ChangeHostInterface, [this] { link_.ChangeHostPortType1Click(); });
  on(main_.HostPortStats, [this] { link_.HostPortStatsClick(); });
  on(main_.ResetToMonitor, [this] { operations_.ResetToMonitorClick(); });
  on(main_.MenuChangeLoggerID, [this] { operations_.MenuChangeLoggerIDClick(); });
  on(main_.LoadDefaultFlashSetup1, [this] { operations_.LoadDefaultLoggerSetupClick(); });
  on(main_.MenuAutoTimeUpdate, [this] { operations_.MenuAutoTimeUpdateClick(); });
  on(main_.MenuUpdateTimeNow, [this] { operations_.MenuUpdateTimeNowClick(); });
  on(main_.MenuAnnotateFile, [this] { annotation_.MenuAnnotateFileClick(); });
  // The menu item and the tab's Done button share this toggle, so closing the tab from either
  // place keeps the menu caption in step.
  auto hardwareConfigClick = [this] {
    ToggleFactoryTab(main_.PageControl1, main_.TSHardware, main_.HardwareConfig,
                     "Show Hardware Setup", "Hide Hardware Setup");
  };
  auto analogCalClick = [this] {
    ToggleFactoryTab(main_.PageControl1, main_.TSAnalog, main_.AnalogCal,
                     "Show Analog Calibration", "Hide Analog Calibration");
  };
  on(main_.HardwareConfig, hardwareConfigClick);
  on(main_.AnalogCal, analogCalClick);
  on(main_.MenuTestOneSerialPort, [this] { portTest_.MenuTestOneSerialPortClick(); });
  on(main_.MenuUserGuide, [this] { help_.MenuUserGuideClick(); });
  on(main_.MenuAbout, [this] { help_.MenuAboutClick(); });
  hardwareTab_.BTDoneWithHardware.OnClick = [hardwareConfigClick](Control&) { hardwareConfigClick(); };
  analogTab_.BTDoneWithAnalog.OnClick = [analogCalClick](Control&) { analogCalClick(); };
}

void HostProgram::WireButtons() {
  // The seven buttons share one handler, which gets the sender to tell which button asked.
  forms::Handler getAndBegin = [this](Control& sender) { operations_.BTGetSetup1Click(sender); };
  for (forms::Button* b : {&setup_.portSetup.BTGetSetup1, &setup_.loggerControl.BTGetSetup2,
                           &setup_.loggerControl.BTBegin, &setup_.loggerControl.BTSleep,
                           &hardwareTab_.BTGetHardware, &hardwareTab_.BTKR7Defaults,
                           &analogTab_.BTGetAnalog})
    b->OnClick = getAndBegin;
  setup_.loggerControl.BTStop.OnClick = [this](Control&) { operations_.BTStopClick(); };
  setup_.loggerControl.BTClearMemory.OnClick = [this](Control&) {
    operations_.BTClearMemoryClick();
  };
  // This must follow the loop, which would otherwise overwrite it: the hardware button first marks
  // the operator's own request, then runs the shared handler.
  hardwareTab_.BTGetHardware.OnClick = [this, getAndBegin](Control& sender) {
    runFiles_.home.identity.OperatorAsked();
    getAndBegin(sender);
  };
}

// The start-up steps in their order; a later subsystem's step goes in its place.
void HostProgram::StartUp() {
  plots_.StartUp();
  ResetPortTables();
  pcLogger_.StartUp();
  pcInput_.ResetPcLoggerPacket(true);  // the first packet carries sequence 0
  hardware_.StartUp();
  portTest_.StartUp();
  link_.StartUp();
  stream_.StartUp();
  ShowFirstPage();
  runFiles_.directory.ClearRunDirectory();
  setup_.Startup();
  analog_.StartUp();
}

// The single-port test watches what the logger sends back, raw.
void HostProgram::ShowRawLoggerData() {
  // The tab is made visible before it is activated, and its menu check mark is set to match.
  main_.TSRealTime.SetVisible(true);
  main_.PageControl1.SetActivePage(&main_.TSRealTime);
  main_.MenuRealTime.SetChecked(true);
  // The change handler is called directly after the index is set, so the display switches to the
  // raw logger source.
  stream_.realTimeTab.RawSourceCB.SetItemIndex(kRawDisplaySourceRawLogger);
  stream_.Display().RawPortCBChange();
}

// Every port slot closed with setting code 6, the PC port slot table cleared.
void HostProgram::ResetPortTables() {
  pcSlots_.Clear();
  ports_.ResetPortSlots();
}

void HostProgram::ShowFirstPage() { main_.PageControl1.SetActivePage(&main_.TSPortSetup); }

// Holds the busy flag: ticks that come while a box of the loading is open
// are skipped, so nothing is polled before the start-up is done.
void HostProgram::FirstTick() {
  // firstTick_ is cleared before anything can open a box, so ticks arriving during loading take
  // the busy path and are skipped instead of starting this again.
  firstTick_ = false;
  busy_ = true;
  StartUp();
  // With no configuration path, the configuration, the last plot setup, the upload journal and the
  // ledger are all left unloaded.
  if (!hostConfigPath_.empty()) {
    hostConfig_.LoadHostConfig(hostConfigPath_);
    plots_.LoadLastPlotSetup(ConfigFolder());
    runFiles_.upload.SetJournalPath(ConfigFolder() + "/upload-in-progress");
    runFiles_.home.SetLedgerPath(ConfigFolder() + "/" + kLedgerFileName);
    runFiles_.upload.TellInterruptedUpload();
  }
  // A display mode is chosen here only when the loaded configuration set none.
  if (modes_.DisplayMode == kDisplayModeNone) modes_.SetupDisplayMode();
  // An index the list does not have chooses no port either.
  if (link_.hostPortForm.HostPortCB.ItemIndex() <= 0) link_.ConfigureHostPortFromClick();
  busy_ = false;
  // Watchers are told only after busy_ drops, since LoggerInputWatched can only now become true.
  InputWatchChanged();
}

StatusArrivals HostProgram::StatusArrivalsSoFar() const {
  // lastState stays empty until at least one status record has arrived, and also when the stored
  // record does not decode.
  StatusArrivals arrivals{records_.statusArrivals, std::nullopt};
  if (arrivals.count > 0)
    if (auto status = StatusRecord::Decode(records_.status)) arrivals.lastState = status->operationState;
  return arrivals;
}

// "Last.plt" is kept beside the host configuration file.
std::string HostProgram::ConfigFolder() const {
  // For example, "a/b/c.qvh" gives "a/b", "c.qvh" gives "." and "/c.qvh" gives "/".
  const auto slash = hostConfigPath_.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : hostConfigPath_.substr(0, slash);
}

void HostProgram::UpdatePcClock() {
  ClockReading now = clock_.Now();
  lastReading_ = now;
  pcLoggerTime_ = LoggerTimeOf(now);
  // The stream's PC time is in milliseconds: calendar 100 with hundredths 37 gives 100370.
  stream_.SetPcTime(now.calendar * 1000 + now.hundredths * 10);
  // The captions below change at most once per calendar second; lastClockSecond_ starts at -1, so
  // the first call always fills them.
  if (now.calendar == lastClockSecond_) return;
  lastClockSecond_ = now.calendar;
  const LocalTime& t = now.local;
  // The year is shown as its last two digits.
  main_.LBHostDandT.SetCaption(Format("%02d-%02d-%02d  %02d:%02d:%02d", t.month, t.day,
                                      t.year % 100, t.hour, t.minute, t.second));
  operations_.sleep.HostTime.SetCaption(Format("%02d:%02d:%02d", t.hour, t.minute, t.second));
  operations_.sleep.HostDate.SetCaption(Format("%02d/%02d/%02d", t.month, t.day, t.year % 100));
  stream_.SetHostClock(t);
  status_.PcSecondPassed();
}

void HostProgram::Timer55msTimer() {
  if (firstTick_) {
    FirstTick();
    return;
  }
  // A tick that finds busy_ set is dropped and only counted; nothing is queued for later.
  if (busy_) {
    ++skippedTicks_;
    return;
  }
  busy_ = true;
  ++tickCount_;
  // The clock is stepped before the pump, so data read in this tick gets this tick's time.
  UpdatePcClock();
  pcClock_.ReadPcClock();  // the PC time text
  link_.ShowTickLines();
  link_.ReopenLostPorts();
  PumpTick();
  // Also a chunk the pump has just put in the raw display holds the PC Logger back.
  if (!stream_.RawDisplayPending())
    pcInput_.PcLoggerTick(pcLogger_.tab.CBRecordPCTime.Checked(), pcLogger_.PcLoggerIntervalMs(),
                          kFirstPcPortSlot, kLastPcPortSlot);
  stream_.ReplayEndCheck();
  stream_.FastTickEnd();  // the pending raw display chunk into the memo
  plots_.VisitWaitingRecords();
  busy_ = false;
  // Watchers are told once per tick, after busy_ is cleared.
  InputWatchChanged();
}

// The tick's pump cycle, unless the raw display holds an unshown chunk. The
// link timers count fast ticks: input that wake-ups read since the last tick
// is this tick's input, as it would have been without them.
void HostProgram::PumpTick() {
  // Wake-ups since the last tick are merged into this tick, and their result is kept even when the
  // raw display blocks the pump.
  PumpResult result = wakeUpResult_;
  bool pumped = wokeSinceTick_;
  wakeUpResult_ = PumpResult::Nothing;
  wokeSinceTick_ = false;
  if (!stream_.RawDisplayPending()) {
    // The larger of the wake-up result and this cycle's result is reported.
    result = std::max(result, pump_.PumpReceive());
    pumped = true;
  }
  // When neither a wake-up nor this tick pumped, the link is not told, so its timers do not count
  // a cycle that read nothing.
  if (pumped) link_.PumpCycleDone(result);
}

bool HostProgram::LoggerInputWatched() const {
  return !firstTick_ && !busy_ && pump_.ReadsLoggerPort() && !stream_.RawDisplayPending() &&
         ports_.IsPortSlotOpen(kLoggerSlot) && !ports_.IsDeviceAway(kLoggerSlot);
}

void HostProgram::LoggerInputWaiting() {
  Prompter::TimerWork work(prompter_);
  if (LoggerInputWatched()) {
    // busy_ is held around the pump, so a tick that fires inside a box raised here is skipped.
    busy_ = true;
    // Several wake-ups before a tick keep the largest result, which the next PumpTick hands on.
    wakeUpResult_ = std::max(wakeUpResult_, pump_.PumpReceive());
    wokeSinceTick_ = true;
    busy_ = false;
  }
  // Called whether or not anything was pumped, so a watcher can stop listening once watching is no
  // longer possible.
  InputWatchChanged();
}

void HostProgram::InputWatchChanged() {
  if (onInputWatchChange) onInputWatchChange();
}

void HostProgram::Timer475msTimer() {
  while (records_.setupReceived) setup_.ShowSetup();
  while (hardware_.HardwareRecordWaiting()) hardware_.ShowHardwareRecord();
  // The flag is cleared after each pass even when the record does not decode, so a bad record is
  // dropped instead of looping.
  while (records_.statusReceived) {
    if (auto status = StatusRecord::Decode(records_.status)) {
      status_.ShowStatus(*status);
      const ClockReading now = clock_.Now();
      // The arrival time is in milliseconds, computed the same way as the PC time in
      // UpdatePcClock.
      runFiles_.home.identity.StatusArrived(*status, ports_.OpenComNumber(kLoggerSlot),
                                            now.calendar * 1000 + now.hundredths * 10);
    }
    records_.statusReceived = false;
  }
  auto& portList = link_.hostPortForm.HostPortCB;
  // The port list turns red while its first entry is selected.
  portList.SetColour(portList.ItemIndex() == 0 ? Colour::Red : Colour::Window);
  // The flash panel shows while badFlash is nonzero.
  main_.FlashPanel.SetVisible(records_.badFlash != 0);
}

void HostProgram::Timer1000msTimer() {
  link_.ShowSecondLines();
  stream_.RecordingStatusTick();
  stream_.UnitLinesTick();
  link_.ShowModErrors(stream_.ModErrorsTotal());
  runFiles_.upload.UploadTick();
  pcLogger_.ShowSampleInterval();
  // Loops are reported and then tickCount_ is reset, so each report covers about one second;
  // skippedTicks_ is never reset and counts the whole run.
  link_.ShowLoops(tickCount_, skippedTicks_);
  tickCount_ = 0;
  pcLogger_.ShowPcPortLines(dataStatusTab_.LBSurface, dataStatusTab_.LBSurfacePort);
  stream_.RecordFlagsTick();
}

void HostProgram::PageControl1Change() {
  stream_.PageChanged();
  // The directory is told whether the Upload tab is now the active page.
  runFiles_.directory.PageChanged(main_.PageControl1.ActivePage() == &main_.TSUpload);
}

void HostProgram::TTimeoutTimer() { runFiles_.upload.TTimeoutTimer(); }

void HostProgram::BTExitClick() {
  prompter_.Sound(Beep::Question);
  // Any answer but Ok leaves the program running, with nothing written or closed.
  if (prompter_.Ask("Program Termination", "EXIT Program?", Buttons::OkCancel, Icon::Question) !=
      Answer::Ok)
    return;
  // A configuration that cannot be written is told; leaving goes on.
  // The plot setup goes beside it; a folder that refused one file is told once.
  if (!hostConfigPath_.empty() && hostConfig_.WriteHostConfig(hostConfigPath_))
    plots_.SaveLastPlotSetup(ConfigFolder());
  // Every slot from 0 up to kPortSlots is closed, open or not.
  for (int slot = 0; slot < kPortSlots; ++slot) ports_.ClosePortSlot(slot);
  // Notices still queued from timer work are dropped before quitting, so none appear after the
  // program ends.
  prompter_.DropWaitingNotices();
  if (onQuit) onQuit();
}

}  // namespace qv
