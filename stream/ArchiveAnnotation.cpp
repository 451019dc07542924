/*
 * Turns the annotation form's buttons into time-stamped text lines, each held in one pending slot
 * until something else takes it. Start, End and Send each build a text, show it in the label and
 * pass it to InsertAnnotation. The up-down control holds the next sample number, which Start uses
 * up and Reset sets back to 1.
 */
#include "stream/ArchiveAnnotation.h"

#include "common/Format.h"
#include "common/Utf8.h"

namespace qv {

using forms::Control;

ArchiveAnnotation::ArchiveAnnotation(Wiring wiring) : w_(std::move(wiring)) {
  form.BTSend.OnClick = [this](Control&) { BTSendClick(); };
  form.BTStart.OnClick = [this](Control&) { BTStartClick(); };
  form.BTEnd.OnClick = [this](Control&) { BTEndClick(); };
  form.BTReset.OnClick = [this](Control&) { BTResetClick(); };
  form.UDNext.OnClick = [this](Control&) { UDNextClick(); };
  form.BTClose.OnClick = [this](Control&) { BTCloseClick(); };
}

void ArchiveAnnotation::InsertAnnotation(const std::string& text) {
  if (w_.pending.pending) {
    // Taken before the box: the PC Logger must not send what is told as lost.
    const std::string lost = *w_.pending.Take();
    w_.prompter.ShowNotice("Error - Unable to insert this record into the Archive File", lost);
  }
  // Without a clock reader the stamp is empty, so the queued text begins with a space.
  const std::string time = w_.readPcClock ? w_.readPcClock() : std::string();
  form.AnnotateDANDT.SetCaption(time);
  w_.pending.text = time + " " + text;
  w_.pending.pending = true;
}

void ArchiveAnnotation::BTStartClick() {
  const int n = form.UDNext.Position();
  currentSample_ = n;
  const std::string text = Format("Start Sample %1d", n);
  form.LBAnnotation.SetCaption(text);
  InsertAnnotation(text);
  form.UDNext.SetPosition(n + 1);
  // The number the next press takes: the list ends at its last sample.
  form.LBNext.SetCaption(Format("Next Water Sample:  %1d", form.UDNext.Position()));
}

void ArchiveAnnotation::BTEndClick() {
  // Uses the number the last Start took, or 1 after Reset, so pressing End twice repeats it.
  const std::string text = Format("End Sample %1d", currentSample_);
  form.LBAnnotation.SetCaption(text);
  InsertAnnotation(text);
}

void ArchiveAnnotation::BTSendClick() {
  // Text past kMaxAnnotationChars is dropped before it is shown or queued.
  const std::string text = FirstCharacters(form.EDITAnnotation.Text(), kMaxAnnotationChars);
  form.LBAnnotation.SetCaption(text);
  form.EDITAnnotation.SetText("");
  InsertAnnotation(text);
}

void ArchiveAnnotation::BTResetClick() {
  form.UDNext.SetPosition(1);
  form.LBNext.SetCaption("Next Water Sample:  1");
  currentSample_ = 1;
}

void ArchiveAnnotation::UDNextClick() {
  form.LBNext.SetCaption(Format("Next Water Sample: %1d", form.UDNext.Position()));
}

}  // namespace qv
