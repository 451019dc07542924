/*
 * Serves one run file to the host block by block. Start rewinds to block 1. Next hands out
 * whatever is due: a fresh block, a resend once resendMs passes unanswered, or nothing while a
 * stall or abort fault holds it back. Acknowledge moves on only when the awaited block number is
 * heard. Once the data is used up, the next block carries no data and acts as the end block; its
 * acknowledgement finishes the file. Hearing nothing for kGiveUpMs drops the upload.
 */
#include "sim/UploadServer.h"

#include <algorithm>

#include "protocol/RunUploadBlock.h"

namespace qv {

namespace {
constexpr std::int32_t kCancelReply = 2;
}  // namespace

void UploadServer::Start(std::shared_ptr<const std::vector<std::uint8_t>> file, std::int64_t nowMs) {
  file_ = std::move(file);
  offset_ = 0;
  number_ = 1;
  cancelled_ = false;
  stalled_ = false;
  endedWell_ = false;
  tries_ = 0;
  lastHeardMs_ = nowMs;
  state_ = State::Ready;
}

void UploadServer::Acknowledge(std::uint16_t blockNumber, std::int32_t reply, std::int64_t nowMs) {
  if (state_ != State::AwaitingAck || blockNumber != number_) return;
  if (rng_.Chance(faults_.ackLossRate)) {
    ++counts_.acksLost;
    return;
  }
  lastHeardMs_ = nowMs;
  // The block just acknowledged carried no data, so it was the end block and the file counts as
  // served.
  if (AtEnd()) {
    state_ = State::Idle;
    endedWell_ = true;
    ++counts_.filesServed;
    return;
  }
  offset_ += std::min<std::size_t>(kUploadBlockDataSize, file_->size() - offset_);
  // A cancel reply still advances past the acknowledged block; here it only sets cancelled_.
  if (reply == kCancelReply) cancelled_ = true;
  ++number_;
  tries_ = 0;
  state_ = State::Ready;
}

std::optional<std::vector<std::uint8_t>> UploadServer::Next(std::int64_t nowMs, std::int64_t resendMs) {
  if (state_ == State::Idle) return std::nullopt;
  if (nowMs - lastHeardMs_ >= kGiveUpMs) {
    state_ = State::Idle;
    return std::nullopt;
  }
  if (state_ == State::AwaitingAck) {
    if (nowMs - sentMs_ < resendMs) return std::nullopt;
    // An unanswered end block goes out at most kEndBlockTries times, then the upload ends with
    // endedWell_ still false.
    if (AtEnd() && tries_ >= kEndBlockTries) {
      state_ = State::Idle;
      return std::nullopt;
    }
    ++counts_.blocksResent;
  }
  // Both faults fire at the first fresh block at or past half the file. For a 1000-byte file that
  // is offset 500 or more. The stall fires once per Start, guarded by stalled_.
  if (state_ == State::Ready && faults_.abortHalfway && !AtEnd() && offset_ >= file_->size() / 2) {
    ++counts_.aborts;
    state_ = State::Idle;
    return std::nullopt;
  }
  if (state_ == State::Ready && faults_.stallMs > 0 && !stalled_ && !AtEnd() &&
      offset_ >= file_->size() / 2) {
    stalled_ = true;
    ++counts_.stalls;
    stallUntilMs_ = nowMs + faults_.stallMs;
    state_ = State::Stalled;
  }
  if (state_ == State::Stalled) {
    if (nowMs < stallUntilMs_) return std::nullopt;
    state_ = State::Ready;
  }
  state_ = State::AwaitingAck;
  sentMs_ = nowMs;
  ++tries_;
  ++counts_.blocksSent;
  return Block();
}

std::vector<std::uint8_t> UploadServer::Block() {
  RunUploadBlock block;
  block.blockNumber = number_;
  if (!AtEnd()) {
    const std::size_t count = std::min<std::size_t>(kUploadBlockDataSize, file_->size() - offset_);
    block = RunUploadBlock::Of(number_, std::span<const std::uint8_t>(file_->data() + offset_, count));
  }
  const RunUploadBlock::Bytes bytes = block.Encode();
  std::vector<std::uint8_t> packet(bytes.begin(), bytes.end());
  if ((AtEnd() && faults_.loseEnd) || rng_.Chance(faults_.corruptRate)) {
    ++counts_.blocksCorrupted;
    packet[8 + rng_.Below(kUploadBlockDataSize)] ^= 0x20;  // the byte sum no longer holds
  }
  return packet;
}

}  // namespace qv
