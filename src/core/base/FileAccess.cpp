#include "base/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>

namespace korvex {
namespace {

// Owns a POSIX descriptor for the length of one write.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  bool Close() {
    if (fd_ < 0) {
      return true;
    }
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

// The rename is made durable by syncing the folder; a failure here does not undo the save.
void SyncFolder(const std::filesystem::path& folder) {
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) {
    (void)::fsync(dir.get());
  }
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  const std::filesystem::path parent = path.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > kMaxArchiveFileSize) {
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
    return std::nullopt;
  }
  // A file that grew between the size query and the read is not taken half-read.
  if (in.peek() != std::ifstream::traits_type::eof()) {
    return std::nullopt;
  }
  return bytes;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::filesystem::perms perms) {
  const std::filesystem::path folder = FolderOf(path);
  // Built by appending: GCC 12 misreads `"." + std::string` (a front insert) as an overlapping
  // copy and warns with -Wrestrict (GCC bug 105651).
  std::string hiddenName = ".";
  hiddenName += path.filename().string();
  hiddenName += ".XXXXXX";
  std::string pattern = (folder / hiddenName).string();
  Descriptor file(::mkstemp(pattern.data()));
  if (!file.valid()) {
    return false;
  }
  const std::filesystem::path temporary = pattern;
  const bool written =
      WriteAll(file.get(), bytes) && ::fchmod(file.get(), static_cast<mode_t>(perms)) == 0 &&
      ::fsync(file.get()) == 0 && file.Close() && ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!written) {
    const int error = errno;
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    errno = error;
    return false;
  }
  SyncFolder(folder);
  return true;
}

}  // namespace korvex
