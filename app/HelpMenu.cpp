/*
 * Answers the Help menu's two items. The About text is put together from the version, the build
 * id, the toolkit name and the configuration path, which is read only when the text is asked for.
 * The user guide lookup tries the candidate places in order, then hands the first existing file to
 * the desktop's browser or shows a notice. Until SetDesktop replaces the Desktop, only the fixed
 * places from the constructor are searched and no browser is tried.
 */
#include "app/HelpMenu.h"

#include <filesystem>

#include "common/Version.h"

namespace qv {

namespace {
constexpr char kUserGuideCaption[] = "User Guide";
}  // namespace

// The program-folder candidate is lexically normalised, so any ".." in the joined path is folded
// away. Each fixed place is skipped only when it equals the first entry, so a fixed place that the
// program-folder path already names is not listed twice.
std::vector<std::string> UserGuidePlaces(const std::string& programFolder) {
  std::vector<std::string> places;
  if (!programFolder.empty())
    places.push_back((std::filesystem::path(programFolder) / kUserGuideFromBinDir)
                         .lexically_normal()
                         .string());
  for (const char* place : {kUserGuideInstalled, kUserGuideInSource})
    if (places.empty() || places.front() != place) places.emplace_back(place);
  return places;
}

HelpMenu::HelpMenu(Prompter& prompter, std::function<std::string()> configPath)
    : prompter_(prompter), configPath_(std::move(configPath)) {
  // With an empty folder, only the two fixed places are searched until the window supplies its own
  // list.
  desktop_.guidePlaces = UserGuidePlaces("");
}

std::string HelpMenu::AboutText() const {
  // An unset callback or an empty path both show as "none" below.
  const std::string config = configPath_ ? configPath_() : std::string();
  std::string text = std::string("QV Host ") + kVersion + "\n";
  text += "The host program of the px5Plus, KR7 and Zed Plus data loggers.\n\n";
  text += std::string("Build:  ") + kBuildId + "\n";
  if (!desktop_.toolkit.empty()) text += "Toolkit:  " + desktop_.toolkit + "\n";
  text += "Host configuration:  " + (config.empty() ? std::string("none") : config);
  return text;
}

std::optional<std::string> HelpMenu::FindUserGuide() const {
  for (const std::string& place : desktop_.guidePlaces) {
    std::error_code ec;
    // The error_code overload makes a place that cannot be examined count as absent instead of
    // throwing, so the search goes on to the next one.
    if (std::filesystem::is_regular_file(place, ec)) return place;
  }
  return std::nullopt;
}

void HelpMenu::MenuAboutClick() {
  prompter_.Ask("About QV Host", AboutText(), Buttons::Ok, Icon::Information);
}

void HelpMenu::MenuUserGuideClick() {
  const std::optional<std::string> guide = FindUserGuide();
  if (!guide) {
    std::string text = "The User Guide was not found. It is installed as";
    for (const std::string& place : desktop_.guidePlaces) text += "\n" + place;
    prompter_.ShowNotice(kUserGuideCaption, text);
    return;
  }
  // An unset opener or one returning false falls through to a notice that at least gives the
  // guide's path.
  if (desktop_.openInBrowser && desktop_.openInBrowser(*guide)) return;
  prompter_.ShowNotice(kUserGuideCaption,
                       "No browser could be opened. The User Guide is\n" + *guide);
}

}  // namespace qv
