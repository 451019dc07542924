/*
 * Puts the main window in its start-up state. It sets the design size and the page control's
 * position, and adds all ten tabs in a fixed order. Seven menu items are hidden, and the auto time
 * update and auto baud items start checked. The plot, hardware and analog tabs start hidden, with
 * the port setup tab in front.
 */
#include "app/MainForm.h"

namespace qv {

MainForm::MainForm() : Form("TForm1") {
  window.Show();
  window.SetSize(kDesignWidth, kDesignHeight);
  PageControl1.SetBounds({kPagesLeft, kPagesTop, 0, 0});
  for (MenuItem* hidden : {&MenuNSQ3, &MenuAdvancedSettings, &MenuMooredTimeUpdate, &MenuReplay,
                           &MenuReplayControls, &MenuPlotSetup, &ShowHints})
    hidden->SetVisible(false);
  MenuAutoTimeUpdate.SetChecked(true);
  AutoBaudRateDetection.SetChecked(true);

  for (forms::TabSheet* tab : {&TSPortSetup, &TSLoggerControl, &TSDataStatus, &TSUpload,
                               &TSRealTime, &TSRecord, &TSAuxIn, &TSPlotSetup, &TSHardware,
                               &TSAnalog})
    PageControl1.AddPage(*tab);
  // Each tab's menu item carries the tab's visibility as its check mark.
  for (MenuItem* item : {&MenuPortSetup, &MenuLoggerControl, &MenuDataStatus, &MenuUpload,
                         &MenuRecord, &MenuRealTime, &MenuAuxIn})
    item->SetChecked(true);
  // These three tabs get no check mark above; the hardware and analog tabs are shown later through
  // their factory toggles.
  TSPlotSetup.SetVisible(false);
  TSHardware.SetVisible(false);
  TSAnalog.SetVisible(false);
  PageControl1.SetActivePage(&TSPortSetup);

  PStore.SetVisible(false);
  PStore.SetColour(forms::Colour::Yellow);
  // The flash panel stays hidden until a 475 ms tick sees a nonzero badFlash.
  FlashPanel.SetVisible(false);
  FlashPanel.SetColour(forms::Colour::Red);
  GBLoggerStatus.SetVisible(false);
}

}  // namespace qv
