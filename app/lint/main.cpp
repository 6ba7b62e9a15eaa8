// streamer-lint CONTENT_DIR [--fix] [--graph FILE] [--format text|json]
//
// Checks every story, story setup and mini-game level under CONTENT_DIR
// and prints one line
// per problem, "FILE:LINE:COLUMN: error: story 'ID' event 'ID': message", or
// with --format json one JSON array of findings (file, line, column,
// severity, story, event, message) for editors. Exits 1 when there is any
// error, 0 otherwise (warnings do not fail).
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/minigames/MiniGameChecker.h"
#include "game/story/StoryChecker.h"

int main(int argc, char** argv) {
  CLI::App app{"Checks the game's stories before they ship."};
  std::string contentDir, graphFile;
  std::string format = "text";
  bool fix = false;
  app.add_option("CONTENT_DIR", contentDir, "the content folder")->required()->check(CLI::ExistingDirectory);
  app.add_flag("--fix", fix, "refresh parameter lists and fill blank ids in place");
  app.add_option("--graph", graphFile, "write the story graph as Graphviz DOT to this file");
  app.add_option("--format", format, "text: one line per finding; json: one array of findings")
      ->check(CLI::IsMember({"text", "json"}));
  CLI11_PARSE(app, argc, argv);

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
    std::ofstream out(graphFile, std::ios::binary | std::ios::trunc);
    out << checker.Dot();
    if (!out) {
      std::cerr << graphFile << ": error: cannot write the graph\n";
      return 1;
    }
  }
  return game::StoryChecker::HasErrors(issues) ? 1 : 0;
}
