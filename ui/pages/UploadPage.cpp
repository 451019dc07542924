#include <algorithm>

#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/HostProgram.h"
#include "ui/Binder.h"
#include "ui/Look.h"
#include "ui/pages/PageParts.h"
#include "ui/pages/Pages.h"

namespace qv::ui {

namespace {
// Where the heading's Start column begins, in characters: the watchdog line stands over it.
constexpr int kVoltageColumn = 43;
}  // namespace

// The directory, upload and extraction commands across the top; the
// logger's run directory takes the rest of the page, its column heading over
// the list of runs and the upload's progress under it; the pad notice last.
void BuildUploadPage(BuildContext& ctx, QWidget& page) {
  UploadTab& f = ctx.host.Upload();
  Binder& b = ctx.binder;

  auto* layout = new QVBoxLayout(&page);
  SetPageSpacing(*layout);

  auto* commands = new QHBoxLayout;
  commands->setSpacing(kColumnGap);
  auto* transfer = new QVBoxLayout;
  transfer->setSpacing(6);
  for (forms::Button* button : {&f.BTGetDirectory, &f.BTSelectNewRuns, &f.BTUpload, &f.BTCancelUpload}) {
    QPushButton* w = b.Make(*button, &page);
    w->setFixedWidth(kCommandWidth);
    transfer->addWidget(w);
  }
  transfer->addStretch(1);
  commands->addLayout(transfer);
  commands->addStretch(1);
  auto* extraction = new QVBoxLayout;
  extraction->setSpacing(6);
  QGroupBox* types = b.Make(f.ExtractFilesRG, &page);
  QPushButton* extract = b.Make(f.BTExtract, &page);
  const int width = std::max(kCommandWidth, types->sizeHint().width());
  types->setFixedWidth(width);
  extract->setFixedWidth(width);
  extraction->addWidget(types);
  extraction->addWidget(extract);
  commands->addLayout(extraction);
  layout->addLayout(commands);

  QGroupBox* directory = b.Make(f.GBUpload, &page);
  auto* inDirectory = new QVBoxLayout(directory);
  inDirectory->setSpacing(2);
  const QFont fixed = FixedFont();
  const QFontMetrics metrics(fixed);
  QListWidget* runs = b.Make(f.LBProfiles, directory);
  // The heading's columns over the lines' columns: the list's frame, its
  // items' margin and the room of the marks to the left of both.
  const int lineStart = runs->frameWidth() + 3 +
                        (f.LBProfiles.ShowsMarks() ? metrics.horizontalAdvance(QStringLiteral("  ")) : 0);
  auto* voltsRow = new QHBoxLayout;
  voltsRow->addSpacing(lineStart + metrics.horizontalAdvance(QString(kVoltageColumn, ' ')));
  QLabel* volts = b.Make(f.Label31, directory);
  volts->setFont(fixed);
  voltsRow->addWidget(volts, 1);
  inDirectory->addLayout(voltsRow);
  QLabel* header = b.Make(f.LBHeader, directory);
  header->setFont(HeadingFont(fixed));
  header->setContentsMargins(lineStart, 0, 0, 0);
  inDirectory->addWidget(header);
  inDirectory->addWidget(runs, 1);
  auto* progress = new QHBoxLayout;
  progress->setSpacing(kCellSpacing);
  QProgressBar* bar = b.Make(f.UpLoadPB, directory);
  bar->setTextVisible(true);
  progress->addWidget(bar, 1);
  QLabel* run = b.Make(f.UpLoadRun, directory);
  run->setMinimumWidth(QFontMetrics(run->font()).horizontalAdvance("Upload is Complete  "));
  progress->addWidget(run);
  QLabel* size = b.Make(f.UpLoadSize, directory);
  size->setMinimumWidth(QFontMetrics(size->font()).horizontalAdvance("File Size:  000000 K  "));
  progress->addWidget(size);
  QLabel* duplicates = b.Make(f.CSError, directory);
  duplicates->setMinimumWidth(
      QFontMetrics(duplicates->font()).horizontalAdvance("Duplicate Packets:  0000  "));
  progress->addWidget(duplicates);
  inDirectory->addLayout(progress);
  layout->addWidget(directory, 1);

  QLabel* pad = b.Make(f.LBAddPad, &page);
  pad->setFont(HeadingFont(pad->font()));
  layout->addWidget(pad);
}

}  // namespace qv::ui
