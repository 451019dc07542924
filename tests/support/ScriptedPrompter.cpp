/*
 * A prompter for tests that records every box it is asked to show, answers questions from a queue
 * and file dialogs from a queue of paths, and runs an optional callback while each box is open.
 * Every entry point goes through Open, so boxes keeps the full order of prompts of all kinds.
 */
#include "tests/support/ScriptedPrompter.h"

namespace qv {

void ScriptedPrompter::Open(const Box& box) {
  // The box is recorded before the callback runs, so a callback that reads boxes sees the box that
  // is open.
  boxes.push_back(box);
  if (whileOpen) whileOpen(box);
}

void ScriptedPrompter::ShowMessage(const std::string& caption, const std::string& text) {
  Open({BoxKind::Notice, caption, text, Buttons::Ok, Icon::Exclamation});
}

Answer ScriptedPrompter::Ask(const std::string& caption, const std::string& text,
                             Buttons buttons, Icon icon) {
  Open({BoxKind::Question, caption, text, buttons, icon});
  return Answered(buttons);
}

Answer ScriptedPrompter::AskCautiously(const std::string& caption, const std::string& text,
                                       Buttons buttons, Icon icon) {
  // Recorded like Ask, but with the cautious flag set.
  Open({BoxKind::Question, caption, text, buttons, icon, true});
  return Answered(buttons);
}

Answer ScriptedPrompter::Answered(Buttons buttons) {
  if (!answers.empty()) {
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  // With the queue empty, YesNo and YesNoCancel get Yes, and every other button set gets Ok,
  // OkCancel included.
  return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
}

std::optional<std::string> ScriptedPrompter::SaveFile(const FileDialogSpec& spec) {
  fileDialogs.push_back(spec);
  // Records the dialog's title and initial name as a box; an empty queue cancels, and a queued
  // nullopt cancels too.
  Open({BoxKind::SaveFile, spec.title, spec.initialName, Buttons::OkCancel, Icon::None});
  if (files.empty()) return std::nullopt;
  auto f = files.front();
  files.pop_front();
  return f;
}

std::optional<std::string> ScriptedPrompter::OpenFile(const FileDialogSpec& spec) {
  fileDialogs.push_back(spec);
  Open({BoxKind::OpenFile, spec.title, spec.initialName, Buttons::OkCancel, Icon::None});
  if (files.empty()) return std::nullopt;
  auto f = files.front();
  files.pop_front();
  return f;
}

std::vector<ScriptedPrompter::Box> ScriptedPrompter::Notices() const {
  std::vector<Box> out;
  for (const Box& b : boxes)
    if (b.kind == BoxKind::Notice) out.push_back(b);
  return out;
}

}  // namespace qv
