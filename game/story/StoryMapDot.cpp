/*
 * Turns story maps into one DOT text and reads a coverage report into the sets that shade it.
 * StoryMapsDot pairs each map with the played sets of the same story id, or with null, and
 * WriteStory looks events up by node id and next actions by Edge::Key(), so a report must use
 * those same strings.
 */
#include "game/story/StoryMapDot.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace game {
namespace {

// Puts a backslash before each quote and backslash, so a"b becomes a\"b and cannot end the DOT
// string early.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string Quote(const std::string& text) { return "\"" + Escape(text) + "\""; }

struct Look {
  const char* shape;
  const char* fill;
};

Look LookOf(const std::string& kind) {
  if (kind == "dialog") return {"box", "#cfe2ff"};
  if (kind == "action") return {"ellipse", "#d3f2d3"};
  if (kind == "result") return {"note", "#fff1b8"};
  return {"octagon", "#f2f2f2"};
}

const char* ColorOf(ResultStatusType status) {
  if (status == ResultStatusType::OnPositive) return "#1a7f37";
  if (status == ResultStatusType::OnNegative) return "#cf222e";
  return "#24292f";
}

// "id\nkind", with an action event's commands beneath.
std::string NodeLabel(const StoryMap::Node& node) {
  // The line break is added after escaping, as a backslash and an n for Graphviz to read; run
  // through Escape it would print literally. That is why WriteStory puts plain quotes around this
  // label instead of calling Quote.
  std::string label = Escape(node.id) + "\\n" + node.kind;
  for (const auto& command : node.commands) label += "\\n" + Escape(command);
  return label;
}

void WriteStory(std::string& out, int cluster, const StoryMap& g, const PlayedStory* played) {
  out += fmt::format("  subgraph cluster_{} {{\n    label={};\n", cluster, Quote(g.storyId()));
  for (const auto& node : g.nodes()) {
    const Look look = LookOf(node.kind);
    const bool unreached = played && !played->events.count(node.id);
    // DOT node names are shared by the whole digraph, so the story id goes in front: "start" in
    // stories A and B gives "A/start" and "B/start". The dashed style carries its own quotes
    // because a bare DOT value cannot hold a comma.
    out +=
        fmt::format("    {} [label=\"{}\", shape={}{}, style={}, fillcolor=\"{}\"{}];\n",
                    Quote(g.storyId() + "/" + node.id), NodeLabel(node), look.shape,
                    node.id == g.initial() ? ", peripheries=2" : "", unreached ? "\"filled,dashed\"" : "filled",
                    unreached ? "#eeeeee" : look.fill, unreached ? ", color=\"#999999\", fontcolor=\"#999999\"" : "");
  }
  for (const auto& e : g.edges()) {
    const bool ran = !played || played->nextActions.count(e.Key());
    out +=
        fmt::format("    {} -> {} [label={}, color=\"{}\", fontcolor=\"{}\"{}];\n", Quote(g.storyId() + "/" + e.from),
                    Quote(g.storyId() + "/" + e.to), Quote(e.Label()), ran ? ColorOf(e.status) : "#999999",
                    ran ? ColorOf(e.status) : "#999999", ran ? "" : ", style=dashed");
  }
  out += "  }\n";
}

// The keys of a {"key": count} object counted at least once; anything else gives none.
std::set<std::string> CountedKeys(const nlohmann::json& story, const char* field) {
  std::set<std::string> keys;
  // The presence check comes first because operator[] on a const json object must not be given a
  // missing key.
  if (!story.contains(field) || !story[field].is_object()) return keys;
  for (const auto& [key, count] : story[field].items())
    if (count.is_number() && count.get<double>() > 0) keys.insert(key);
  return keys;
}

} // namespace

std::optional<std::map<std::string, PlayedStory>> PlayedFromCoverage(const std::string& reportJson,
                                                                     std::string& error) {
  // The false turns exceptions off, so bad text comes back as a discarded value.
  const nlohmann::json report = nlohmann::json::parse(reportJson, nullptr, false);
  if (report.is_discarded()) {
    error = "not a coverage report: the file is not JSON";
    return std::nullopt;
  }
  if (!report.is_object() || !report.contains("stories") || !report["stories"].is_array()) {
    error = "not a coverage report: it has no \"stories\" array";
    return std::nullopt;
  }
  std::map<std::string, PlayedStory> played;
  for (const auto& story : report["stories"]) {
    if (!story.is_object() || !story.contains("story") || !story["story"].is_string()) continue;
    // The entry is made even when nothing was counted, so such a story is drawn as wholly
    // unreached, not plain. If an id repeats, the later entry replaces both sets.
    PlayedStory& p = played[story["story"].get<std::string>()];
    p.events = CountedKeys(story, "events");
    p.nextActions = CountedKeys(story, "nextActions");
  }
  return played;
}

std::string StoryMapsDot(const std::vector<StoryMap>& graphs, const std::map<std::string, PlayedStory>* played) {
  std::string out = "digraph stories {\n  node [fontname=\"Helvetica\"];\n  edge [fontname=\"Helvetica\"];\n";
  int cluster = 0;
  for (const auto& g : graphs) {
    const PlayedStory* story = nullptr;
    if (played)
      if (auto it = played->find(g.storyId()); it != played->end()) story = &it->second;
    WriteStory(out, cluster++, g, story);
  }
  return out + "}\n";
}

} // namespace game
