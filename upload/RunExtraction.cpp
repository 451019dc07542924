/*
 * Lets the operator pick a run file to extract and toggles the extractor's two options. The
 * extractor's listener hands each extracted run to the overview. The Extract button and a click in
 * the file-type radio group both lead to the same steps: the type check, the file dialog and the
 * readability test, then extraction.
 */
#include "upload/RunExtraction.h"

#include <cstdio>
#include <filesystem>

#include "common/Format.h"

namespace qv {

namespace {

// The dialog takes a name that names no file, or a folder.
bool Readable(const std::string& path) {
  std::error_code ec;
  // A folder, or a path fopen cannot open for reading, fails; an opened file is closed again at
  // once.
  if (std::filesystem::is_directory(path, ec)) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

}  // namespace

RunExtraction::RunExtraction(Wiring w) : w_(w), extractor_(w.prompter) {
  extractor_.SetExtractedListener(
      [this](const RunFileExtractor::Extracted& run) { overview_.ShowExtractedRun(run); });
  w_.tab.BTExtract.OnClick = [this](forms::Control&) { BTExtractClick(); };
  w_.tab.ExtractFilesRG.OnClick = [this](forms::Control&) { ExtractFilesRGClick(); };
  w_.toggleDebug.OnClick = [this](forms::Control&) { ToggleDebugClick(); };
  w_.addPad.OnClick = [this](forms::Control&) { AddPad1Click(); };
}

void RunExtraction::BTExtractClick() {
  const int choice = w_.tab.ExtractFilesRG.ItemIndex();
  // An ItemIndex below 0 means no type is chosen, and the dialog is not opened.
  if (choice < 0) {
    w_.prompter.ShowNotice("Unable to comply", "Please Select the File Types To Be Extracted");
    return;
  }
  FileDialogSpec spec;
  spec.title = "Extract Run File";
  spec.filter = "Run Files|Run.*|All Files|*.*";
  const auto path = w_.prompter.OpenFile(spec);
  if (!path) return;
  if (!Readable(*path)) {
    w_.prompter.ShowNotice("File Error", Format("Unable to Read %s", path->c_str()));
    return;
  }
  extractor_.ExtractRunFile(*path, choice);
}

void RunExtraction::ToggleDebugClick() {
  // The check mark is read back from the extractor rather than computed, so the two stay in step.
  extractor_.SetDebugLog(!extractor_.DebugLogOn());
  w_.toggleDebug.SetChecked(extractor_.DebugLogOn());
}

void RunExtraction::AddPad1Click() {
  extractor_.SetAddPad(!extractor_.AddPadOn());
  w_.addPad.SetChecked(extractor_.AddPadOn());
  w_.tab.LBAddPad.SetVisible(extractor_.AddPadOn());
}

}  // namespace qv
