/*
 * Lays out the host window for each display mode from two tables. kMenuRows gives, per mode
 * column, how each menu item's visibility and check mark change; kSetupRows presets the logger
 * control lists. A request flows through Request, SetupDisplayMode, ApplyModeLayout and
 * ApplyMenuItems, then ApplyTabMenus makes each tab's visibility follow its menu item's check
 * mark. The tab commands change only check marks and then call ApplyTabMenus, so the check marks
 * are the state the tabs obey. Modes 6 and 7 have no column: they skip the layout but still become
 * DisplayMode.
 */
#include "setup/DisplayModes.h"

#include <initializer_list>

#include "setup/LoggerSetup.h"

namespace qv {

using forms::Control;
using forms::MenuItem;

namespace {

// The six modes that lay the window out, in the order of the tables' columns.
constexpr int kLaidOutModes[] = {kDisplayModeNone,    kDisplayModeAnalog,
                                 kDisplayModeMoored,  kDisplayModeProfile,
                                 kDisplayModeRealTimeOutput, kDisplayModeAdvanced};

// A linear search over kLaidOutModes. Moored (2) gives column 2; modes 6, 7 and 0 give -1.
int ColumnOf(int mode) {
  for (int c = 0; c < 6; ++c)
    if (kLaidOutModes[c] == mode) return c;
  return -1;
}

// A menu item in each mode: "V" shown, "H" hidden, "-" left as it is; a
// second letter "c" checked, "u" unchecked, none left as it is.
struct MenuRow {
  // A function reaching the item inside a given ModeLayout, since the layout holds references and
  // the table is static.
  MenuItem& (*item)(ModeLayout&);
  // One cell for each column of kLaidOutModes, in the same order.
  const char* cell[6];
};

// A captureless lambda, so it converts to the row's function pointer.
#define QV_ITEM(name) [](ModeLayout& l) -> MenuItem& { return l.name; }
// For example, MenuAutoTimeUpdate in Profile (column 3) is "Vc": shown and checked. MenuReplay in
// columns 4 and 5 is "-u": its visibility is left alone and it is unchecked.
const MenuRow kMenuRows[] = {
    //                                   -1    1     2     3     4     5
    {QV_ITEM(Menupx5PassThru),        {"H",  "H",  "H",  "H",  "H",  "H"}},
    {QV_ITEM(MenuAnnotateFile),       {"H",  "H",  "H",  "H",  "V",  "V"}},
    {QV_ITEM(MenuLoggerTimeUpdate),   {"H",  "H",  "V",  "V",  "V",  "V"}},
    {QV_ITEM(MenuAutoTimeUpdate),     {"Hu", "Hu", "Vu", "Vc", "Vc", "Vc"}},
    {QV_ITEM(MenuUpdateTimeNow),      {"H",  "H",  "V",  "V",  "V",  "V"}},
    {QV_ITEM(MenuAdvancedSettings),   {"H",  "-",  "-",  "-",  "-",  "-"}},
    {QV_ITEM(MenuChangeLoggerID),     {"H",  "H",  "H",  "H",  "V",  "V"}},
    {QV_ITEM(MenuMooredTimeUpdate),   {"H",  "H",  "Hu", "H",  "H",  "H"}},
    {QV_ITEM(MenuAuxInSetup),         {"H",  "H",  "H",  "H",  "V",  "V"}},
    {QV_ITEM(MenuLoggerPortSetup),    {"H",  "V",  "V",  "V",  "V",  "V"}},
    {QV_ITEM(MenuLoggerTabs),         {"H",  "V",  "V",  "V",  "V",  "V"}},
    {QV_ITEM(MenuPortSetup),          {"Hu", "Vc", "Vc", "Vc", "Vc", "Vc"}},
    {QV_ITEM(MenuLoggerControl),      {"Hu", "Vc", "Vc", "Vc", "Vc", "Vc"}},
    {QV_ITEM(MenuDataStatus),         {"Hu", "Hu", "Vc", "Vc", "Vc", "Vc"}},
    {QV_ITEM(MenuUpload),             {"Hu", "Hu", "Vc", "Vc", "Hu", "Vc"}},
    {QV_ITEM(MenuRealTimeTabs),       {"H",  "V",  "H",  "H",  "V",  "V"}},
    {QV_ITEM(MenuAuxIn),              {"Hu", "Hu", "Hu", "Hu", "Vc", "Vc"}},
    // Advanced User shows everything, the plot setup command included.
    {QV_ITEM(MenuPlotSetup),          {"Hu", "Hu", "Hu", "Hu", "Vu", "Vu"}},
    {QV_ITEM(MenuRecord),             {"Hu", "Hu", "Hu", "Hu", "Vc", "Vc"}},
    {QV_ITEM(MenuRealTime),           {"Hu", "Vc", "Hu", "Hu", "Vc", "Vc"}},
    {QV_ITEM(MenuReplay),             {"Hu", "Hu", "Hu", "Hu", "-u", "-u"}},
    // Every mode hides the replay controls; these two offer them back.
    {QV_ITEM(MenuReplayControls),     {"Hu", "Hu", "Hu", "Hu", "Vu", "Vu"}},
};
#undef QV_ITEM

// The setup choices each mode presets: the item of each list, whether the
// lists and their labels are shown, and "Start Sample When Powered".
struct SetupRow {
  // Item indexes into ModeCB, FileCB and OutputCB, applied in that order by ApplyModeLayout.
  int modeItem;
  int fileItem;
  int outputItem;
  bool listsShown;
  bool autoStart;
};
// Indexed by the column from ColumnOf, so the rows must stay in kLaidOutModes order.
const SetupRow kSetupRows[] = {
    {0, 0, 0, false, false},  // -1 none
    {3, 0, 3, false, true},   // 1 "Analog Mode", "No Data Storage", "Analog Data"
    {1, 1, 0, false, false},  // 2 "Moored Mode", "QV Archive Files", "Status"
    {0, 1, 0, false, false},  // 3 "Profile Mode"
    {2, 0, 1, false, false},  // 4 "Real Time Mode", "Real Time Data + Status"
    {2, 0, 1, true, false},   // 5 the advanced user chooses freely
};

// The page control's margins to the window's right and bottom edges.
constexpr int kRightMargin = 12;
constexpr int kBottomMargin = 70;

}  // namespace

// The handlers Bind installs capture this, which is why copying is deleted.
DisplayModes::DisplayModes(Wiring wiring) : w_(std::move(wiring)) { Bind(); }

// on wraps an action that takes no arguments as an OnClick that ignores its sender.
void DisplayModes::Bind() {
  ModeLayout& l = w_.layout;
  auto on = [](MenuItem& item, std::function<void()> f) {
    item.OnClick = [f = std::move(f)](Control&) { f(); };
  };
  on(l.MenuAnalog, [this] { MenuAnalogClick(); });
  on(l.MenuMoored, [this] { MenuMooredClick(); });
  on(l.MenuProfile, [this] { MenuProfileClick(); });
  on(l.MenuRealTimeOutput, [this] { MenuRealTimeOutputClick(); });
  on(l.MenuAdvanced, [this] { MenuIFeelLuckyClick(); });
  on(l.MenuNSQ3, [this] { MenuNSQ3Click(); });
  on(l.Menupx5PassThru, [this] { Menupx5PassThruClick(); });
  // These eight items share one handler, which needs the sender to know which check mark to flip.
  for (MenuItem* toggle : {&l.MenuPortSetup, &l.MenuLoggerControl, &l.MenuDataStatus, &l.MenuUpload,
                           &l.MenuAuxIn, &l.MenuPlotSetup, &l.MenuRecord, &l.MenuRealTime})
    toggle->OnClick = [this](Control& sender) { ToggleTab(static_cast<MenuItem&>(sender)); };
  on(l.MenuDisplaylLoggerTabs, [this] { MenuDisplaylLoggerTabsClick(); });
  on(l.MenuHideLoggerTabs, [this] { MenuHideLoggerTabsClick(); });
  on(l.DisplayAllHostTabs1, [this] { DisplayAllHostTabs1Click(); });
  on(l.HideAllRealTimeTabs, [this] { HideAllRealTimeTabsClick(); });
  on(l.MenuMooredTimeUpdate, [this] { MooredTimeUpdatesClick(); });
  on(l.MenuReplayControls, [this] { MenuReplayControlsClick(); });
  l.window.OnResize = [this](Control&) { FormResize(); };
  // Called once here so the page control fits before any resize event.
  FormResize();
}

void DisplayModes::Request(int mode) {
  RequestedDisplayMode = static_cast<std::int16_t>(mode);
  w_.setup.SetSetupCurrent(false);
  SetupDisplayMode();
}

// DisplayMode is set whether or not the mode has a layout column, and the request is then reset to
// 0.
void DisplayModes::SetupDisplayMode() {
  const int request = RequestedDisplayMode;
  if (ColumnOf(request) >= 0) ApplyModeLayout(request);
  ShowOncePerHourColumnForModeOf(request);
  DisplayMode = static_cast<std::int16_t>(request);
  RequestedDisplayMode = 0;
  ApplyTabMenus();
  LoggerControlTab& lc = w_.setup.loggerControl;
  w_.setup.ShowHostMode();
  // Uses the ModeCB index just preset: Moored sets index 1, giving true; Analog sets index 3,
  // giving false.
  w_.setup.ShowSampleInterval(lc.ModeCB.ItemIndex() == 1);
}

// PC Logger ports are closed for none, analog, moored and profile, but not for real-time output or
// advanced; each callback runs only if it is set.
void DisplayModes::ApplyModeLayout(int mode) {
  if (mode == kDisplayModeNone || mode == kDisplayModeAnalog || mode == kDisplayModeMoored ||
      mode == kDisplayModeProfile) {
    if (w_.closePcLoggerPorts) w_.closePcLoggerPorts();
  }
  if (mode == kDisplayModeMoored && w_.clearNoDataNoticeGiven) w_.clearNoDataNoticeGiven();

  // The caller has checked that the column is not -1.
  const int column = ColumnOf(mode);
  const SetupRow& row = kSetupRows[column];
  LoggerControlTab& lc = w_.setup.loggerControl;
  const std::pair<forms::ComboBox*, forms::Label*> lists[] = {
      {&lc.ModeCB, &lc.ModeLB}, {&lc.FileCB, &lc.FileLB}, {&lc.OutputCB, &lc.OutputLB}};
  const int items[] = {row.modeItem, row.fileItem, row.outputItem};
  // The combos and labels are shown only in the advanced row.
  for (int i = 0; i < 3; ++i) {
    lists[i].first->SetItemIndex(items[i]);
    lists[i].first->SetVisible(row.listsShown);
    lists[i].second->SetVisible(row.listsShown);
  }
  // The time source is reset and hidden; MooredTimeUpdatesClick can show it again.
  lc.TimeSourceCB.SetItemIndex(0);
  lc.TimeSourceCB.SetVisible(false);
  lc.TimeSourceLB.SetVisible(false);
  lc.CBAutoStart.SetVisible(true);
  lc.CBAutoStart.SetChecked(row.autoStart);

  // The replay controls are hidden on every mode change; MenuReplayControlsClick shows them again.
  for (Control* c : w_.replayControls) c->SetVisible(false);
  w_.layout.TSHardware.SetVisible(false);
  w_.layout.TSAnalog.SetVisible(false);
  ApplyMenuItems(column);
}

// 'V'/'H' set visibility and 'c'/'u' set the check mark. '-' or a one-letter cell, whose cell[1]
// is '\0', leaves that property unchanged. Tabs follow only later, when SetupDisplayMode calls
// ApplyTabMenus.
void DisplayModes::ApplyMenuItems(int column) {
  for (const MenuRow& row : kMenuRows) {
    MenuItem& item = row.item(w_.layout);
    const char* cell = row.cell[column];
    if (cell[0] == 'V') item.SetVisible(true);
    if (cell[0] == 'H') item.SetVisible(false);
    if (cell[1] == 'c') item.SetChecked(true);
    if (cell[1] == 'u') item.SetChecked(false);
  }
}

void DisplayModes::ShowPlotSetupItemForMode() { ShowItemForMode(w_.layout.MenuPlotSetup); }

// Restores the visibility the mode in force gives this item, and does nothing when that mode has
// no column; any cell other than 'V' hides it.
void DisplayModes::ShowItemForMode(MenuItem& item) {
  const int column = ColumnOf(DisplayMode);
  if (column < 0) return;
  for (const MenuRow& row : kMenuRows)
    if (&row.item(w_.layout) == &item) item.SetVisible(row.cell[column][0] == 'V');
}

// The check mark follows the first replay control's visibility; with no controls it is unchecked.
void DisplayModes::ShowReplayControlsItemForMode() {
  MenuItem& item = w_.layout.MenuReplayControls;
  ShowItemForMode(item);
  item.SetChecked(!w_.replayControls.empty() && w_.replayControls.front()->Visible());
}

// Shown, they come with the Record tab, where they are.
void DisplayModes::MenuReplayControlsClick() {
  ModeLayout& l = w_.layout;
  // The new state is the inverse of the current check mark.
  const bool show = !l.MenuReplayControls.Checked();
  l.MenuReplayControls.SetChecked(show);
  for (Control* c : w_.replayControls) c->SetVisible(show);
  if (show) ShowTab(true, l.TSRecord, l.MenuRecord);
}

void DisplayModes::ShowOncePerHourColumnForMode() { ShowOncePerHourColumnForModeOf(DisplayMode); }

// The column shows only for moored and advanced.
void DisplayModes::ShowOncePerHourColumnForModeOf(int mode) {
  w_.setup.ShowOncePerHourColumn(mode == kDisplayModeMoored || mode == kDisplayModeAdvanced);
}

// A running recording forces MenuRecord checked before the tabs follow, so the Record tab stays
// shown; an unset callback counts as not running.
void DisplayModes::ApplyTabMenus() {
  ModeLayout& l = w_.layout;
  if (w_.recordingRunning && w_.recordingRunning()) l.MenuRecord.SetChecked(true);
  const std::pair<forms::TabSheet*, MenuItem*> tabs[] = {
      {&l.TSPortSetup, &l.MenuPortSetup}, {&l.TSLoggerControl, &l.MenuLoggerControl},
      {&l.TSDataStatus, &l.MenuDataStatus}, {&l.TSUpload, &l.MenuUpload},
      {&l.TSPlotSetup, &l.MenuPlotSetup}, {&l.TSRecord, &l.MenuRecord},
      {&l.TSRealTime, &l.MenuRealTime},   {&l.TSAuxIn, &l.MenuAuxIn}};
  for (const auto& [tab, item] : tabs) tab->SetVisible(item->Checked());
}

void DisplayModes::ToggleTab(MenuItem& item) {
  item.SetChecked(!item.Checked());
  ApplyTabMenus();
}

// Only items the mode shows get checked, so in real-time output (Upload "Hu") the Upload tab stays
// hidden.
void DisplayModes::MenuDisplaylLoggerTabsClick() {
  ModeLayout& l = w_.layout;
  for (MenuItem* item : {&l.MenuUpload, &l.MenuLoggerControl, &l.MenuPortSetup, &l.MenuDataStatus})
    if (item->Visible()) item->SetChecked(true);
  ApplyTabMenus();
}

// Unchecks all four whether or not they are visible.
void DisplayModes::MenuHideLoggerTabsClick() {
  ModeLayout& l = w_.layout;
  for (MenuItem* item : {&l.MenuUpload, &l.MenuLoggerControl, &l.MenuPortSetup, &l.MenuDataStatus})
    item->SetChecked(false);
  ApplyTabMenus();
}

// Not the Plot Setup tab: it has its own command.
void DisplayModes::DisplayAllHostTabs1Click() {
  ModeLayout& l = w_.layout;
  for (MenuItem* item : {&l.MenuAuxIn, &l.MenuRecord, &l.MenuRealTime})
    if (item->Visible()) item->SetChecked(true);
  ApplyTabMenus();
}

// Unlike DisplayAllHostTabs1Click, this includes Plot Setup.
void DisplayModes::HideAllRealTimeTabsClick() {
  ModeLayout& l = w_.layout;
  for (MenuItem* item : {&l.MenuAuxIn, &l.MenuPlotSetup, &l.MenuRecord, &l.MenuRealTime})
    item->SetChecked(false);
  l.ConfigureSurfacePorts.SetCaption("Configure Surface Ports");
  ApplyTabMenus();
}

// ApplyTabMenus then derives the tabs from the check marks again, so hiding Record during a
// recording does not hold. The page becomes active only when the tab is shown.
void DisplayModes::ShowTab(bool show, forms::TabSheet& tab, MenuItem& item) {
  tab.SetVisible(show);
  item.SetChecked(show);
  ApplyTabMenus();
  if (show) w_.layout.pages.SetActivePage(&tab);
}

// The time source label and combo follow the new check mark, and the Logger Control tab is brought
// forward where they appear.
void DisplayModes::MooredTimeUpdatesClick() {
  ModeLayout& l = w_.layout;
  l.MenuMooredTimeUpdate.SetChecked(!l.MenuMooredTimeUpdate.Checked());
  LoggerControlTab& lc = w_.setup.loggerControl;
  lc.TimeSourceLB.SetVisible(l.MenuMooredTimeUpdate.Checked());
  lc.TimeSourceCB.SetVisible(l.MenuMooredTimeUpdate.Checked());
  ShowTab(true, l.TSLoggerControl, l.MenuLoggerControl);
}

// Left and top stay put. For an 800x600 window with the pages at left 150, top 30, the size
// becomes 638 by 500.
void DisplayModes::FormResize() {
  forms::PageControl& pages = w_.layout.pages;
  const forms::Window& window = w_.layout.window;
  forms::Bounds b = pages.GetBounds();
  b.width = window.Width() - b.left - kRightMargin;
  b.height = window.Height() - b.top - kBottomMargin;
  pages.SetBounds(b);
}

}  // namespace qv
