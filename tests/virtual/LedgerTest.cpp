// Runs safely home, after the download ledger, in virtual time against the
// simulated logger: the marks on the run list, "Select New Runs", and the
// warning Clear Memory gives before runs would be lost; a file changed on
// disk, the program started again, another logger with the same runs, a
// moved cruise folder adopted again and damaged ledger lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/HostProgram.h"
#include "common/Format.h"
#include "sim/SimOptions.h"
#include "tests/support/DaylightSavingZone.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/SimSerialBackend.h"
#include "tests/support/VirtualTime.h"
#include "upload/ledger/DownloadLedger.h"
#include "upload/ledger/LedgerFolder.h"

namespace qv {
namespace {

using testing::SimSerialBackend;
using testing::VirtualTime;

// The item selected in the host's line setting list so that the host's port matches the simulated
// logger's 115200 baud.
constexpr int k115200 = 11;  // the host's line setting item
// Calendar seconds the fake clock starts at; the ledger's arrival times and AdoptFolder's time
// argument are read against this value.
constexpr std::int64_t kWinterNoon = 1800032400;

// One run of the host program with a configuration folder, and its logger
// (3 runs made from the same seed, so every logger holds the same runs) on
// COM 1 at 115200 baud, on a fake clock of its own.
struct Session {
  // Registers the main form's timers with virtual time, connects a logger holding 3 runs with the
  // given serial number on COM 1, then sets up the host's port; `ready` records whether Standby
  // came within 5 s rather than failing here, so Start can report it.
  Session(const std::filesystem::path& config, std::int16_t serialNumber) {
    for (forms::Timer* t : {&m.Timer55ms, &m.Timer475ms, &m.Timer1000ms, &m.TTimeout, &m.RTTimeout})
      time.Add(*t);
    // Each step of virtual time also advances the backend, so the simulated logger answers on the
    // same clock as the host's timers.
    time.AddPeer([this](std::int64_t nowMs) { backend.AdvanceTo(nowMs); });
    host.SetHostConfigPath((config / "last.qvh").string());
    SimOptions options;
    options.runs = 3;
    options.serialNumber = serialNumber;
    options.line.baud = 115200;
    backend.Connect(options, 1);
    // Waits for the first 55 ms tick before touching the port form.
    time.RunUntil([&] { return time.Fired(m.Timer55ms) > 0; }, 1000);
    host.Link().hostPortForm.HostPortCB.UserSelect(1);
    m.MenuAdvanced.UserClick();
    host.Link().hostPortForm.HostSetupCB.UserSelect(k115200);
    ready = time.RunUntil([&] { return host.Logger().operationState == OperationState::Standby; }, 5000);
  }

  UploadTab& Tab() { return host.Upload(); }
  forms::ListBox& List() { return host.Upload().LBProfiles; }
  // How many runs the simulated logger holds in memory: the line count a directory must reach, and
  // the way to see that Clear Memory took effect.
  std::size_t FlashRuns() const { return backend.Logger().Logger().Runs().size(); }
  // Succeeds only if the list reaches one line per run within 5 s; the comma expression then adds
  // the half second and still yields true, and the short circuit skips that wait on failure.
  bool GetDirectory() {
    Tab().BTGetDirectory.UserClick();
    // Its lines, and the marks once the logger's serial number has come.
    return time.RunUntil([&] { return List().Lines().size() == FlashRuns(); }, 5000) &&
           (time.RunFor(500), true);
  }
  // Queues a file name for the save prompt; the runs land beside it as run.001, run.002 and so on,
  // as the ledger check below shows, and success needs the caption to read "Upload is Complete"
  // once the transfer stops.
  bool Upload(const std::vector<int>& lines, const std::filesystem::path& folder) {
    for (int line : lines) List().UserSetSelected(line, true);
    prompter.files.push_back((folder / "run.xxx").string());
    Tab().BTUpload.UserClick();
    return time.RunUntil([&] { return !host.RunFiles().State().InProgress(); }, 120000) &&
           Tab().UpLoadRun.Caption() == "Upload is Complete";
  }
  // Indices of marked lines, ascending; an empty vector compares equal to kNone.
  std::vector<int> Marked() {
    std::vector<int> marked;
    for (int j = 0; j < static_cast<int>(List().Lines().size()); ++j)
      if (List().Marked(j)) marked.push_back(j);
    return marked;
  }
  std::vector<int> Selected() {
    std::vector<int> selected;
    for (int j = 0; j < static_cast<int>(List().Lines().size()); ++j)
      if (List().Selected(j)) selected.push_back(j);
    return selected;
  }
  // Clear Memory, with `answers` for its boxes; the questions it asked.
  std::vector<ScriptedPrompter::Box> ClearMemory(std::deque<Answer> answers) {
    // Clearing first leaves only the boxes this click raises.
    prompter.Clear();
    prompter.answers = std::move(answers);
    host.Setup().loggerControl.BTClearMemory.UserClick();
    std::vector<ScriptedPrompter::Box> questions;
    // Notices are dropped, so only questions are counted against each scenario's expected sequence
    // of questions.
    for (const auto& box : prompter.boxes)
      if (box.kind == ScriptedPrompter::BoxKind::Question) questions.push_back(box);
    return questions;
  }

