/*
 * Turns the tallies of many plays into findings and a summary for each story. The constructor
 * walks the stories in map order and hands each one to Report with its graph, or null when there
 * is none. Report first collects findings that carry only a JSON pointer, then reads the story
 * file once and resolves those pointers to positions. Text and Json later walk the same story map
 * and pick out each story's findings by id. The report keeps a reference to the tallies, so they
 * must outlive it and keep the same stories.
 */
#include "app/core/Coverage.h"

#include <fmt/format.h>
#include <fstream>
#include <numeric>
#include <sstream>

#include "game/story/JsonPositions.h"

namespace app {
namespace {

using Ordered = nlohmann::ordered_json;
using game::JsonPositions;
using game::StoryMap;

// Uses find because operator[] would need a mutable map and would insert the key; an id that was
// never tallied simply counts as 0.
int Count(const std::map<std::string, int>& tallies, const std::string& key) {
  auto it = tallies.find(key);
  return it == tallies.end() ? 0 : it->second;
}

int Sum(const std::map<std::string, int>& tallies) {
  return std::accumulate(tallies.begin(), tallies.end(), 0, [](int n, const auto& kv) { return n + kv.second; });
}

// Binary mode keeps every byte, so positions computed from the text match the file on disk. A file
// that can't be opened gives an empty string, not an error.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Runs(int n) { return n == 1 ? "1 run" : std::to_string(n) + " runs"; }

std::string AnswerName(const StoryMap::Answer& answer) {
  return fmt::format("answer {} ('{}')", answer.index, answer.text);
}

} // namespace

// The ordered JSON type keeps the keys as listed here. Json() of the report appends "findings" to
// this object afterwards, so that key comes last.
Ordered StoryCoverage::Json() const {
  return {{"story", storyId},     {"file", file},
          {"runs", runs},         {"won", won},
          {"failed", failed},     {"stuck", stuck},
          {"skipped", skipped},   {"events", events},
          {"answers", answers},   {"nextActions", nextActions},
          {"statuses", statuses}, {"commands", commands},
          {"results", results},   {"stuckAt", stuckAt},
          {"errors", errors}};
}

CoverageReport::CoverageReport(const CoverageData& data, std::string contentDir,
                               const std::map<std::string, StoryMap>& graphs)
    : data_(data), contentDir_(std::move(contentDir)) {
  for (const auto& [id, story] : data_.stories) {
    auto graph = graphs.find(id);
    // A null graph switches off every check that needs the story's shape; the tallies alone still
    // give the stuck, won, failed and error findings.
    Report(story, graph == graphs.end() ? nullptr : &graph->second);
  }
}

// Dead ends come from the graph and from stuck runs, warnings from comparing the tallies with the
// graph. There is no early return, so each call adds exactly one summary, which Text() relies on.
void CoverageReport::Report(const StoryCoverage& c, const StoryMap* g) {
  const std::string file = contentDir_ + "/" + c.file;
  // Marks where this story's findings begin, so that only they are placed in its file at the end.
  // An index stays valid while the vector grows; an iterator would not.
  const std::size_t first = findings_.size();
  // The last-but-one field of a finding is its warning flag, hence the negation: a dead end is
  // stored as an error, and HasDeadEnds() then decides the exit code of the run.
  auto add = [&](const std::string& eventId, std::string message, bool deadEnd, std::string pointer) {
    findings_.push_back({file, c.storyId, eventId, std::move(message), !deadEnd, std::move(pointer)});
  };
  // The second argument is appended as it is, so it must begin with a slash, as in "/responses/2".
  auto atEvent = [](const std::string& id, const std::string& below = {}) {
    return JsonPositions::Pointer({"events", id}) + below;
  };

  if (c.runs == 0) add({}, "dead end: the story never started in any run", true, "/storyID");
  // What the graph says no run could ever do.
  if (g && !g->CanBeWon())
    add({}, "dead end: the story can never be won: its initial event '" + g->initial() + "' never ends positive", true,
        "/initialEvent");
  if (g && !g->CanBeFailed())
    add({}, "dead end: the story can never be failed: its initial event '" + g->initial() + "' always ends positive",
        true, "/initialEvent");
  // An event with no possible outcome can't end. Only events reachable from the initial one are
  // checked, and Find leaves out ids that the graph has no node for.
  if (g)
    for (const auto& id : g->Reachable())
      if (g->Outcomes(id) == 0 && g->Find(id))
        add(id, "dead end: the event can never end: every way through it waits forever", true, atEvent(id));
  // What the runs did.
  for (const auto& [id, runs] : c.stuckAt)
    if (id.empty())
      add({}, fmt::format("dead end: {} of {} never got to the initial event", runs, Runs(c.runs)), true,
          "/initialEvent");
    else
      add(id,
          fmt::format("dead end: the step never completed in {} of {} (no progress for a long stretch of game time)",
                      runs, Runs(c.runs)),
          true, atEvent(id));
  // Skipped when the graph already proves that a win is impossible, since that was reported above
  // as a dead end. With no runs the warning would say nothing new either. The check for failing
  // below works the same way.
  if (c.runs > 0 && c.won == 0 && (!g || g->CanBeWon())) add({}, "never won in " + Runs(c.runs), false, "/storyID");
  if (c.runs > 0 && c.failed == 0 && (!g || g->CanBeFailed()))
    add({}, "never failed in " + Runs(c.runs), false, "/storyID");
  for (const auto& [line, times] : c.errors)
    add({}, fmt::format("the game logged an error {} time{}: {}", times, times == 1 ? "" : "s", line), false, {});

  int reached = 0, answers = 0, taken = 0;
  // Computed once before the loop, where it only chooses the wording for events that were not
  // reached.
  const std::set<std::string> reachable = g ? g->Reachable() : std::set<std::string>{};
  if (g)
    for (const auto& node : g->nodes()) {
      // With zero showings the event gets a single warning. The loop then moves on, so its answers
      // and next actions don't each add another that follows from the first. Its answers were
      // already added to the total, so the summary counts them as not taken.
      const int shown = Count(c.events, node.id);
      answers += static_cast<int>(node.answers.size());
      if (shown == 0) {
        add(node.id,
            "never reached in " + Runs(c.runs) +
                (reachable.count(node.id) ? "" : " (no next action leads to it from the initial event)"),
            false, atEvent(node.id));
        continue;
      }
      ++reached;
      // The base for the shares is the number of answers taken in this dialog, not how often it
      // was raised. With tallies of 1 and 19, answered is 20 and the limit is 0.1 * 20 = 2, so the
      // first answer is rare; a tally of 2 would not be.
      int answered = 0;
      for (std::size_t slot = 0; slot < node.answers.size(); ++slot)
        answered += Count(c.answers, StoryCoverage::AnswerKey(node.id, static_cast<int>(slot)));
      for (std::size_t slot = 0; slot < node.answers.size(); ++slot) {
        const int times = Count(c.answers, StoryCoverage::AnswerKey(node.id, static_cast<int>(slot)));
        const std::string where = atEvent(node.id, "/responses/" + std::to_string(slot));
        // Adds one for each answer taken at least once, however many times it was taken.
        taken += times > 0;
        if (times == 0)
          add(node.id, fmt::format("{} never taken in {} answers", AnswerName(node.answers[slot]), answered), false,
              where);
        else if (times < kRarelyTakenShare * answered)
          add(node.id,
              fmt::format("{} taken rarely: {} of {} answers", AnswerName(node.answers[slot]), times, answered), false,
              where);
      }
      // A dialog's next action that never ran while its answer was taken: its condition never held.
      for (std::size_t e = node.firstEdge; e < node.firstEdge + node.edgeCount; ++e) {
        const auto& edge = g->edges()[e];
        // A negative slot marks an edge that belongs to no answer. An edge that fired at least
        // once needs no warning; its key must have the form the recorder writes, or every edge
        // would look unused.
        if (edge.answerSlot < 0 || Count(c.nextActions, edge.Key()) > 0) continue;
        const int answerTaken = Count(c.answers, StoryCoverage::AnswerKey(node.id, edge.answerSlot));
        // If the answer itself was never taken, the loop above has already said so, and the action
        // had no chance to run.
        if (answerTaken == 0) continue;
        add(node.id,
            fmt::format("next action '{}' ({}) never ran in the {} time{} answer {} was taken", edge.to, edge.Label(),
                        answerTaken, answerTaken == 1 ? "" : "s", edge.answerIndex),
            false, atEvent(node.id, fmt::format("/responses/{}/nextActions/{}", edge.answerSlot, edge.order)));
      }
    }

  // Place every finding in the story file.
  const std::string text = ReadText(file);
  // Built once per story and only after all findings are known, so the file is read and indexed a
  // single time however many findings there are.
  const JsonPositions positions(text);
  for (std::size_t i = first; i < findings_.size(); ++i) findings_[i].at = positions.Of(findings_[i].pointer);

  std::string statuses;
  for (const auto& [status, n] : c.statuses)
    statuses += fmt::format("{}{} {}", statuses.empty() ? "" : ", ", status, n);
  summaries_.push_back(fmt::format(
      "{}: note: story '{}': {}: {} won, {} failed, {} stuck, {} skipped unplayed; {} of {} events reached, {} of {} "
      "answers taken; next actions fired: {}; {} result pop-ups shown; {} commands run",
      file, c.storyId, Runs(c.runs), c.won, c.failed, c.stuck, c.skipped, reached,
      g ? g->nodes().size() : c.events.size(), taken, answers, statuses.empty() ? "none" : statuses, Sum(c.results),
      Sum(c.commands)));
}

std::string CoverageReport::Text() const {
  std::string out;
  // Summaries have no story id and are matched by position: entry n belongs to the nth story of
  // the map, because the constructor walked the same map in the same order.
  std::size_t summary = 0;
  for (const auto& [id, story] : data_.stories) {
    out += summaries_[summary++] + "\n";
    // Findings are matched by the story id inside the tallies, so that id must equal the map key.
    // The recorder sets both from the same value.
    for (const auto& finding : findings_)
      if (finding.storyId == id) out += finding.Line() + "\n";
  }
  return out;
}

std::string CoverageReport::Json() const {
  Ordered stories = Ordered::array();
  for (const auto& [id, story] : data_.stories) {
    Ordered s = story.Json();
    s["findings"] = Ordered::array();
    for (const auto& finding : findings_)
      if (finding.storyId == id) s["findings"].push_back(Ordered::parse(finding.Json()));
    stories.push_back(std::move(s));
  }
  const auto deadEnds = std::count_if(findings_.begin(), findings_.end(), [](const auto& f) { return !f.warning; });
  // Two numbers in braces become an array, while a pair that starts with a string becomes a key
  // and its value. Seeds 1 to 10 therefore come out as "seeds": [1, 10].
  Ordered out = {{"seeds", {data_.firstSeed, data_.lastSeed}}, {"deadEnds", deadEnds}, {"stories", stories}};
  // By default dump throws on invalid UTF-8. Logged error lines and story texts may contain such
  // bytes, so they are replaced and the report is still written.
  return out.dump(2, ' ', false, Ordered::error_handler_t::replace) + "\n";
}

} // namespace app
