// The staged file: nothing under the final name until Commit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cli/cli_error.h"
#include "cli/staged_file.h"

namespace strobane_cli {
namespace {

namespace fs = std::filesystem;

// The process id in the folder's name keeps test processes that run at the same time out of each
// other's files.
class StagedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("staged-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  // Counts every entry, temporary files included, so a count of 1 beside an existing target proves
  // that no temporary was left.
  size_t Count() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  }
  fs::path folder_;
};

TEST_F(StagedFileTest, CommitRenamesIntoPlace) {
  const std::string target = folder_ / "out.bin";
  {
    StagedFile file(target);
    file.Write("abc", 3);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(fs::path(file.temporaryPath()).parent_path(), folder_) << "beside the output";
    file.Commit();
  }
  EXPECT_EQ(fs::file_size(target), 3u);
  EXPECT_EQ(Count(), 1u);
}

TEST_F(StagedFileTest, WithoutCommitNothingIsLeftAndAnOldFileStays) {
  const std::string target = folder_ / "out.bin";
  std::ofstream(target) << "old";
  {
    StagedFile file(target);
    // Eight bytes against the three of "old": the size checked below tells which content stands
    // under the final name.
    file.Write("new data", 8);
  }
  EXPECT_EQ(fs::file_size(target), 3u);
  EXPECT_EQ(Count(), 1u);
}

TEST_F(StagedFileTest, AnyLegalNameWorksHoweverLong) {
  // 255 bytes is the usual limit for a file name, so at that length a temporary name made by
  // adding to the target's would not fit.
  for (const size_t length : {size_t{1}, size_t{200}, size_t{240}, size_t{241}, size_t{255}}) {
    const std::string target = folder_ / std::string(length, 'n');
    {
      StagedFile file(target);
      EXPECT_LE(fs::path(file.temporaryPath()).filename().string().size(), 255u) << length;
      file.Write("abc", 3);
      file.Commit();
    }
    EXPECT_EQ(fs::file_size(target), 3u) << length;
    fs::remove(target);
  }
  EXPECT_EQ(Count(), 0u);
}

// The constructor itself must throw; neither Write nor Commit is reached.
TEST_F(StagedFileTest, UnwritablePlacesFailAtOnce) {
  EXPECT_THROW(StagedFile((folder_ / "missing" / "out.bin").string()), Failure);
  EXPECT_THROW(StagedFile(folder_.string()), Failure) << "a folder is not a file";
}

}  // namespace
}  // namespace strobane_cli