  // Members initialise in declaration order: backend, host and time are built from the clock, and
  // m refers into host, so this order must hold.
  FakeClock clock{kWinterNoon};
  ScriptedPrompter prompter;
  SimSerialBackend backend{clock};
  HostProgram host{clock, prompter, backend};
  MainForm& m = host.Main();
  VirtualTime time{clock};
  bool ready = false;
};

// Each Session of one test shares the config folder, so the ledger written by one program run is
// read by the next.
class LedgerTest : public ::testing::Test {
 public:
  testing::DaylightSavingZone zone;
  testing::ScratchDir config{"qvconfig"};
  testing::ScratchDir cruise{"qvcruise"};
  std::string LedgerPath() const { return config / kLedgerFileName; }
  std::unique_ptr<Session> Start(std::int16_t serialNumber = 417) {
    auto s = std::make_unique<Session>(config.Path(), serialNumber);
    EXPECT_TRUE(s->ready);
    return s;
  }
};

const std::vector<int> kNone;

TEST_F(LedgerTest, TwoOfThreeHomeThenClearMemoryNamesTheThirdAndItsBoxHoldsNothingUp) {
  auto s = Start();
  ASSERT_TRUE(s->GetDirectory());
  EXPECT_EQ(s->Marked(), kNone);
  ASSERT_TRUE(s->Upload({0, 1}, cruise.Path()));
  EXPECT_EQ(s->Marked(), (std::vector<int>{0, 1}));
  const LedgerContents ledger = DownloadLedger(LedgerPath()).Read().contents;
  ASSERT_EQ(ledger.lines.size(), 2u);
  EXPECT_EQ(ledger.lines[1].model, 2);
  EXPECT_EQ(ledger.lines[1].serial, 417);
  EXPECT_EQ(ledger.lines[1].run, 2);
  EXPECT_EQ(ledger.lines[1].path, cruise / "run.002");
  // Arrival is compared to the minute of the fake clock's current time.
  EXPECT_EQ(ledger.lines[1].arrived / 60, s->clock.Now().calendar / 60);

  // The warning stays open half a minute: the link runs on meanwhile.
  std::uint64_t statusesInBox = 0;
  // Runs 30 s of virtual time while the warning is open and counts the status records that arrived
  // meanwhile.
  s->prompter.whileOpen = [&](const ScriptedPrompter::Box& box) {
    // Any other box returns at once.
    if (box.caption != "Runs Not on This PC") return;
    const std::uint64_t before = s->host.Records().statusArrivals;
    s->time.RunFor(30000);
    statusesInBox = s->host.Records().statusArrivals - before;
  };
  auto asked = s->ClearMemory({Answer::Cancel});
  ASSERT_EQ(asked.size(), 1u) << "Cancel: the program's own question is not asked";
  EXPECT_EQ(asked[0].caption, "Runs Not on This PC");
  EXPECT_EQ(asked[0].text, "Run 3 of this KR-7 is not on this PC. Clear the logger's memory anyway?");
  EXPECT_EQ(asked[0].buttons, Buttons::OkCancel);
  EXPECT_EQ(asked[0].icon, Icon::Exclamation);
  EXPECT_TRUE(asked[0].cautious) << "Cancel is the default";
  // At one status record a second, 30 s gives about 30; 25 leaves slack while still proving the
  // link kept running under the box.
  EXPECT_GE(statusesInBox, 25u);
  EXPECT_EQ(s->host.SkippedTicks(), 0);
  s->prompter.whileOpen = nullptr;
  s->time.RunFor(5000);
  // Cancel leaves every run in the logger's memory.
  EXPECT_EQ(s->FlashRuns(), 3u);

  // OK goes on to the program's own question, which decides.
  asked = s->ClearMemory({Answer::Ok, Answer::No});
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].caption, "Runs Not on This PC");
  EXPECT_EQ(asked[1].caption, "Clear Memory");
  s->time.RunFor(5000);
  EXPECT_EQ(s->FlashRuns(), 3u);

