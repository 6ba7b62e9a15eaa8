// streamer-lint CONTENT_DIR [--fix] [--graph FILE] [--coverage REPORT] [--story ID] [--format text|json]
//
// Checks every story, story setup and mini-game level under CONTENT_DIR
// and prints one line
// per problem, "FILE:LINE:COLUMN: error: story 'ID' event 'ID': message", or
// with --format json one JSON array of findings (file, line, column,
// severity, story, event, message) for editors. Exits 1 when there is any
// error, 0 otherwise (warnings do not fail).
//
// --graph writes the story graphs: as an SVG picture (drawn by Graphviz's
// dot program) when FILE ends in ".svg", else as DOT. --coverage greys out
// what a coverage report (streamer --coverage) never reached; --story draws
// that story alone.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/minigames/MiniGameChecker.h"
#include "game/story/StoryChecker.h"
#include "game/story/StoryMapDot.h"
#include "game/story/StoryMapSvg.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The graph of the checked stories (only `storyId` when given) as DOT, greyed
// by the coverage report when one is named; none, with a line on stderr, when it cannot be made.
std::optional<std::string> GraphDot(const game::StoryChecker& checker, const std::string& storyId,
                                    const std::string& coverageFile) {
  std::vector<game::StoryMap> graphs;
  for (const auto& g : checker.Graphs())
    if (storyId.empty() || g.storyId() == storyId) graphs.push_back(g);
  if (graphs.empty()) {
    std::cerr << "streamer-lint: error: no story '" << storyId << "' to draw\n";
    return std::nullopt;
  }
  std::optional<std::map<std::string, game::PlayedStory>> played;
  if (!coverageFile.empty()) {
    std::ifstream in(coverageFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error = "cannot read the file";
    if (in) played = game::PlayedFromCoverage(text.str(), error);
    if (!played) {
      std::cerr << coverageFile << ": error: " << error << "\n";
      return std::nullopt;
    }
  }
  return game::StoryMapsDot(graphs, played ? &*played : nullptr);
}

} // namespace

constexpr int kExitBadUsage = 2;

int main(int argc, char** argv) {
  CLI::App app{"Checks the game's stories before they ship."};
  std::string contentDir, graphFile, coverageFile, storyId;
  std::string format = "text";
  bool fix = false;
  app.add_option("CONTENT_DIR", contentDir, "the content folder")->required()->check(CLI::ExistingDirectory);
  app.add_flag("--fix", fix, "refresh parameter lists and fill blank ids in place");
  auto* graphOption =
      app.add_option("--graph", graphFile, "write the story graph to this file: an SVG picture for FILE.svg, else DOT");
  app.add_option("--coverage", coverageFile, "grey out in the graph what this coverage report never reached")
      ->check(CLI::ExistingFile)
      ->needs(graphOption);
  app.add_option("--story", storyId, "draw only this story's graph")->needs(graphOption);
  app.add_option("--format", format, "text: one line per finding; json: one array of findings")
      ->check(CLI::IsMember({"text", "json"}));
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // A command line it cannot follow exits 2, as the game's does; 1 is for content with errors.
    std::fprintf(stderr, "streamer-lint: %s\nRun 'streamer-lint --help' to see the options.\n", e.what());
    return kExitBadUsage;
  }

  eng::Log::SetConsoleEnabled(false); // every problem is reported once, as a lint line
  eng::EngineConfig config;
  config.contentRoot = contentDir;
  eng::Engine engine(config);

  game::StoryChecker checker(contentDir);
  auto issues = checker.CheckAll(fix);
  const auto miniGameIssues = game::MiniGameChecker(contentDir).CheckAll();
  issues.insert(issues.end(), miniGameIssues.begin(), miniGameIssues.end());
  if (format == "json") {
    std::cout << "[";
    for (std::size_t i = 0; i < issues.size(); ++i) std::cout << (i ? ",\n " : "\n ") << issues[i].Json();
    std::cout << (issues.empty() ? "]\n" : "\n]\n");
  } else {
    for (const auto& issue : issues) std::cout << issue.Line() << "\n";
  }

  if (!graphFile.empty()) {
    std::optional<std::string> graph = GraphDot(checker, storyId, coverageFile);
    if (!graph) return 1;
    if (EndsWith(graphFile, ".svg")) {
      game::SvgPicture picture = game::DotToSvg(*graph);
      if (!picture.ok) {
        std::cerr << graphFile << ": error: " << picture.error << "\n";
        return 1;
      }
      graph = std::move(picture.svg);
    }
    std::ofstream out(graphFile, std::ios::binary | std::ios::trunc);
    out << *graph;
    if (!out) {
      std::cerr << graphFile << ": error: cannot write the graph\n";
      return 1;
    }
  }
  return game::StoryChecker::HasErrors(issues) ? 1 : 0;
}
