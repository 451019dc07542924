// Every file the operator opens for reading through a dialog: the dialog
// takes a name that names no file, and the opener then tells so.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/HostFixture.h"

namespace qv {
namespace {

struct OpenerCase {
  const char* name;
  const char* file;  // a name the dialog took that names no file
  std::function<void(HostProgram&)> open;
};

class OpenDialogsTest : public testing::HostFixture,
                        public ::testing::WithParamInterface<OpenerCase> {};

TEST_P(OpenDialogsTest, ANameThatNamesNoFileIsTold) {
  StartOnCom1();
  const std::string path = std::string("/tmp/qvhost-no-such-folder/") + GetParam().file;
  prompter.files.push_back(path);
  GetParam().open(host);
  ASSERT_EQ(prompter.fileDialogs.size(), 1u);
  ASSERT_EQ(prompter.Notices().size(), 1u);
  EXPECT_EQ(prompter.Notices()[0].caption, "File Error");
  EXPECT_EQ(prompter.Notices()[0].text, "Unable to Read " + path);
}

const OpenerCase kOpeners[] = {
    {"LoggerSetup", "deployment.lst",
     [](HostProgram& h) { h.Setup().portSetup.BTOpenSetupFile1.UserClick(); }},
    {"HardwareConfiguration", "unit.hdw",
     [](HostProgram& h) { h.Hardware().BTLoadHardwareFile.UserClick(); }},
    {"AnalogCalibration", "unit.alg", [](HostProgram& h) { h.Analog().BTLoadAnalogFile.UserClick(); }},
    {"HostConfiguration", "ship.qvh", [](HostProgram& h) { h.Main().LoadHostSetupFile.UserClick(); }},
    {"PlotSetup", "ctd.plt", [](HostProgram& h) { h.Plots().setupTab.BTLoadPlotSetup.UserClick(); }},
    {"Replay", "cruise.arc",
     [](HostProgram& h) {
       h.Stream().recordTab.ReplayArchiveBT.SetVisible(true);  // as a host configuration shows it
       h.Stream().recordTab.ReplayArchiveBT.UserClick();
     }},
    {"ParseRunFiles", "run.007", [](HostProgram& h) { h.Upload().BTExtract.UserClick(); }},
};

std::string NameOf(const ::testing::TestParamInfo<OpenerCase>& c) { return c.param.name; }

INSTANTIATE_TEST_SUITE_P(Openers, OpenDialogsTest, ::testing::ValuesIn(kOpeners), NameOf);

}  // namespace
}  // namespace qv
