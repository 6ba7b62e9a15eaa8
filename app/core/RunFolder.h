#pragma once
// The folder a run keeps the player's files in (the save, the publisher's
// files): `--data-dir` when given; a fresh temporary folder when the autoplay
// bot plays, so a bot never plays on a person's own save; otherwise the
// per-user folder of the person at the window. A temporary folder is removed
// when the run ends.
#include <string>

#include "app/core/AppOptions.h"

namespace app {

class RunFolder {
public:
  explicit RunFolder(const AppOptions& options);
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const std::string& path() const { return path_; }
  bool temporary() const { return temporary_; }

private:
  std::string path_;
  bool temporary_ = false;
};

} // namespace app