  ASSERT_TRUE(s->GetDirectory());
  ASSERT_TRUE(s->Upload({2}, cruise.Path()));
  EXPECT_EQ(s->Marked(), (std::vector<int>{0, 1, 2}));
  // With all three runs home only the program's question is asked, and Yes empties the memory.
  asked = s->ClearMemory({Answer::Yes});
  ASSERT_EQ(asked.size(), 1u) << "every run home: nothing new is asked";
  EXPECT_EQ(asked[0].caption, "Clear Memory");
  ASSERT_TRUE(s->time.RunUntil([&] { return s->FlashRuns() == 0; }, 10000));
}

TEST_F(LedgerTest, ARunFileChangedOrRemovedAfterItCameHomeIsNoLongerHome) {
  auto s = Start();
  ASSERT_TRUE(s->GetDirectory());
  ASSERT_TRUE(s->Upload({0, 1, 2}, cruise.Path()));
  EXPECT_EQ(s->Marked(), (std::vector<int>{0, 1, 2}));
  // Opening for in and out does not truncate, so this overwrites only the first byte; the changed
  // content is enough to unmark run 2, and the removed file unmarks run 3.
  std::fstream(cruise / "run.002", std::ios::in | std::ios::out | std::ios::binary).write("\x7f", 1);
  std::filesystem::remove(cruise / "run.003");

  ASSERT_TRUE(s->GetDirectory());
  EXPECT_EQ(s->Marked(), (std::vector<int>{0}));
  // Select New Runs selects exactly the unmarked lines, here 1 and 2.
  s->Tab().BTSelectNewRuns.UserClick();
  EXPECT_EQ(s->Selected(), (std::vector<int>{1, 2}));
  const auto asked = s->ClearMemory({Answer::Cancel});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "Runs 2 and 3 of this KR-7 are not on this PC. Clear the logger's memory anyway?");
}

