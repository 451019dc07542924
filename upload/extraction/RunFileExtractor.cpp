#include "upload/extraction/RunFileExtractor.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/ByteOrder.h"
#include "common/Format.h"
#include "protocol/DataPacket.h"
#include "upload/extraction/RunSummaryText.h"

namespace qv {

namespace {

constexpr const char* kExtractionError = "File Extraction Error";
constexpr int kArchiveRecordHead = 28;  // marker 1 .. the port counts
const std::uint8_t kTrailer[4] = {'#', '#', '#', '#'};

// The raw output of a record type, or -1.
int RawOutputOf(int type) {
  if (const int channel = RawRecordChannel(type); channel >= 1 && channel <= 8)
    return kPort1 + channel - 1;
  if (type == kRecAnalogRaw) return kAnalog;
  if (type == kRecTimeStamp) return kTimestp;
  return -1;
}

std::string LogPath(const std::string& folder) {
  return (std::filesystem::path(folder) / DebugLog::kFileName).string();
}

}  // namespace

std::optional<int> RunNumberOfPath(const std::string& path) {
  // The name alone: a dot in a folder's name says nothing about the run.
  const std::string name = std::filesystem::path(path).filename().string();
  const std::size_t dot = name.rfind('.');
  std::size_t at = dot == std::string::npos ? 1 : dot + 1;
  if (at >= name.size() || name[at] < '0' || name[at] > '9') return std::nullopt;
  long long number = 0;
  for (; at < name.size() && name[at] >= '0' && name[at] <= '9'; ++at) {
    number = number * 10 + (name[at] - '0');
    if (number > 0x7FFFFFFF) return std::nullopt;
  }
  return static_cast<int>(number);
}

RunFileExtractor::RunFileExtractor(Prompter& prompter)
    : prompter_(prompter), mux_(senderUnitId_, *this), header_(senderUnitId_, *this) {}

RunFileExtractor::~RunFileExtractor() = default;

void RunFileExtractor::SetDebugLog(bool on) {
  debugLog_ = on;
  if (!on) log_.Close();
}

void RunFileExtractor::WriteBuiltPacket(const BuiltPacketHead& head, const ChannelSet& channels) {
  if (!outputs_ || !outputs_->IsOpen(kArchive)) return;
  const auto bytes = head.Encode();
  outputs_->AppendArchive(bytes.data(), bytes.size());
  for (int channel = 1; channel <= ChannelSet::kChannels; ++channel) {
    const auto piece = channels.Bytes(channel);
    if (!piece.empty()) outputs_->AppendArchive(piece.data(), piece.size());
  }
  outputs_->AppendArchive(kTrailer, sizeof kTrailer);
  outputs_->EndArchiveRecord();
}

void RunFileExtractor::ExtractRunFile(const std::string& path, int extractChoice) {
  waiting_.push_back({path, extractChoice, outputFolder_});
  if (busy_) return;
  // One at a time: the builders' channels belong to one run file.
  busy_ = true;
  for (std::size_t i = 0; i < waiting_.size(); ++i) {
    const Request next = waiting_[i];
    Extract(next);
  }
  waiting_.clear();
  busy_ = false;
}

void RunFileExtractor::Extract(const Request& request) {
  const std::string& path = request.path;
  const int extractChoice = request.extractChoice;
  senderUnitId_ = 2;
  const std::optional<int> run = RunNumberOfPath(path);
  if (!run) {
    prompter_.ShowNotice("Unusable File Name '" + path,
                         "Extraction Requires name.xxx, where xxx=000-999");
    return;
  }
  currentRun_ = *run;
  InputFile in;
  if (!in.Open(path)) {
    prompter_.ShowNotice(kExtractionError, Format("Unable to open %s", path.c_str()));
    return;
  }
  const std::string folder = request.outputFolder.empty()
                                 ? std::filesystem::path(path).parent_path().string()
                                 : request.outputFolder;
  ExtractionOutputs outputs(prompter_, folder, currentRun_);
  outputs_ = &outputs;
  // The log stays open from one extraction to the next only in the same folder.
  if (log_.IsOpen() && log_.Folder() != folder) {
    const std::string old = LogPath(log_.Folder());
    if (!log_.Close()) outputs.WriteFailed(old);
  }
  raw_ = extractChoice == kExtractArchiveAndRaw;
  rawLeftOut_ = false;
  notSaved_ = {};
  mux_.StartFile();
  ReadRecords(in, folder);
  // Not the end of the file: what was read is extracted, and the rest is told missing.
  if (in.ReadFailed())
    prompter_.ShowNotice(kExtractionError, Format("Unable to read %s after Byte %lld - Extraction Stopped",
                                                  path.c_str(), in.Position()));
  const bool archive = outputs.IsOpen(kArchive);
  FinishFile(path);
  outputs_ = nullptr;
  if (extracted_)
    extracted_({path, archive ? (std::filesystem::path(folder) / OutputName(kArchive)).string() : std::string(),
                rawLeftOut_});
}

void RunFileExtractor::ReadRecords(InputFile& in, const std::string& folder) {
  const std::string caption = Format("Run.%03d - Damaged Run File", currentRun_);
  // A read that failed is told by the caller, not as the file's end.
  auto cutShort = [&](long long at) {
    if (!in.ReadFailed())
      prompter_.ShowNotice(
          caption, Format("Record at Byte %lld Runs Past End of File - Extraction Stopped", at));
  };
  std::vector<std::uint8_t> data;
  data.reserve(3000);
  for (;;) {
    const long long at = in.Position();
    std::uint8_t headBytes[kRunRecordHeadSize];
    const std::size_t got = in.Read(headBytes, sizeof headBytes);
    if (got == 0) return;
    if (got < sizeof headBytes) return cutShort(at);
    const RunRecordHead head = RunRecordHead::Decode(headBytes);
    if (debugLog_ && !(log_.OpenIn(folder) && log_.Record(head))) outputs_->WriteFailed(LogPath(folder));
    if (head.length == 0) continue;
    if (head.length < 0) {
      prompter_.ShowNotice(caption, Format("Record Length %d at Byte %lld - Extraction Stopped",
                                           head.length, at));
      return;
    }
    // Records of any length the head can give are read whole.
    data.resize(static_cast<std::size_t>(head.length));
    if (in.Read(data.data(), data.size()) < data.size()) return cutShort(at);
    HandleRecord(head.type, data, at);
  }
}

void RunFileExtractor::HandleRecord(int type, std::span<std::uint8_t> data, long long at) {
  ExtractionOutputs& s = *outputs_;
  if (const int raw = RawOutputOf(type); raw >= 0) {
    const auto slot = static_cast<ExtractedFile>(raw);
    if (raw_) s.Open(slot);
    if (s.IsOpen(slot)) s.Write(slot, data.data(), data.size());
    const int channel = RawRecordChannel(type);
    if (channel && s.IsOpen(kArchive) && s.IsOpen(slot)) header_.Raw(channel, data);
    if (channel && !raw_) rawLeftOut_ = true;
    return;
  }
  if (IsMuxRecord(type)) {
    s.Open(kArchive);
    mux_.Add(type, data);
    return;
  }
  switch (type) {
    case kRecBattery:
      if (s.Open(kBattery)) s.Write(kBattery, data.data(), data.size());
      return;
    case kRecSummary: WriteRunSummary(data); return;
    case kRecArchiveKrMux: ExtractArchiveRecord(data, at); return;
    case kRecSenderUnitId: senderUnitId_ = data.size() > 1 ? data[1] : 0; return;
    case kRecArchiveHeader:
      s.Open(kArchive);
      header_.Header(data);
      return;
    default: UnknownRecord(type);
  }
}

void RunFileExtractor::UnknownRecord(int type) {
  ++notSaved_.unknownRecords;
  // As printf shows an int: a negative type in all its 32 bits.
  if (notSaved_.unknownTypesTold.insert(type).second)
    prompter_.ShowNotice(Format("Unknown Type:  %d %02x", type, static_cast<unsigned>(type)),
                         "Record Not Saved");
}

void RunFileExtractor::ExtractArchiveRecord(std::span<std::uint8_t> data, long long at) {
  // A header that cannot be turned, or a size its header does not give:
  // written, it would make every reader of the archive lose step.
  std::string damage;
  const int size = static_cast<int>(data.size());
  if (size < kArchiveRecordHead) {
    damage = Format("Archive Record of %d Bytes at Byte %lld is Too Short - Record Not Saved",
                    size, at);
  } else if (const int says = kArchiveHeaderSize + ReadBE16(data.data() + 4) + kTrailerSize;
             size != says) {
    damage = Format("Archive Record of %d Bytes at Byte %lld Says It Holds %d - Record Not Saved",
                    size, at, says);
  }
  if (!damage.empty()) {
    if (notSaved_.damagedArchiveRecords++ == 0)
      prompter_.ShowNotice(Format("Run.%03d - Damaged Run File", currentRun_), damage);
    return;
  }
  ExtractionOutputs& s = *outputs_;
  if (!s.Open(kArchive)) return;
  ConvertRecordHeaderToArchiveOrder(data.data());
  auto trailer = data.last(4);
  if (addPad_ && !std::equal(trailer.begin(), trailer.end(), kTrailer))
    std::fill(trailer.begin(), trailer.end(), kTrailer[0]);
  s.AppendArchive(data.data(), data.size());
  s.EndArchiveRecord();
}

void RunFileExtractor::WriteRunSummary(std::span<const std::uint8_t> data) {
  ExtractionOutputs& s = *outputs_;
  // A second summary in the same run file goes on in the same file.
  if (!s.Open(kSummary)) return;
  const std::string text = WithCrLf(RunSummaryText(RunSummaryRecord::Decode(data)));
  s.Write(kSummary, text.data(), text.size());
}

void RunFileExtractor::FinishFile(const std::string& path) {
  ExtractionOutputs& s = *outputs_;
  const bool archive = s.IsOpen(kArchive);
  if (archive) {
    header_.Flush();
    header_.StartAfresh();
    mux_.Flush();
    mux_.StartAfresh();
  }
  // What is still pending had nowhere to go.
  header_.Discard();
  mux_.Discard();
  // Closed after a run that made an archive, else kept for the next one;
  // either way what it holds is on disk.
  if (log_.IsOpen() && !(archive ? log_.Close() : log_.Flush())) s.WriteFailed(LogPath(s.Folder()));
  TellNotSaved(path);
  s.Finish();
}

void RunFileExtractor::TellNotSaved(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  // Only what the first boxes of each kind did not already tell.
  const int unknown = notSaved_.unknownRecords;
  if (unknown > static_cast<int>(notSaved_.unknownTypesTold.size()))
    prompter_.ShowNotice("Records Not Saved",
                         Format("%d records of %s were not saved (unknown types).", unknown,
                                name.c_str()));
  if (notSaved_.damagedArchiveRecords > 1)
    prompter_.ShowNotice("Records Not Saved",
                         Format("%d records of %s were not saved (damaged archive records).",
                                notSaved_.damagedArchiveRecords, name.c_str()));
}

}  // namespace qv
