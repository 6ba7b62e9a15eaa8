#pragma once
// Story graphs as SVG pictures, drawn by Graphviz's `dot` program.
//
// The DOT text (StoryMapDot.h) goes to the program's standard input and the
// picture comes back on its standard output; the program is started
// directly, never through a shell, with a fixed argument list, so nothing
// in the content reaches a command line. When the program is missing, fails
// or takes longer than `timeoutSeconds`, the result says why and carries no
// picture.
#include <string>

namespace game {

struct SvgPicture {
  bool ok = false;
  std::string svg;   ///< the picture, when ok
  std::string error; ///< why there is none, when not ok
};

// `program` is looked up on PATH (tests name one that does not exist).
SvgPicture DotToSvg(const std::string& dot, const std::string& program = "dot", int timeoutSeconds = 120);

} // namespace game
