// The Help menu: what this program is ("About QV Host") and its user guide
// ("User Guide"), opened in the desktop's browser or else told where it is.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Prompter.h"

namespace qv {

// Where the user guide may be, most likely first: beside an installation
// of the programs in `programFolder` (none when empty), where this build
// installs it, and the source tree's copy for programs run from the build.
std::vector<std::string> UserGuidePlaces(const std::string& programFolder);

class HelpMenu {
 public:
  // What only the window system knows, handed in by the window.
  struct Desktop {
    std::string toolkit;                   // the toolkit's name and version
    std::vector<std::string> guidePlaces;  // UserGuidePlaces() of the running program
    // Opens a file in the desktop's browser; false when none opened it.
    std::function<bool(const std::string& path)> openInBrowser;
  };

  // `configPath`: the host configuration file in use.
  HelpMenu(Prompter& prompter, std::function<std::string()> configPath);

  void SetDesktop(Desktop desktop) { desktop_ = std::move(desktop); }

  std::string AboutText() const;
  // The first of the places that holds the guide.
  std::optional<std::string> FindUserGuide() const;

  void MenuAboutClick();
  void MenuUserGuideClick();

 private:
  Prompter& prompter_;
  std::function<std::string()> configPath_;
  Desktop desktop_;
};

}  // namespace qv
