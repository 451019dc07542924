// The Run Overview after an extraction, in virtual time: a run uploaded from
// a logger whose instrument on one port never sent a byte shows that port
// silent in its table and flat in its chart, and "Parse Run Files" shows the
// overview of the run it extracts.
#include <algorithm>
#include <string>

#include "tests/support/ScratchDir.h"
#include "upload/extraction/RunCoverage.h"
#include "tests/support/VirtualHostFixture.h"

namespace qv {
namespace {

class RunOverviewTest : public testing::VirtualHostFixture {
 public:
  RunOverviewForm& Overview() { return host.Extraction().Overview().form; }
  // The upload of the logger's run `index` (0-based) into the scratch folder.
  void UploadRun(int index) {
    UploadTab& tab = host.Upload();
    tab.BTGetDirectory.UserClick();
    ASSERT_TRUE(RunUntil([&] { return tab.LBProfiles.Lines().size() > static_cast<std::size_t>(index); }, 5000));
    tab.LBProfiles.UserSetSelected(index, true);
    prompter.files.push_back(dir / "run.xxx");
    tab.BTUpload.UserClick();
    ASSERT_TRUE(RunUntil([&] { return !host.RunFiles().State().InProgress(); }, 120000));
  }
  std::string Line(int loggerId, int port) {
    for (const std::string& line : Overview().MemoCoverage.Lines())
      if (line.starts_with(std::string(6 - std::to_string(loggerId).size(), ' ') + std::to_string(loggerId) + " " +
                           std::string(4 - std::to_string(port).size(), ' ') + std::to_string(port) + " "))
        return line;
    return "";
  }
  testing::ScratchDir dir{"qvoverview"};
};

TEST_F(RunOverviewTest, AnUploadedRunShowsItsSilentInstrumentAtAGlance) {
  SimOptions options;
  options.line.baud = 115200;
  options.runs = 3;
  options.silentPort = 2;
  StartLogger(options);
  StartHostOnCom1();
  host.Link().hostPortForm.HostSetupCB.UserSelect(11);
  ASSERT_TRUE(RunUntil([&] { return host.Logger().operationState == OperationState::Standby; }, 5000));
  EXPECT_FALSE(Overview().window.Shown());

  UploadRun(2);  // recorded as the logger's data packets
  ASSERT_TRUE(Overview().window.Shown());
  EXPECT_EQ(Overview().LBRunFile.Caption(), "Run File:  " + (dir / "run.003"));
  const int id = ReadRunSummary(dir / "run.003")->unitId;
  EXPECT_TRUE(Line(id, 2).ends_with("  silent")) << Line(id, 2);
  EXPECT_FALSE(Line(id, 1).ends_with("  silent")) << Line(id, 1);
  const std::string& last = Overview().MemoCoverage.Lines().back();
  EXPECT_TRUE(last.starts_with("Logger " + std::to_string(id) + ": ") && last.ends_with(" records, sequence unbroken"))
      << last;

  const auto& series = Overview().chart.AllSeries();
  const auto silent = std::find_if(series.begin(), series.end(), [&](const auto& s) {
    return s.name == "Logger " + std::to_string(id) + " Port 2 (silent)";
  });
  ASSERT_NE(silent, series.end());
  EXPECT_TRUE(silent->silent);
  ASSERT_FALSE(silent->points.empty());
  EXPECT_TRUE(std::all_of(silent->points.begin(), silent->points.end(), [](const auto& p) { return p.second == 0.0; }));
  const auto busy = std::find_if(series.begin(), series.end(), [&](const auto& s) {
    return s.name == "Logger " + std::to_string(id) + " Port 1";
  });
  ASSERT_NE(busy, series.end());
  EXPECT_TRUE(std::all_of(busy->points.begin(), busy->points.end(), [](const auto& p) { return p.second > 0.0; }));

  // Closed, it comes back with the next extraction, here "Parse Run Files"
  // of a run recorded as raw records under "QV Archive": it says what was left out.
  Overview().BTClose.UserClick();
  EXPECT_FALSE(Overview().window.Shown());
  UploadRun(0);
  ASSERT_TRUE(Overview().window.Shown());
  Overview().window.UserClose();
  prompter.files.push_back(dir / "run.001");
  host.Upload().BTExtract.UserClick();
  ASSERT_TRUE(Overview().window.Shown());
  EXPECT_EQ(Overview().LBRunFile.Caption(), "Run File:  " + (dir / "run.001"));
  EXPECT_TRUE(Overview().MemoCoverage.Lines().back().starts_with("Raw records of the run were not extracted"));
  EXPECT_TRUE(prompter.Notices().empty());
}

}  // namespace
}  // namespace qv
