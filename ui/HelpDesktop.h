// What the Help menu needs from the desktop: the toolkit's version, where the
// running program's user guide may be, and the desktop's browser.
#pragma once

#include "app/HelpMenu.h"

namespace qv::ui {

HelpMenu::Desktop DesktopForHelp();

}  // namespace qv::ui
