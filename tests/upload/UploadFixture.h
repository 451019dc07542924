// The headless host on a fake logger port, told a status, sent directory
// entries and upload blocks as a logger would; for the directory and the
// upload's handling of blocks a real logger seldom sends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "protocol/Commands.h"
#include "protocol/RunDirectoryEntry.h"
#include "protocol/RunUploadBlock.h"
#include "protocol/StatusRecord.h"
#include "tests/support/HostFixture.h"
#include "tests/support/ScratchDir.h"

namespace qv::testing {

class UploadFixture : public HostFixture {
 public:
  using Bytes = std::vector<std::uint8_t>;
  ScratchDir dir{"qvupload"};

  void SetUp() override { StartOnCom1(); }

  // A status of a KR7 in `state`, shown (what showing it sends is let go).
  void ShowState(OperationState state) {
    StatusRecord r;
    r.operationState = state;
    r.loggerModel = 2;
    r.firmwareStamp = StatusRecord::MakeFirmwareStamp(6, 16, 1, 1, 27);
    const StatusRecord::Bytes packet = r.Encode();
    backend.Feed(1, Bytes(packet.begin(), packet.end()));
    Tick();
    host.Main().Timer475ms.Fire();
    Sent();
  }
  static RunDirectoryEntry Entry(int run, std::uint32_t size) {
    RunDirectoryEntry e;
    e.runNumber = static_cast<std::int16_t>(run);
    e.runMode = 1;
    e.runSize = size;
    return e;
  }
  void Feed(const RunDirectoryEntry& e) {
    const auto bytes = e.Encode();
    backend.Feed(1, Bytes(bytes.begin(), bytes.end()));
  }
  void Feed(const RunUploadBlock& b) {
    const auto bytes = b.Encode();
    backend.Feed(1, Bytes(bytes.begin(), bytes.end()));
  }
  // Get Logger Directory in Standby; the logger answers with `entries`.
  void GetDirectory(const std::vector<RunDirectoryEntry>& entries) {
    ShowState(OperationState::Standby);
    Tab().BTGetDirectory.UserClick();
    for (const RunDirectoryEntry& e : entries) Feed(e);
    Tick();
  }
  // Selects the lines and uploads them into the scratch folder; the next
  // one-second tick requests the first file.
  void Upload(const std::vector<int>& lines) {
    for (int line : lines) Tab().LBProfiles.UserSetSelected(line, true);
    prompter.files.push_back(dir / "run.xxx");
    Tab().BTUpload.UserClick();
    Sent();
    host.Main().Timer1000ms.Fire();
  }
  static RunUploadBlock Block(std::uint16_t number, const std::string& text) {
    return RunUploadBlock::Of(number,
                              std::span<const std::uint8_t>(
                                  reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }
  static RunUploadBlock End(std::uint16_t number) {
    RunUploadBlock b;
    b.blockNumber = number;
    return b;
  }
  std::string FileText(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  UploadTab& Tab() { return host.Upload(); }
  const RunUpload& Upload() { return host.RunFiles().upload; }
};

}  // namespace qv::testing
