#pragma once
// Whole-file access for the save file, written so that a crash or a power
// cut at any moment leaves a complete file under the real name.
//
// A write goes to "<path>.tmp", is flushed to disk, and is renamed over
// <path>; the folder is flushed after the rename. When asked, the file being
// replaced is first kept as "<path>.bak" (a hard link, so the old bytes are
// never copied or half-written). Reads are capped at kMaxBytes, checked
// before anything is read, so a huge file cannot exhaust memory.
//
// Nothing here deletes what it did not write: a file the game could not read
// is moved aside (KeepAside), and so is a folder standing where the save or
// its temporary file must go (MoveStrayFolders).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace game {

class SaveFile {
public:
  static constexpr std::uintmax_t kMaxBytes = 16u << 20; // 16 MiB, far above any real save

  static std::string BackupPath(const std::string& path) { return path + ".bak"; }
  static std::string TempPath(const std::string& path) { return path + ".tmp"; }

  static std::string UnreadablePath(const std::string& path) { return path + ".unreadable"; }

  static bool Exists(const std::string& path);
  // Moves an unreadable file to "<path>.unreadable" (or ".unreadable.2" ...
  // when that is taken); the name it got, or nothing with `error`.
  static std::optional<std::string> KeepAside(const std::string& path, std::string& error);
  // Moves a folder named like the save or its temporary file out of the way
  // ("<name>.stray"), so writes can go on. What was moved, "" when nothing.
  static std::string MoveStrayFolders(const std::string& path);
  // The file's bytes, or nothing with `error` saying why.
  static std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path, std::string& error);
  // Replaces the file with `bytes` atomically; false with `error` on failure,
  // in which case the file under `path` is untouched.
  static bool WriteReplacing(const std::string& path, std::span<const std::uint8_t> bytes, bool keepBackup,
                             std::string& error);
  // Removes the file, its backup and any leftover temporary file.
  static bool Remove(const std::string& path, std::string& error);
};

} // namespace game
