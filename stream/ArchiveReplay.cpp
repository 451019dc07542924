/*
 * Lets the user pick an archive and, while nothing is recording, feeds it to the receive pump in
 * the logger port's place, either once or continuously. Start opens the reader and tells the
 * recorder. Stop shows the final position and gives the port back. TakeEnd reports damage and a
 * reached end. SecondTick passes the elapsed time and the read position to the recorder.
 */
#include "stream/ArchiveReplay.h"

#include "common/Format.h"

namespace qv {

ArchiveReplay::ArchiveReplay(Wiring wiring)
    : w_(wiring), reader_([this] { return w_.tab.ReplaySpeedUD.Position(); }) {}

void ArchiveReplay::Start(bool continuous) {
  if (w_.recorder.RecordingMode() != RecordingMode::Off) return;
  FileDialogSpec spec;  // OpenReplayDialog
  spec.title = continuous ? "Open Archive For Continuous Replay" : "Open Archive For Replay";
  const auto path = w_.prompter.OpenFile(spec);
  // A recording begun while the dialog was open is not replaced.
  if (!path || w_.recorder.RecordingMode() != RecordingMode::Off) return;
  // A path longer than kPathMax is refused with the same notice as one the reader cannot open.
  if (path->size() > kPathMax || !reader_.Open(*path, continuous)) {
    w_.prompter.ShowNotice("File Error", Format("Unable to Read %s", path->c_str()));
    return;
  }
  path_ = *path;
  // SecondTick measures from this time: 2500 ms later it shows 2.5 seconds.
  startMs_ = NowMs();
  w_.recorder.StartReplay(continuous ? RecordingMode::ContinuousReplay : RecordingMode::Replay,
                          *path);
  if (w_.feedPump) w_.feedPump(&reader_);
}

void ArchiveReplay::Stop() {
  if (!reader_.IsOpen()) return;
  // "File Size" keeps where the replay got to: the whole file after a single pass.
  SecondTick();
  reader_.Close();
  reader_.ClearEnd();
  if (w_.feedPump) w_.feedPump(nullptr);
}

bool ArchiveReplay::TakeEnd() {
  TellDamage();
  if (!reader_.EndReached()) return false;
  reader_.ClearEnd();
  return true;
}

void ArchiveReplay::TellDamage() {
  const auto damage = reader_.TakeDamage();
  if (!damage) return;
  const bool cut = damage->kind == ReplayReader::Damage::Kind::CutShort;
  w_.prompter.ShowNotice(
      "Archive File Error",
      Format(cut ? "Record at Byte %lld of %s Runs Past End of File - Replay Stopped"
                 : "Record at Byte %lld of %s is Too Large to Replay - Record Passed Over",
             static_cast<long long>(damage->at), path_.c_str()));
}

void ArchiveReplay::SecondTick() {
  if (!reader_.IsOpen()) return;
  w_.recorder.ShowReplayProgress(static_cast<double>(NowMs() - startMs_) * 0.001,
                                 reader_.Position());
}

std::int64_t ArchiveReplay::NowMs() { return w_.clock.SteadyMs(); }

}  // namespace qv
