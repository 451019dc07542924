// The Help menu: what the About box tells, and the user guide found among
// its places and opened in the browser, or told where it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/HelpMenu.h"
#include "common/Version.h"
#include "tests/support/HostFixture.h"
#include "tests/support/ScratchDir.h"

namespace qv {
namespace {

class HelpMenuTest : public testing::HostFixture {
 public:
  HelpMenuTest() {
    host.SetHostConfigPath("/home/operator/.config/qvhost/last.qvh");
    Tick();  // start-up
    prompter.Clear();
  }
  // A desktop whose browser opens what it is asked to, or nothing.
  void UseDesktop(std::vector<std::string> places, bool browser) {
    host.Help().SetDesktop({"Qt 6.4.2", std::move(places), [this, browser](const std::string& path) {
                              opened.push_back(path);
                              return browser;
                            }});
  }
  std::string Guide(const std::string& name) {
    const std::string path = dir / name;
    std::ofstream(path) << "<html></html>";
    return path;
  }
  testing::ScratchDir dir;
  std::vector<std::string> opened;
};

TEST_F(HelpMenuTest, AboutTellsTheVersionBuildToolkitAndConfigurationFile) {
  UseDesktop({}, true);
  host.Main().MenuAbout.UserClick();
  ASSERT_EQ(prompter.boxes.size(), 1u);
  const auto& box = prompter.boxes[0];
  EXPECT_EQ(box.kind, ScriptedPrompter::BoxKind::Question);
  EXPECT_EQ(box.caption, "About QV Host");
  EXPECT_EQ(box.buttons, Buttons::Ok);
  for (const std::string& part :
       {std::string("QV Host ") + kVersion, std::string("Build:  ") + kBuildId,
        std::string("Toolkit:  Qt 6.4.2"),
        std::string("Host configuration:  /home/operator/.config/qvhost/last.qvh")})
    EXPECT_NE(box.text.find(part), std::string::npos) << part << " in\n" << box.text;
  EXPECT_TRUE(prompter.beeps.empty());
}

TEST_F(HelpMenuTest, TheUserGuideOpensTheFirstPlaceThatHoldsIt) {
  const std::string second = Guide("second.html");
  UseDesktop({dir / "missing.html", second, Guide("third.html")}, true);
  host.Main().MenuUserGuide.UserClick();
  EXPECT_EQ(opened, std::vector<std::string>{second});
  EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(HelpMenuTest, WhenNoBrowserOpensItOrItIsNowhereTheNoticeSaysWhereItIs) {
  const std::string guide = Guide("user-guide.html");
  UseDesktop({guide}, false);
  host.Main().MenuUserGuide.UserClick();
  ASSERT_EQ(prompter.Notices().size(), 1u);
  EXPECT_EQ(prompter.Notices()[0].caption, "User Guide");
  EXPECT_EQ(prompter.Notices()[0].text, "No browser could be opened. The User Guide is\n" + guide);

  prompter.Clear();
  const std::string nowhere = dir / "gone/user-guide.html";
  UseDesktop({nowhere}, true);
  host.Main().MenuUserGuide.UserClick();
  EXPECT_TRUE(opened.size() == 1u);  // nothing more was opened
  ASSERT_EQ(prompter.Notices().size(), 1u);
  EXPECT_EQ(prompter.Notices()[0].text, "The User Guide was not found. It is installed as\n" + nowhere);
}

// Beside an installation of the programs first, then where this build
// installs it, then the source tree's copy, which this build has.
TEST(UserGuidePlaces, BesideTheProgramsThenInstalledThenTheSourceTree) {
  const std::vector<std::string> places = UserGuidePlaces("/opt/qvhost/bin");
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0], "/opt/qvhost/share/doc/qvhost/user-guide.html");
  EXPECT_EQ(places[1], kUserGuideInstalled);
  EXPECT_EQ(places[2], kUserGuideInSource);
  EXPECT_TRUE(std::filesystem::is_regular_file(places[2]));
  EXPECT_EQ(UserGuidePlaces("").size(), 2u);
}

}  // namespace
}  // namespace qv
