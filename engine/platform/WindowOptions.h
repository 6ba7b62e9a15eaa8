#pragma once
// How the windowed program starts: window size and title, where saves go,
// where frame times go, and the screenshot mode used by tests and tools
// (render `frames` frames at the fixed 1/60 s step, write the last one as a
// PNG, exit).
#include <string>
#include <vector>

#include "engine/render/gl/TextRenderer.h"

namespace eng {

struct WindowOptions {
  int width = 540;  ///< Window width in screen points. [>= 64]
  int height = 960; ///< Window height in screen points. [>= 64]
  /// Open at the largest size of width:height's shape that fits the display's
  /// usable area (without task bars) with the window's frame, centred in it.
  bool fitDisplay = false;
  std::string title = "Streamer";
  bool fullscreen = false;               ///< Start in desktop full screen (F11 toggles).
  bool vsync = true;                     ///< Wait for the display between frames (ignored when unsupported).
  bool preferDesktopGl = false;          ///< Try OpenGL 3.3 core before OpenGL ES 3.0.
  std::string organisation = "Streamer"; ///< Names the per-user data folder with `application`.
  std::string application = "Streamer";
  std::string dataFolder;      ///< Overrides the per-user data folder when not empty.
  std::string screenshotPath;  ///< When set: screenshot mode.
  int frames = 0;              ///< Frames to run, then return; 0 until the game quits (a screenshot: 1).
  std::string frameStatsPath;  ///< When set: one line of frame times a frame (FrameStats.h).
  bool showFrameStats = false; ///< Start with the frame-time overlay shown (F3 toggles it).
  gl::FontFiles fonts;
  bool hidden = false; ///< Never shown (the driver cache warmer's window).
  /// A command that runs the renderer's warm-up in a process of its own
  /// (RunWindowed.h); empty: none.
  std::vector<std::string> driverCacheWarmer;
};

} // namespace eng
