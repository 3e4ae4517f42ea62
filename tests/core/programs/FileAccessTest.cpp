/*
 * Exercises the helpers that write a whole file by replacing it and read a whole file back. A
 * write must replace the content fully, even with an empty buffer, and apply the requested
 * permission bits. A write that fails from a missing folder, a directory in the way or a size
 * limit hit part way must keep the old target. Reads refuse missing paths, directories and
 * oversized files.
 */
#include "base/FileAccess.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>

#include "support/TempFolder.h"

namespace korvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes bytes directly with a plain stream, so setup does not depend on the helper under test.
void WriteRaw(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

TEST(FileAccess, WritesReplacesAndReadsBack) {
  TempFolder folder;
  const auto target = folder / "a.dia1";
  const Bytes first = {1, 2, 3};
  const Bytes second = {9, 8, 7, 6, 5};
  ASSERT_TRUE(WriteFileAtomically(target, first));
  EXPECT_EQ(ReadWholeFile(target), first);
  ASSERT_TRUE(WriteFileAtomically(target, second));
  EXPECT_EQ(ReadWholeFile(target), second);
  ASSERT_TRUE(WriteFileAtomically(target, Bytes{}));
  EXPECT_EQ(ReadWholeFile(target), Bytes{});
  // Only the target remains, so no temporary file outlives the writes.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.dia1"});
}

TEST(FileAccess, AppliesRequestedPermissions) {
  TempFolder folder;
  struct Case {
    const char* name;
    std::filesystem::perms perms;
  };
  const Case cases[] = {{"sn.dia", kOwnerOnlyPerms}, {"p.dia24", kDocumentFilePerms}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteFileAtomically(folder / c.name, Bytes{1}, c.perms));
    EXPECT_EQ(std::filesystem::status(folder / c.name).permissions(), c.perms);
  }
}

TEST(FileAccess, FailedSavesLeaveNoTraceAndKeepTheTarget) {
  TempFolder folder;
  std::filesystem::create_directories(folder / "taken" / "inner");
  EXPECT_FALSE(WriteFileAtomically(folder / "missing" / "x.add", Bytes{1}));
  EXPECT_FALSE(WriteFileAtomically(folder / "taken", Bytes{1}));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "taken" / "inner"));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"taken"});
}

// A write that fails half-way (here: the file size limit) must not touch the previous file.
TEST(FileAccess, WriteFailureKeepsPreviousContent) {
  TempFolder folder;
  const auto target = folder / "bank.add";
  const Bytes previous = {4, 4, 4};
  WriteRaw(target, previous);

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Exceeding the size limit raises SIGXFSZ, which ends the process by default. Ignoring it makes
  // the write fail with an error instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved_ok = WriteFileAtomically(target, Bytes(4096, 0x55));
  // The limit and handler are restored before any assertion, so no later code runs under the
  // 1024-byte cap.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved_ok);
  EXPECT_EQ(ReadWholeFile(target), previous);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"bank.add"});
}

TEST(FileAccess, ReadRefusesWhatIsNotAnEditorFile) {
  TempFolder folder;
  std::filesystem::create_directories(folder / "dir");
  // The comma operator creates an empty file and passes its path to resize_file, making it one
  // byte over the limit.
  std::filesystem::resize_file((WriteRaw(folder / "huge", {}), folder / "huge"),
                               kMaxArchiveFileSize + 1);
  EXPECT_FALSE(ReadWholeFile(folder / "none"));
  EXPECT_FALSE(ReadWholeFile(folder / "dir"));
  EXPECT_FALSE(ReadWholeFile(folder / "huge"));
}

}  // namespace
}  // namespace korvex
