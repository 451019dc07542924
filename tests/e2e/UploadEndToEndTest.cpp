// A run file home over a real pseudo-terminal at 115200 baud: Get Logger
// Directory, select, upload, extract. (Faults, cancel and the questions are
// tested in virtual time.)
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/e2e/EndToEndFixture.h"
#include "tests/support/ScratchDir.h"

namespace qv {
namespace {

// Uses the shared fixture as it is: the simulator on its own thread and the headless host on the
// POSIX backend, opened on COM 1 by StartHostOnCom1.
class UploadEndToEnd : public testing::EndToEndFixture {};

TEST_F(UploadEndToEnd, ARunComesHomeAsItIsInTheFlash) {
  SimOptions options;
  options.line.baud = 115200;
  options.runs = 1;
  StartSimulator(options);
  StartHostOnCom1();
  // Puts the host's line at the simulator's speed; the Standby wait that follows shows the
  // logger's status now arrives at that speed.
  host.Link().hostPortForm.HostSetupCB.UserSelect(11);  // 115200
  ASSERT_TRUE(RunUntil([&] { return host.Logger().operationState == OperationState::Standby; }, kPatienceMs));

  UploadTab& tab = host.Upload();
  tab.BTGetDirectory.UserClick();
  ASSERT_TRUE(RunUntil([&] { return tab.LBProfiles.Lines().size() == 1; }, kPatienceMs));
  tab.LBProfiles.UserSetSelected(0, true);
  testing::ScratchDir dir("qvupload");
  // The save dialog is answered with run.xxx; the checks below find the run as run.001, with
  // Summary.001 beside it in the same directory.
  prompter.files.push_back(dir / "run.xxx");
  tab.BTUpload.UserClick();
  ASSERT_TRUE(RunUntil([&] { return !host.RunFiles().State().InProgress(); }, kPatienceMs));

  const std::vector<StoredRun> runs = Sim().Runs();
  ASSERT_EQ(runs.size(), 1u);
  std::ifstream in(dir / "run.001", std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
  // The uploaded file must equal, byte for byte, the run the simulator holds.
  EXPECT_TRUE(file == *runs[0].bytes);
  EXPECT_TRUE(std::filesystem::exists(dir / "Summary.001"));
  EXPECT_EQ(tab.UpLoadRun.Caption(), "Upload is Complete");
  EXPECT_TRUE(prompter.Notices().empty());
}

}  // namespace
}  // namespace qv
