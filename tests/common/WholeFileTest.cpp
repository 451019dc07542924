// Files saved whole or not at all: the new content replaces the old in one
// step, and a save that fails leaves the old file and nothing else.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/WholeFile.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ScratchDir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a file that cannot be opened reads as empty text.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
// The stream is closed at the end of the statement, so the text is on disk before the next step.
void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}
// Sorted because directory order is unspecified; a leftover temporary file would show up in this
// list.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Each test gets a fresh scratch folder; the 4000 bytes of new text exceed the full disk's 1024,
// so that save cannot fit.
class WholeFileTest : public ::testing::Test {
 protected:
  testing::ScratchDir dir{"qv-wholefile"};
  std::string path = dir / "last.qvh";
  const std::string newText = std::string(4000, 'n');
};

TEST_F(WholeFileTest, ReplacesTheContentKeepingThePermissionsAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(SaveWholeFile(path, "first"));
  EXPECT_EQ(Read(path), "first");
  // A mode other than the default, so the later check shows the mode was carried over to the
  // replacement.
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  ASSERT_TRUE(SaveWholeFile(path, newText));
  EXPECT_EQ(Read(path), newText);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"last.qvh"});
}

TEST_F(WholeFileTest, AFullDiskLeavesTheOldFileAsItWas) {
  Write(path, "old content");
  {
    testing::FullDisk full(1024);
    EXPECT_FALSE(SaveWholeFile(path, newText));
    // A file that did not exist yet fails the same way and leaves no partial file behind, as the
    // listing afterwards shows.
    EXPECT_FALSE(SaveWholeFile(dir / "new.plt", newText));
  }
  EXPECT_EQ(Read(path), "old content");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"last.qvh"});
}

TEST_F(WholeFileTest, ALinkStaysALinkToTheSavedFile) {
  fs::create_directory(dir / "kept");
  Write(dir / "kept/last.qvh", "old");
  // The saved path is a link to a file in another folder, so the save has to write through to the
  // target.
  fs::create_symlink(dir / "kept/last.qvh", path);
  ASSERT_TRUE(SaveWholeFile(path, newText));
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(Read(dir / "kept/last.qvh"), newText);
}

TEST_F(WholeFileTest, AFolderThatIsNotThereOrADeviceThatRefusesFails) {
  EXPECT_FALSE(SaveWholeFile(dir / "gone/last.qvh", "x"));
  // A device is written in place, never replaced by a file.
  EXPECT_FALSE(SaveWholeFile("/dev/full", "x"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  // The null device takes the write and afterwards is still a device.
  EXPECT_TRUE(SaveWholeFile("/dev/null", "x"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

}  // namespace
}  // namespace qv
