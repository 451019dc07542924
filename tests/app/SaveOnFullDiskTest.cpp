// Every file the program saves whole, saved over an older one on a disk that
// is full: the older file stays as it was, and the failure is told once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "tests/support/FullDisk.h"
#include "tests/support/HostFixture.h"
#include "tests/support/ScratchDir.h"

namespace qv {
namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class SaveOnFullDiskTest : public testing::HostFixture {
 public:
  testing::ScratchDir dir{"qv-fullsave"};
};

TEST_F(SaveOnFullDiskTest, EverySavedFileIsKeptWholeAndTheFailureIsTold) {
  StartOnCom1();
  host.SetHostConfigPath(dir / "last.qvh");
  host.onQuit = [] {};
  struct Case {
    const char* file;
    std::function<void(HostProgram&)> save;  // a file dialog, if any, is answered with the file
  } cases[] = {
      {"setup.lst", [](HostProgram& h) { h.Setup().portSetup.BTSaveSetupFile2.UserClick(); }},
      {"unit.hdw", [](HostProgram& h) { h.Hardware().BTSaveHardwareFile.UserClick(); }},
      {"unit.alg", [](HostProgram& h) { h.Analog().BTSaveAnalogFile.UserClick(); }},
      {"cruise.qvh", [](HostProgram& h) { h.Main().StoreHostSetupFile.UserClick(); }},
      {"last.qvh", [](HostProgram& h) { h.Main().Exit1.UserClick(); }},
      {"plots.plt", [](HostProgram& h) { h.Plots().BTStorePlotSetupClick(); }},
      {"Last.plt", [this](HostProgram& h) { h.Plots().SaveLastPlotSetup(dir.Path().string()); }},
  };
  // The smallest of these files (the calibration's 44 bytes) outgrows the disk.
  constexpr std::uint64_t kRoomLeft = 16;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = dir / c.file;
    std::ofstream(path) << "kept";
    prompter.Clear();
    prompter.files = {path};
    {
      testing::FullDisk full(kRoomLeft);
      c.save(host);
    }
    EXPECT_EQ(Read(path), "kept");
    ASSERT_EQ(prompter.Notices().size(), 1u);
    EXPECT_EQ(prompter.Notices()[0].caption, "File Error");
    EXPECT_EQ(prompter.Notices()[0].text, "Unable to Write to " + path);

    // With room again the same save goes through.
    prompter.Clear();
    prompter.files = {path};
    c.save(host);
    EXPECT_TRUE(prompter.Notices().empty());
    EXPECT_NE(Read(path), "kept");
  }
  // Nothing but the saved files is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}),
            static_cast<long>(std::size(cases)));
}

}  // namespace
}  // namespace qv