TEST_F(LedgerTest, WithoutADirectorySinceTheLastRunBeganClearMemoryCannotTell) {
  const std::string cannotTell =
      "No directory was read from this KR-7 since its last run began, so this PC cannot tell whether "
      "all of its runs are here. Clear the logger's memory anyway?";
  // A fresh session has read no directory, so the question names no runs.
  auto s = Start();
  auto asked = s->ClearMemory({Answer::Cancel});
  ASSERT_EQ(asked.size(), 1u) << "no directory read at all";
  EXPECT_EQ(asked[0].caption, "Runs Not Checked");
  EXPECT_EQ(asked[0].text, cannotTell);

  ASSERT_TRUE(s->GetDirectory());
  ASSERT_TRUE(s->Upload({0, 1, 2}, cruise.Path()));
  // No keeps the memory; Standby is awaited before a new run is begun.
  EXPECT_EQ(s->ClearMemory({Answer::No})[0].caption, "Clear Memory");
  auto state = [&] { return s->host.Logger().operationState; };
  ASSERT_TRUE(s->time.RunUntil([&] { return state() == OperationState::Standby; }, 10000));
  s->host.Setup().loggerControl.BTBegin.UserClick();
  ASSERT_TRUE(s->time.RunUntil([&] { return LoggerIdentity::RunInProgress(state()); }, 5000));
  s->host.Setup().loggerControl.BTStop.UserClick();
  // Stopping adds the fourth run; the wait for the run to end follows so the next question sees a
  // finished run made after the last directory.
  ASSERT_TRUE(s->time.RunUntil([&] { return s->FlashRuns() == 4u; }, 20000));
  ASSERT_TRUE(s->time.RunUntil([&] { return !LoggerIdentity::RunInProgress(state()); }, 20000));
  asked = s->ClearMemory({Answer::Cancel});
  ASSERT_EQ(asked.size(), 1u) << "a run began after the directory";
  EXPECT_EQ(asked[0].text, cannotTell);
  ASSERT_TRUE(s->GetDirectory());
  // A new directory restores the marks for runs 1 to 3 and names only run 4.
  EXPECT_EQ(s->Marked(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(s->ClearMemory({Answer::Cancel})[0].text,
            "Run 4 of this KR-7 is not on this PC. Clear the logger's memory anyway?");
}

// The first session's scope ends before the ledger is appended to, so its program run is over when
// the file is changed.
TEST_F(LedgerTest, AfterARestartTheMarksComeBackForThisLoggerOnlyAndFollowAnAdoptedFolder) {
  {
    auto first = Start();
    ASSERT_TRUE(first->GetDirectory());
    ASSERT_TRUE(first->Upload({0, 1}, cruise.Path()));
  }
  // Two lines a foreign program or a damaged disk left.
  std::ofstream(LedgerPath(), std::ios::app) << "QVL1\tKR7\t417\t3\n\x01\x02 not a line at all\n";

  // A new program run on the same config folder reads the ledger back, skipping both appended
  // lines and saying so in one notice.
  auto again = Start();
  ASSERT_TRUE(again->GetDirectory());
  EXPECT_EQ(again->Marked(), (std::vector<int>{0, 1}));
  again->Tab().BTSelectNewRuns.UserClick();
  EXPECT_EQ(again->Selected(), (std::vector<int>{2}));
  ASSERT_EQ(again->prompter.Notices().size(), 1u);
  EXPECT_EQ(again->prompter.Notices()[0].caption, "Download Ledger");
  EXPECT_EQ(again->prompter.Notices()[0].text,
            "Lines 6 and 7 of the download ledger " + LedgerPath() + " could not be read and are skipped.");
  // The host asked for the serial number itself: the factory tab shows nothing of it.
  EXPECT_TRUE(again->host.Hardware().HardwarePanel.Visible());
  EXPECT_FALSE(again->host.HardwareConfig().HardwareCurrent());

  // The cruise's folder moved: its runs are not home until it is adopted.
  testing::ScratchDir elsewhere("qvmoved");
  // Moving the folder leaves the ledger's recorded paths pointing nowhere, so no run is marked.
  const std::filesystem::path moved = elsewhere.Path() / "cruise";
  std::filesystem::rename(cruise.Path(), moved);
  ASSERT_TRUE(again->GetDirectory());
  EXPECT_EQ(again->Marked(), kNone);
  // AdoptFolder turns the ledger's contents and the moved folder into two new lines; once
  // appended, runs 1 and 2 are marked again.
  const Adoption adoption = AdoptFolder(DownloadLedger(LedgerPath()).Read().contents, moved, kWinterNoon);
  ASSERT_EQ(adoption.lines.size(), 2u);
  ASSERT_TRUE(DownloadLedger(LedgerPath()).Append(adoption.lines));
  ASSERT_TRUE(again->GetDirectory());
  EXPECT_EQ(again->Marked(), (std::vector<int>{0, 1}));
  std::filesystem::rename(moved, cruise.Path());
  // Ends this program run before the other logger's session starts on the same config folder.
  again.reset();

  // Another logger with the very same runs, on the same PC.
  auto other = Start(418);
  ASSERT_TRUE(other->GetDirectory());
  EXPECT_EQ(other->Marked(), kNone);
  other->Tab().BTSelectNewRuns.UserClick();
  EXPECT_EQ(other->Selected(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(other->ClearMemory({Answer::Cancel})[0].text,
            "Runs 1, 2 and 3 of this KR-7 are not on this PC. Clear the logger's memory anyway?");
}

}  // namespace
}  // namespace qv
