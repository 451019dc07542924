/*
 * Sends the text typed on the Real Time tab to the logger port slot and echoes it into the memo
 * between two line breaks, optionally followed by a CR LF to the port.
 */
#include "stream/TextSender.h"

#include <cstdint>
#include <string>

#include "common/Utf8.h"
#include "link/SerialPortService.h"

namespace qv {

TextSender::TextSender(RealTimeTab& tab, MemoLines& lines, SerialPortService& ports)
    : tab_(tab), lines_(lines), ports_(ports) {}

void TextSender::SendText(bool withLineEnd) {
  // The text is cut to kMaxSendChars characters, and the edit box is emptied before anything is
  // written.
  const std::string text = FirstCharacters(tab_.EditSendText.Text(), kMaxSendChars);
  tab_.EditSendText.SetText("");
  lines_.AppendToMemo("\r\n");
  if (!text.empty())
    ports_.WritePortSlot(kLoggerSlot, reinterpret_cast<const std::uint8_t*>(text.data()),
                         static_cast<int>(text.size()));
  lines_.AppendToMemo(text);
  if (withLineEnd) {
    static constexpr std::uint8_t kLineEnd[] = {'\r', '\n'};
    // The line end goes out even when the text was empty, so a bare send with a line end still
    // writes CR LF to the port.
    ports_.WritePortSlot(kLoggerSlot, kLineEnd, 2);
  }
  lines_.AppendToMemo("\r\n");
}

}  // namespace qv
