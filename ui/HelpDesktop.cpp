/*
 * Fills the Help menu's desktop hooks from Qt: the runtime version, guide places near the
 * executable, and a local-file opener.
 */
#include "ui/HelpDesktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QUrl>

namespace qv::ui {

HelpMenu::Desktop DesktopForHelp() {
  HelpMenu::Desktop d;
  d.toolkit = std::string("Qt ") + qVersion();
  d.guidePlaces = UserGuidePlaces(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
  d.openInBrowser = [](const std::string& path) {
    // Paths cross the local file-name encoding both ways.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(path.c_str())));
  };
  return d;
}

}  // namespace qv::ui
