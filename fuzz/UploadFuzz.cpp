// Fuzzes directory entries and upload blocks as the host receives them: a
// headless host asks for the directory of a logger in Standby, and the
// input, with its packet lookalikes sealed, arrives in chunks through the
// receive pump. Part way the operator selects every run and uploads into a
// scratch folder, answering the overwrite questions as the input says; the
// one-second tick and the watchdog run meanwhile. Whatever comes, nothing is
// read or written past a buffer and the upload's state stays sound.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <vector>

#include "app/HostProgram.h"
#include "fuzz/FuzzSupport.h"
#include "protocol/StatusRecord.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScriptedPrompter.h"

namespace qv {
namespace {

using fuzz::Check;

// Hands out what was fed, at most `chunk` bytes a read; takes every write.
class FedBackend : public SerialBackend {
 public:
  Handle Open(int, const LineSetting&) override { return 1; }
  bool Close(Handle) override { return true; }
  long Read(Handle, std::uint8_t* buffer, std::size_t max) override {
    const std::size_t n = std::min({max, chunk, held.size()});
    std::copy_n(held.begin(), n, buffer);
    held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<long>(n);
  }
  long Write(Handle, const std::uint8_t*, std::size_t count) override {
    return static_cast<long>(count);
  }
  std::string DeviceName(int) const override { return {}; }

  std::deque<std::uint8_t> held;
  std::size_t chunk = 64;
};

// A folder of its own, emptied for every input.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path p = std::filesystem::temp_directory_path() /
                              ("qv-fuzz-upload-" + std::to_string(getpid()));
    std::filesystem::create_directories(p);
    return p;
  }();
  return folder;
}

void EmptyFolder() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec))
    std::filesystem::remove_all(entry.path(), ec);
}

void CheckSound(HostProgram& host) {
  const LoggerRunFiles& files = host.RunFiles();
  const UploadState& s = files.State();
  Check(s.FilesPending >= 0);
  Check(files.Table().DirectoryCount >= 0 && files.Table().DirectoryCount <= kDirectoryRows);
  int marked = 0;
  for (const RunDirectoryRow& row : files.Table().rows) marked += row.UploadSelected ? 1 : 0;
  Check(s.InProgress() || marked == 0);
  Check(s.FilesPending == marked);
  const int percent = host.Upload().UpLoadPB.Position();
  Check(percent >= 0 && percent <= 100);
}

}  // namespace
}  // namespace qv

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  const auto in = fuzz::Steer(data, size);
  if (!in) return 0;
  EmptyFolder();

  FedBackend backend;
  FakeClock clock(1'800'000'000);
  ScriptedPrompter prompter;
  HostProgram host(clock, prompter, backend);
  MainForm& m = host.Main();
  m.Timer55ms.Fire();
  host.Link().hostPortForm.HostPortCB.UserSelect(1);

  StatusRecord standby;
  standby.operationState = OperationState::Standby;
  standby.loggerModel = 2;
  standby.firmwareStamp = StatusRecord::MakeFirmwareStamp(6, 16, 1, 1, 27);
  const StatusRecord::Bytes status = standby.Encode();
  backend.held.assign(status.begin(), status.end());
  m.Timer55ms.Fire();
  m.Timer475ms.Fire();
  host.Upload().BTGetDirectory.UserClick();

  // Bits 1-2 of the control byte: the read size; 3-5: where the operator
  // uploads; 6-7: the first answer to an overwrite question.
  const std::uint8_t c = in->control;
  backend.chunk = std::size_t{16} << ((c >> 1) & 3);
  const std::size_t uploadAt = in->bytes.size() * ((c >> 3) & 7) / 8;
  const Answer answers[] = {Answer::Yes, Answer::No, Answer::Cancel, Answer::Yes};
  prompter.answers = {answers[(c >> 6) & 3], Answer::Yes, Answer::No};

  std::size_t fed = 0;
  bool uploaded = false;
  for (int tick = 1; fed < in->bytes.size() || !backend.held.empty(); ++tick) {
    if (!uploaded && fed >= uploadAt) {
      uploaded = true;
      UploadTab& tab = host.Upload();
      for (std::size_t i = 0; i < tab.LBProfiles.Lines().size(); ++i)
        tab.LBProfiles.UserSetSelected(static_cast<int>(i), true);
      prompter.files.push_back((Folder() / "run.xxx").string());
      tab.BTUpload.UserClick();
    }
    const std::size_t take = std::min(backend.chunk, in->bytes.size() - fed);
    backend.held.insert(backend.held.end(), in->bytes.begin() + static_cast<std::ptrdiff_t>(fed),
                        in->bytes.begin() + static_cast<std::ptrdiff_t>(fed + take));
    fed += take;
    clock.AdvanceMs(25);
    m.Timer55ms.Fire();
    if (tick % 40 == 0) {
      m.Timer1000ms.Fire();
      CheckSound(host);
    }
    if (tick % 60 == 0 && m.TTimeout.Enabled()) m.TTimeout.Fire();
  }
  for (int second = 0; second < 8; ++second) {
    m.TTimeout.Fire();
    m.Timer1000ms.Fire();
    CheckSound(host);
  }
  return 0;
}
