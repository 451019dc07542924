// Saving a file whole or not at all: the new content goes to a temporary
// file beside the target, is flushed and synced, and is renamed over it, so a
// save that fails (a full disk, a pulled stick) leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// Makes `bytes` the whole content of the file at `path`; false, with the old
// file untouched and no temporary file left, when that cannot be done. A
// file that is not a regular one (a device) is written in place.
bool SaveWholeFile(const std::string& path, std::string_view bytes);

}  // namespace qv
