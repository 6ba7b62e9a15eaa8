#include "game/story/StoryChecker.h"

#include <fmt/format.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/ExtensionHelpers.h"
#include "game/story/ContentChecks.h"
#include "game/story/DialogEvent.h"
#include "game/story/ResultActionEvent.h"
#include "game/story/ResultPopupEvent.h"
#include "game/story/StoryData.h"

namespace game {
namespace {

// A recursive dialog is asked again until an answer ends it positively. When
// only rewarded answers are positive of their own, every way out goes
// through a video (a next action may still turn an answer positive, hence
// only a warning).
bool OnlyARewardedAnswerEndsIt(const DialogEvent& dialog) {
  if (!dialog.isRecursive || dialog.responses.empty()) return false;
  return std::none_of(dialog.responses.begin(), dialog.responses.end(),
                      [](const Answer& a) { return a.isPositive && !a.isRewarded; });
}

using Ordered = nlohmann::ordered_json;
namespace fs = std::filesystem;

std::string Stem(const std::string& path) { return fs::path(path).stem().string(); }

// The authoring default of a blank story id or name.
std::string StoryIdDefault(const std::string& assetName) {
  return ExtensionHelpers::RemoveFirstInstanceOfString(ExtensionHelpers::NormalizeId(assetName), "storydata_");
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Parses keeping the authors' key order, and notes event ids given twice
// (a JSON object keeps only one of them).
Ordered ParseStory(const std::string& text, std::vector<std::string>& duplicates) {
  std::string rootKey;
  std::set<std::string> ids;
  auto callback = [&](int depth, Ordered::parse_event_t event, Ordered& parsed) {
    if (event != Ordered::parse_event_t::key) return true;
    const std::string key = parsed.get<std::string>();
    if (depth == 1) rootKey = key;
    else if (depth == 2 && rootKey == "events" && !ids.insert(key).second) duplicates.push_back(key);
    return true;
  };
  return Ordered::parse(text, callback);
}

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string Quote(const std::string& text) { return "\"" + Escape(text) + "\""; }

std::string StatusName(ResultStatusType status) {
  const char* name = eng::EnumNames<ResultStatusType>::Name(status);
  return name ? name : "status " + std::to_string(static_cast<int>(status));
}

const char* KindOf(const ScripableObjectEvent& e) {
  if (dynamic_cast<const DialogEvent*>(&e)) return "dialog";
  if (dynamic_cast<const ResultActionEvent*>(&e)) return "action";
  if (dynamic_cast<const ResultPopupEvent*>(&e)) return "result";
  return "event";
}

// A text field's value; "" when absent or not a text (reported by the loader).
std::string TextOf(const Ordered& object, const char* key) {
  if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return {};
  return object[key].get<std::string>();
}

// Refreshes the parameter lists of an action event in place; true when changed.
bool FixResultFunctions(Ordered& event) {
  if (!event.contains("resultFunctions") || !event["resultFunctions"].is_array()) return false;
  bool changed = false;
  for (auto& fj : event["resultFunctions"]) {
    if (!fj.is_object()) continue;
    ResultFunction fn;
    fn.functionToCall = TextOf(fj, "functionToCall");
    if (fj.contains("parameters") && fj["parameters"].is_array())
      for (const auto& pj : fj["parameters"]) {
        if (!pj.is_object()) continue;
        FunctionParam p;
        p.parameterName = TextOf(pj, "parameterName");
        p.description = TextOf(pj, "description");
        p.value = TextOf(pj, "value");
        fn.parameters.push_back(p);
      }
    fn.GetAllParameters();
    if (!CommandTable::Get().Find(fn.functionToCall)) continue;
    Ordered params = Ordered::array();
    for (const auto& p : fn.parameters)
      params.push_back({{"parameterName", p.parameterName}, {"description", p.description}, {"value", p.value}});
    if (!fj.contains("parameters") || fj["parameters"] != params) {
      fj["parameters"] = params;
      changed = true;
    }
  }
  return changed;
}

// Fills a blank text field with its default; true when changed.
bool FillBlank(Ordered& object, const char* field, const std::string& value) {
  if (object.contains(field) && object[field].is_string() && !object[field].get<std::string>().empty()) return false;
  object[field] = value;
  return true;
}

bool IsBlank(const Ordered& object, const char* field) {
  return !object.contains(field) || !object[field].is_string() || object[field].get<std::string>().empty();
}

// Places each issue at its pointer in the file's text (the file's start when it has none).
void Locate(std::vector<StoryIssue>& issues, const std::string& text) {
  const JsonPositions positions(text);
  for (auto& issue : issues)
    if (!issue.at.known()) issue.at = positions.Of(issue.pointer);
}

} // namespace

std::string StoryIssue::Line() const {
  std::string where;
  if (!storyId.empty()) where += "story '" + storyId + "'";
  if (!eventId.empty()) where += (where.empty() ? "" : " ") + std::string("event '") + eventId + "'";
  const std::string place = at.known() ? fmt::format("{}:{}:{}", file, at.line, at.column) : file;
  return fmt::format("{}: {}: {}{}", place, warning ? "warning" : "error", where.empty() ? "" : where + ": ", message);
}

std::string StoryIssue::Json() const {
  Ordered out;
  out["file"] = file;
  if (at.known()) {
    out["line"] = at.line;
    out["column"] = at.column;
  }
  out["severity"] = warning ? "warning" : "error";
  out["story"] = storyId;
  out["event"] = eventId;
  out["message"] = message;
  return out.dump(-1, ' ', false, Ordered::error_handler_t::replace);
}

bool StoryChecker::HasErrors(const std::vector<StoryIssue>& issues) {
  return std::any_of(issues.begin(), issues.end(), [](const StoryIssue& i) { return !i.warning; });
}

StoryChecker::StoryChecker(std::string contentDir) : contentDir_(std::move(contentDir)) {}

std::vector<StoryIssue> StoryChecker::CheckAll(bool fix) {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(contentDir_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json")
      files.push_back(fs::relative(it->path(), contentDir_).generic_string());
  std::sort(files.begin(), files.end());
  std::vector<StoryIssue> issues;
  if (ec) issues.push_back({contentDir_, "", "", "cannot read the folder: " + ec.message()});
  for (const auto& file : files) {
    auto found = CheckFile(file, fix);
    issues.insert(issues.end(), found.begin(), found.end());
  }
  return issues;
}

std::vector<StoryIssue> StoryChecker::CheckFile(const std::string& relativePath, bool fix) {
  const std::string file = contentDir_ + "/" + relativePath;
  std::vector<StoryIssue> issues;
  auto text = ReadFile(file);
  if (!text) return {{file, "", "", "cannot read the file"}};
  std::vector<std::string> duplicates;
  Ordered doc;
  try {
    doc = ParseStory(*text, duplicates);
  } catch (const std::exception& e) {
    // Only story files matter here; other JSON is the loader's concern.
    if (text->find("\"StoryData\"") == std::string::npos && text->find("\"StorySetup\"") == std::string::npos)
      return {};
    StoryIssue issue{file, "", "", std::string("not valid JSON: ") + e.what()};
    if (auto* parseError = dynamic_cast<const Ordered::parse_error*>(&e); parseError && parseError->byte > 0)
      issue.at = JsonPositions::AtOffset(*text, parseError->byte - 1);
    return {issue};
  }
  if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) return {};
  const std::string type = doc["type"].get<std::string>();

  if (type == "StorySetup") {
    const std::string id = TextOf(doc, "id");
    auto add = [&](std::string m, std::string pointer) {
      issues.push_back({file, "", "", "story setup '" + id + "': " + m, false, std::move(pointer)});
    };
    if (!doc.contains("stories") || !doc["stories"].is_array() || doc["stories"].empty())
      add("lists no stories", "/stories");
    else
      for (std::size_t i = 0; i < doc["stories"].size(); ++i) {
        const auto& s = doc["stories"][i];
        if (!s.is_string() || !eng::Engine::Current().assets().Exists(s.get<std::string>()))
          add("no story file '" + (s.is_string() ? s.get<std::string>() : s.dump()) + "'",
              "/stories/" + std::to_string(i));
      }
    Locate(issues, *text);
    return issues;
  }
  if (type != "StoryData") {
    for (auto& finding : ContentChecks::Run(type, eng::Json::parse(doc.dump())))
      issues.push_back({file, "", "", std::move(finding.message), finding.warning, std::move(finding.pointer)});
    Locate(issues, *text);
    return issues;
  }

  // Authoring defaults and parameter refresh, written back before checking.
  const std::string idDefault = StoryIdDefault(Stem(relativePath));
  if (fix) {
    bool changed = FillBlank(doc, "storyID", idDefault);
    changed |= FillBlank(doc, "storyName", idDefault);
    if (doc.contains("events") && doc["events"].is_object())
      for (auto& [id, ej] : doc["events"].items()) {
        if (!ej.is_object()) continue;
        if (TextOf(ej, "type") == "DialogEvent")
          changed |= FillBlank(ej, "dialogID", ExtensionHelpers::NormalizeId(id));
        changed |= FixResultFunctions(ej);
      }
    if (changed) {
      *text = doc.dump(2) + "\n";
      std::ofstream(file, std::ios::binary | std::ios::trunc) << *text;
    }
  }

  const std::string storyId = IsBlank(doc, "storyID") ? idDefault : doc["storyID"].get<std::string>();
  auto storyIssue = [&](std::string m, bool warning = false, std::string pointer = {}) {
    issues.push_back({file, storyId, "", std::move(m), warning, std::move(pointer)});
  };
  // `inEvent`: a pointer below the event's own, e.g. "/resultFunctions/0".
  auto eventIssue = [&](const std::string& id, std::string m, bool warning = false, const std::string& inEvent = {}) {
    issues.push_back({file, storyId, id, std::move(m), warning, JsonPositions::Pointer({"events", id}) + inEvent});
  };
  if (IsBlank(doc, "storyID")) storyIssue("storyID is blank; --fix sets it to '" + idDefault + "'", false, "/storyID");
  if (IsBlank(doc, "storyName"))
    storyIssue("storyName is blank; --fix sets it to '" + idDefault + "'", false, "/storyName");
  for (const auto& id : duplicates) eventIssue(id, "event id is used more than once");

  // Story-level fields other than events load as the game loads them.
  std::shared_ptr<const StoryData> story;
  {
    eng::Json root = eng::Json::parse(doc.dump());
    root.erase("events");
    eng::LogCapture capture;
    eng::LoadContext ctx(file);
    story = std::dynamic_pointer_cast<const StoryData>(eng::Engine::Current().assets().FromJson(root, ctx));
    for (const auto& line : capture.Lines())
      if (line.level == eng::LogLevel::Error) storyIssue(line.text.substr(std::min(line.text.size(), file.size() + 9)));
  }

  Graph graph{storyId, TextOf(doc, "initialEvent"), {}, {}};
  std::map<std::string, std::shared_ptr<ScripableObjectEvent>> events;
  if (!doc.contains("events") || !doc["events"].is_object() || doc["events"].empty()) storyIssue("story has no events");
  else
    for (auto& [id, ej] : doc["events"].items()) {
      eng::LogCapture capture;
      eng::LoadContext ctx(file);
      auto asset = eng::Engine::Current().assets().FromJson(eng::Json::parse(ej.dump()), ctx);
      for (const auto& line : capture.Lines())
        if (line.level == eng::LogLevel::Error)
          eventIssue(id, line.text.substr(std::min(line.text.size(), file.size() + 9)));
      auto event = std::dynamic_pointer_cast<ScripableObjectEvent>(asset);
      if (!event) {
        if (asset) eventIssue(id, std::string("'") + asset->TypeName() + "' is not a story event");
        continue;
      }
      events[id] = event;
      graph.nodes.push_back({id, KindOf(*event)});
    }

  for (const auto& [id, event] : events) {
    if (auto* dialog = dynamic_cast<DialogEvent*>(event.get())) {
      if (dialog->responses.empty()) eventIssue(id, "dialog has no responses", false, "/responses");
      if (OnlyARewardedAnswerEndsIt(*dialog))
        eventIssue(id, "recursive dialog ends only through a rewarded answer; a player who declines the video is stuck",
                   true);
      if (dialog->dialogID.empty())
        eventIssue(id, "dialogID is blank; --fix sets it to '" + ExtensionHelpers::NormalizeId(id) + "'");
      for (const auto& answer : dialog->responses)
        for (const auto& next : answer.nextActions)
          graph.edges.push_back(
              {id, next.scriptable, fmt::format("answer {}: {}", answer.index, StatusName(next.resultStatusType))});
    } else if (auto* popup = dynamic_cast<ResultPopupEvent*>(event.get())) {
      if (popup->texts.empty()) eventIssue(id, "result pop-up has no texts");
    } else if (auto* action = dynamic_cast<ResultActionEvent*>(event.get())) {
      if (action->resultFunctions.empty())
        eventIssue(id, "action event has no result functions; it goes straight to its next actions", true);
      for (std::size_t f = 0; f < action->resultFunctions.size(); ++f) {
        const ResultFunction& fn = action->resultFunctions[f];
        const std::string at = "/resultFunctions/" + std::to_string(f);
        BoundCall call = fn.Bind();
        for (const auto& e : call.errors)
          eventIssue(id, call.command ? "command '" + fn.functionToCall + "': " + e : e, false, at);
        if (!call.command) continue;
        if (call.ok() && call.command->checkArgs)
          if (std::string wrong = call.command->checkArgs(call.args); !wrong.empty())
            eventIssue(id, "command '" + fn.functionToCall + "': " + wrong, false, at);
        if (call.ok() && story && call.command->checkInStory)
          if (std::string wrong = call.command->checkInStory(call.args, *story); !wrong.empty())
            eventIssue(id, "command '" + fn.functionToCall + "': " + wrong, false, at);
        for (std::size_t n = 0; n < fn.parameters.size(); ++n) {
          const FunctionParam& p = fn.parameters[n];
          const auto& declared = call.command->params;
          if (std::none_of(declared.begin(), declared.end(), [&](const CommandParam& d) {
                return d.name == p.parameterName && TypeTag(d.type) == p.description;
              }))
            eventIssue(id,
                       "command '" + fn.functionToCall + "': parameter '" + p.parameterName + "' (" + p.description +
                           ") matches no parameter of the command",
                       false, at + "/parameters/" + std::to_string(n));
        }
      }
      for (const auto& next : action->nextActions)
        graph.edges.push_back({id, next.scriptable, StatusName(next.resultStatusType)});
    }
    const std::string& eventId = id; // clang 14 cannot capture a structured binding in a lambda
    event->ForEachNextAction([&](const NextActionDetail& next) {
      const std::string& id = eventId;
      if (!events.count(next.scriptable)) eventIssue(id, "next action names no event '" + next.scriptable + "'");
      if (!eng::EnumNames<ResultStatusType>::Name(next.resultStatusType))
        eventIssue(id, "next action '" + next.scriptable + "' has an unknown " + StatusName(next.resultStatusType));
    });
  }

  // Reachability from the initial event.
  if (graph.initial.empty()) storyIssue("initialEvent is blank", false, "/initialEvent");
  else if (!events.count(graph.initial))
    storyIssue("initial event '" + graph.initial + "' is not an event of the story", false, "/initialEvent");
  else {
    std::set<std::string> seen{graph.initial};
    std::vector<std::string> todo{graph.initial};
    while (!todo.empty()) {
      const std::string at = todo.back();
      todo.pop_back();
      for (const auto& e : graph.edges)
        if (e.from == at && events.count(e.to) && seen.insert(e.to).second) todo.push_back(e.to);
    }
    for (const auto& [id, event] : events)
      if (!seen.count(id)) eventIssue(id, "event is unreachable from the initial event '" + graph.initial + "'");
  }
  graphs_.push_back(std::move(graph));
  Locate(issues, *text);
  return issues;
}

std::string StoryChecker::Dot() const {
  std::string out = "digraph stories {\n  node [fontname=\"Helvetica\"];\n  edge [fontname=\"Helvetica\"];\n";
  int cluster = 0;
  for (const auto& g : graphs_) {
    out += fmt::format("  subgraph cluster_{} {{\n    label={};\n", cluster++, Quote(g.storyId));
    for (const auto& [id, kind] : g.nodes) {
      const char* shape = kind == std::string("dialog") ? "box" : kind == std::string("action") ? "ellipse" : "note";
      out += fmt::format("    {} [label=\"{}\\n{}\", shape={}{}];\n", Quote(g.storyId + "/" + id), Escape(id), kind,
                         shape, id == g.initial ? ", peripheries=2" : "");
    }
    for (const auto& e : g.edges)
      out += fmt::format("    {} -> {} [label={}];\n", Quote(g.storyId + "/" + e.from), Quote(g.storyId + "/" + e.to),
                         Quote(e.label));
    out += "  }\n";
  }
  return out + "}\n";
}

} // namespace game
