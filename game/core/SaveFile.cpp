/*
 * Keeps save bytes on disk so that an interrupted write leaves a whole file under the real name.
 * WriteReplacing writes and flushes a temporary file, optionally keeps the present file as the
 * backup, renames the temporary one into place and then syncs the folder; the guarantee rests on
 * that order. Files or folders in the way are renamed aside, not deleted. Failures are reported
 * through return values and messages, and no state is held between calls.
 */
#include "game/core/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace game {
namespace {

namespace fs = std::filesystem;

// Reads errno, so call it before a close or unlink can overwrite the cause.
std::string Why(const char* what, const std::string& path) {
  return std::string("cannot ") + what + " " + path + ": " + std::strerror(errno);
}

bool WriteAllAndSync(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return error = Why("create", path), false;
  const std::uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  // A write may take only part of the data: if 4096 of 10000 bytes go out, p advances by 4096 and
  // left becomes 5904.
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = Why("write", path);
      ::close(fd);
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // The data must be on disk before the caller renames the file; otherwise a power loss could
  // leave the new name on incomplete contents.
  if (::fsync(fd) != 0) {
    error = Why("flush", path);
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) return error = Why("close", path), false;
  return true;
}

// Makes a rename inside `folder` durable.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Keeps the current file as the backup: link it under a temporary name,
// then rename that over the old backup, so a backup is always whole.
void KeepBackup(const std::string& path) {
  const std::string backup = SaveFile::BackupPath(path);
  // A staging name left by an interrupted run would make link fail, so it is removed first.
  const std::string staging = backup + ".tmp";
  ::unlink(staging.c_str());
  // The link is a second name for the same file, so replacing `path` later leaves the old contents
  // under the backup name.
  if (::link(path.c_str(), staging.c_str()) == 0) {
    if (::rename(staging.c_str(), backup.c_str()) != 0) ::unlink(staging.c_str());
    return;
  }
  // No hard links on this file system: copy instead.
  std::string error;
  // Passing false for keepBackup stops this from recursing; the error is dropped, so a failed
  // backup does not stop the save.
  if (auto bytes = SaveFile::ReadAll(path, error)) SaveFile::WriteReplacing(backup, *bytes, false, error);
}

// `base`, or `base` + ".2" ... ".9" when taken; the last one is reused.
std::string FreeName(const std::string& base) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling link counts as taken.
  if (!fs::exists(fs::symlink_status(base, ec))) return base;
  for (int n = 2; n < 9; ++n) {
    std::string name = base + "." + std::to_string(n);
    if (!fs::exists(fs::symlink_status(name, ec))) return name;
  }
  return base + ".9";
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(fs::symlink_status(path, ec));
}

} // namespace

std::optional<std::string> SaveFile::KeepAside(const std::string& path, std::string& error) {
  const std::string aside = FreeName(UnreadablePath(path));
  if (::rename(path.c_str(), aside.c_str()) != 0) return error = Why("move aside", path), std::nullopt;
  SyncFolder(fs::path(path).parent_path().string());
  return aside;
}

std::string SaveFile::MoveStrayFolders(const std::string& path) {
  std::string moved;
  // A folder under either name would block saving: it can't be opened for writing, nor can a file
  // be renamed over it.
  for (const std::string& p : {path, TempPath(path)}) {
    if (!IsFolder(p)) continue;
    const std::string aside = FreeName(p + ".stray");
    if (::rename(p.c_str(), aside.c_str()) == 0)
      moved += (moved.empty() ? "" : "; ") + p + " is a folder, moved aside to " + aside;
  }
  return moved;
}

bool SaveFile::Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::optional<std::vector<std::uint8_t>> SaveFile::ReadAll(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return error = Why("open", path), std::nullopt;
  struct stat info {};
  // Checking the open descriptor ties type and size to the very file read below.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uintmax_t>(info.st_size) > kMaxBytes) {
    error = S_ISREG(info.st_mode) ? path + " is larger than " + std::to_string(kMaxBytes) + " bytes"
                                  : path + " is not a file";
    ::close(fd);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::uint8_t buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Why("read", path);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    // The file may grow after fstat, so the limit is checked again per chunk; exactly kMaxBytes
    // still passes.
    if (bytes.size() + static_cast<std::size_t>(n) > kMaxBytes) {
      error = path + " is larger than " + std::to_string(kMaxBytes) + " bytes";
      ::close(fd);
      return std::nullopt;
    }
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return bytes;
}

bool SaveFile::WriteReplacing(const std::string& path, std::span<const std::uint8_t> bytes, bool keepBackup,
                              std::string& error) {
  const std::string folder = fs::path(path).parent_path().string();
  std::error_code ec;
  // The result is ignored because a missing folder makes creating the temporary file fail, which
  // is reported.
  if (!folder.empty()) fs::create_directories(folder, ec);
  const std::string temp = TempPath(path);
  if (!WriteAllAndSync(temp, bytes, error)) {
    ::unlink(temp.c_str());
    return false;
  }
  // Runs only once the new bytes are flushed, so a failed write leaves the old backup untouched.
  if (keepBackup && Exists(path)) KeepBackup(path);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = Why("replace", path);
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

bool SaveFile::Remove(const std::string& path, std::string& error) {
  bool ok = true;
  for (const std::string& p : {path, BackupPath(path), TempPath(path)}) {
    // A file already gone counts as removed, and only a failure on `path` itself changes the
    // result; the other names are still tried.
    if (::unlink(p.c_str()) != 0 && errno != ENOENT && p == path) {
      error = std::strerror(errno);
      ok = false;
    }
  }
  return ok;
}

} // namespace game
