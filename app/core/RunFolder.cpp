/*
 * Chooses the run's data folder once, creates it if needed, and on destruction deletes it only if
 * this run made it as a temporary one.
 */
#include "app/core/RunFolder.h"

#include <fmt/format.h>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "game/core/SaveService.h"

namespace app {

RunFolder::RunFolder(const AppOptions& options) {
  namespace fs = std::filesystem;
  if (!options.dataDir.empty()) {
    path_ = options.dataDir;
  } else if (options.autoplay) {
    std::error_code error;
    // mkdtemp creates the folder and writes its real name over the six X's in place, so pattern
    // holds the final path afterwards.
    std::string pattern = (fs::temp_directory_path(error) / "streamer-autoplay-XXXXXX").string();
    if (!error && ::mkdtemp(pattern.data())) {
      path_ = pattern;
      temporary_ = true;
      eng::Log::Summary(
          fmt::format("The autoplay bot plays in a fresh folder, {} (removed at the end); "
                      "your own save is not touched. --data-dir chooses the folder.",
                      path_));
    } else {
      // Never the person's own save: a folder of the run's own beside the program instead.
      path_ = fs::absolute("streamer-autoplay").string();
      eng::Log::Warning("No temporary folder for the autoplay bot; it plays in " + path_);
    }
  } else {
    path_ = game::SaveService::DefaultDataFolder();
  }
  std::error_code error;
  // A folder that already exists is no error. A failure is logged and the run goes on with path_
  // as chosen.
  fs::create_directories(path_, error);
  if (error) eng::Log::Error(fmt::format("Cannot make the data folder '{}': {}", path_, error.message()));
}

RunFolder::~RunFolder() {
  if (!temporary_) return;
  // Takes up a failed removal without an exception, which must not leave a destructor.
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

} // namespace app
