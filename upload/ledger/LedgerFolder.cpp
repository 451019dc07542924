/*
 * Matches a folder's run files against the ledger. NewestInFolder keeps only the last ledger line
 * of each path whose parent is the folder. VerifyFolder passes each of those lines to a
 * RunFileChecker. AdoptFolder lists the folder's "run.NNN" files, reads their facts and builds new
 * ledger lines for those the ledger does not already list with the same byte count and digest.
 * Paths are compared after NormalPath, so two spellings of one file meet. AdoptFolder only returns
 * the lines; appending them is left to the caller.
 */
#include "upload/ledger/LedgerFolder.h"

#include <algorithm>
#include <map>

namespace qv {

namespace {

// Equal paths need no file system work. Otherwise weakly_canonical resolves the parts that exist,
// links included, and an error on either side means not the same folder.
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (a == b) return true;
  std::error_code ea, eb;
  const auto ca = std::filesystem::weakly_canonical(a, ea);
  const auto cb = std::filesystem::weakly_canonical(b, eb);
  return !ea && !eb && ca == cb;
}

// The newest line of each path in the folder, in the order of those lines.
std::vector<const LedgerLine*> NewestInFolder(const LedgerContents& ledger,
                                              const std::filesystem::path& folder) {
  const std::filesystem::path wanted = NormalPath(folder);
  // Maps each path to the index in `lines` of its current newest line.
  std::map<std::filesystem::path, std::size_t> newest;
  std::vector<const LedgerLine*> lines;
  for (const LedgerLine& line : ledger.lines) {
    const std::filesystem::path path = NormalPath(line.path);
    if (!SameFolder(path.parent_path(), wanted)) continue;
    // A path met again has its earlier slot nulled and its new line appended, so the result
    // follows each path's last line. For example, A1, B, A2 gives [null, B, A2] and then B, A2.
    const auto [at, added] = newest.try_emplace(path, lines.size());
    if (added) {
      lines.push_back(&line);
    } else {
      lines[at->second] = nullptr;
      at->second = lines.size();
      lines.push_back(&line);
    }
  }
  // Nulls are removed only after the loop, so the indexes kept in `newest` stay valid while it
  // runs.
  lines.erase(std::remove(lines.begin(), lines.end(), nullptr), lines.end());
  return lines;
}

}  // namespace

std::filesystem::path NormalPath(const std::filesystem::path& path) {
  std::error_code ec;
  // If absolute() fails, the path is only made lexically normal and may stay relative.
  std::filesystem::path normal = std::filesystem::absolute(path, ec).lexically_normal();
  if (ec) normal = path.lexically_normal();
  // "/data/runs/" has an empty filename and becomes "/data/runs". A root such as "/" is kept as it
  // is.
  if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path())
    normal = normal.parent_path();
  return normal;
}

std::optional<int> RunNumberOfRunFileName(const std::string& name) {
  // Five to nine characters means one to five digits after "run.", so at most 99999 and no int
  // overflow. For example, "RUN.007" gives 7, while "run.40000" gives nothing because it is above
  // 32767.
  if (name.size() < 5 || name.size() > 9) return std::nullopt;
  std::string prefix = name.substr(0, 4);
  std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (prefix != "run.") return std::nullopt;
  int run = 0;
  for (char c : name.substr(4)) {
    if (c < '0' || c > '9') return std::nullopt;
    run = run * 10 + (c - '0');
  }
  return run <= 32767 ? std::optional<int>(run) : std::nullopt;
}

std::vector<CheckedFile> VerifyFolder(const LedgerContents& ledger, const std::filesystem::path& folder,
                                      RunFileChecker& checker) {
  std::vector<CheckedFile> checked;
  for (const LedgerLine* line : NewestInFolder(ledger, folder))
    checked.push_back({line->path, checker.Check(*line)});
  return checked;
}

Adoption AdoptFolder(const LedgerContents& ledger, const std::filesystem::path& folder,
                     std::int64_t nowUtc) {
  std::map<std::filesystem::path, const LedgerLine*> listed;
  // The key is normalized the same way as runFiles below, so find() can meet them.
  for (const LedgerLine* line : NewestInFolder(ledger, folder)) listed[NormalPath(line->path)] = line;

  std::vector<std::filesystem::path> runFiles;
  std::error_code ec;
  // A folder that cannot be opened gives no files and an empty adoption.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code typeError;
    // An entry whose type cannot be told is skipped.
    if (entry.is_regular_file(typeError) && RunNumberOfRunFileName(entry.path().filename().string()))
      runFiles.push_back(NormalPath(entry.path()));
  }
  // Sorting puts the files in order by name.
  std::sort(runFiles.begin(), runFiles.end());

  Adoption adoption;
  for (const std::filesystem::path& path : runFiles) {
    AdoptedFile file{path.string(), AdoptedFile::Result::Unreadable};
    // Facts that cannot be read leave the file Unreadable, with no line.
    const std::optional<RunFileFacts> facts = ReadRunFileFacts(path.string());
    if (facts) {
      const auto known = listed.find(path);
      // Only a file whose byte count and digest both match its newest line counts as listed. A
      // changed file gets a new line.
      if (known != listed.end() && known->second->bytes == facts->file.size &&
          known->second->sha256 == facts->file.digest) {
        file.result = AdoptedFile::Result::AlreadyListed;
      } else {
        LedgerLine line;
        // Every path here passed RunNumberOfRunFileName, so the optional holds a value.
        line.run = *RunNumberOfRunFileName(path.filename().string());
        if (const auto& s = facts->summary) {
          // A model outside 1..3 and a serial of 0 or below leave the line's own defaults in
          // place.
          if (s->loggerModel >= 1 && s->loggerModel <= 3) line.model = s->loggerModel;
          if (s->serialNumber > 0) line.serial = s->serialNumber;
          line.start = s->startTime;
        }
        // Both the size and the byte count are taken from the file's own size.
        line.size = line.bytes = facts->file.size;
        line.sha256 = facts->file.digest;
        line.arrived = nowUtc;
        line.path = path.string();
        adoption.lines.push_back(std::move(line));
        file.result = AdoptedFile::Result::Added;
      }
    }
    adoption.files.push_back(std::move(file));
  }
  return adoption;
}

}  // namespace qv
