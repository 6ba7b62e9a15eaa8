// The story authors' guide (docs/stories.md) keeps up with the commands: its
// command tables list every command the game knows, each with its declared
// parameters, types and defaults, and each family's example calls every
// command of its table in a form that binds.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/story/CommandTable.h"
#include "game/story/ResultFunction.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Trim(std::string text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The parameter cell a command's table row must have: "`name` Type" for each
// declared parameter, " = default" where it has one (an empty default as "").
std::string ParamsCell(const game::CommandDef& command) {
  std::string cell;
  for (const auto& p : command.params) {
    if (!cell.empty()) cell += ", ";
    cell += "`" + p.name + "` " + game::TypeTag(p.type);
    if (p.defaultText) cell += " = " + (p.defaultText->empty() ? std::string("\"\"") : *p.defaultText);
  }
  return cell;
}

struct Guide {
  std::map<std::string, std::string> rows; ///< command -> its parameter cell
  std::vector<std::string> rowsTwice;      ///< commands with more than one row
  std::vector<nlohmann::json> examples;    ///< the calls of the example blocks
  std::vector<std::string> brokenExamples; ///< example blocks that are not JSON
};

// The "### Commands" part of the guide: up to the next "## " heading.
Guide ReadGuide(const std::string& text) {
  Guide guide;
  bool inCommands = false, inJson = false;
  std::string block;
  for (const std::string& line : Lines(text)) {
    if (line.rfind("### Commands", 0) == 0) inCommands = true;
    else if (line.rfind("## ", 0) == 0) inCommands = false;
    if (!inCommands) continue;
    if (inJson) {
      if (line.rfind("```", 0) != 0) {
        block += line + "\n";
        continue;
      }
      inJson = false;
      const auto calls = nlohmann::json::parse("{" + block + "}", nullptr, false);
      if (calls.is_discarded() || !calls.contains("resultFunctions")) guide.brokenExamples.push_back(block);
      else
        for (const auto& call : calls["resultFunctions"]) guide.examples.push_back(call);
      block.clear();
    } else if (line.rfind("```json", 0) == 0) {
      inJson = true;
    } else if (line.rfind("| `", 0) == 0) {
      std::vector<std::string> cells;
      std::istringstream row(line.substr(1));
      for (std::string cell; std::getline(row, cell, '|');) cells.push_back(Trim(cell));
      if (cells.size() < 3) continue;
      const std::string name = cells[0].substr(1, cells[0].size() - 2);
      if (!guide.rows.emplace(name, cells[1]).second) guide.rowsTwice.push_back(name);
    }
  }
  return guide;
}

game::ResultFunction CallOf(const nlohmann::json& call) {
  game::ResultFunction fn;
  fn.functionToCall = call.value("functionToCall", "");
  for (const auto& p : call.value("parameters", nlohmann::json::array())) {
    game::FunctionParam param;
    param.parameterName = p.value("parameterName", "");
    param.description = p.value("description", "");
    param.value = p.value("value", "");
    fn.parameters.push_back(param);
  }
  return fn;
}

TEST(StoryGuide, DocumentsEveryCommandWithAnExample) {
  std::ifstream in(std::string(STREAMER_SOURCE_DIR) + "/docs/stories.md");
  ASSERT_TRUE(in) << "docs/stories.md";
  std::stringstream text;
  text << in.rdbuf();
  const Guide guide = ReadGuide(text.str());
  EXPECT_TRUE(guide.rowsTwice.empty()) << "documented twice: " << guide.rowsTwice.front();
  for (const auto& block : guide.brokenExamples) ADD_FAILURE() << "an example that is not JSON:\n" << block;

  const auto names = game::CommandTable::Get().Names();
  const std::set<std::string> known(names.begin(), names.end());
  for (const auto& [name, cell] : guide.rows) EXPECT_TRUE(known.count(name)) << "documented but unknown: " << name;

  std::set<std::string> exampled;
  for (const auto& call : guide.examples) {
    const game::ResultFunction fn = CallOf(call);
    exampled.insert(fn.functionToCall);
    const game::BoundCall bound = fn.Bind();
    EXPECT_TRUE(bound.ok()) << "the example call of " << fn.functionToCall
                            << " does not bind: " << (bound.errors.empty() ? "unknown command" : bound.errors.front());
  }
  for (const auto& name : names) {
    const game::CommandDef* command = game::CommandTable::Get().Find(name);
    auto row = guide.rows.find(name);
    if (row == guide.rows.end()) {
      ADD_FAILURE() << "the command " << name
                    << " has no row in docs/stories.md; its parameters: " << ParamsCell(*command);
      continue;
    }
    if (command->params.empty()) EXPECT_EQ(row->second.rfind("none", 0), 0u) << name << ": " << row->second;
    else EXPECT_EQ(row->second, ParamsCell(*command)) << name;
    EXPECT_TRUE(exampled.count(name)) << "the command " << name << " has no example call in docs/stories.md";
  }
}

} // namespace
