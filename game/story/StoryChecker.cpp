#include "game/story/StoryChecker.h"

#include <fmt/format.h>
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Loader.h"
#include "engine/core/Log.h"
#include "engine/core/StdCompat.h"
#include "game/core/ExtensionHelpers.h"
#include "game/story/ContentChecks.h"
#include "game/story/DialogEvent.h"
#include "game/story/ResultActionEvent.h"
#include "game/story/ResultPopupEvent.h"
#include "game/story/StoryData.h"
#include "game/story/StoryGraph.h"
#include "game/story/StoryMapDot.h"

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

using eng::kMaxAuthoredSeconds; // the game cuts what is longer (Reflection.h)
using eng::NamesADuration;

// Notes event ids given twice (a JSON object keeps only one of them) from
// the parser's events, in one pass.
class DuplicateIds final : public nlohmann::json_sax<eng::Json> {
public:
  std::vector<std::string> duplicates;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return ++depth_, true; }
  bool end_object() override { return --depth_, true; }
  bool start_array(std::size_t) override { return ++depth_, true; }
  bool end_array() override { return --depth_, true; }
  bool key(string_t& key) override {
    if (depth_ == 1) inEvents_ = key == "events";
    else if (depth_ == 2 && inEvents_ && !ids_.insert(key).second) duplicates.push_back(key);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
  int depth_ = 0;
  bool inEvents_ = false;
  std::unordered_set<std::string> ids_;
};

// Parses as the game does, into sorted objects (the parser's callback form
// and insertion-ordered objects both cost the square of an object's size).
eng::Json ParseStory(const std::string& text, std::vector<std::string>& duplicates) {
  eng::Json doc = eng::Json::parse(text);
  DuplicateIds ids;
  eng::Json::sax_parse(text, &ids);
  duplicates = std::move(ids.duplicates);
  return doc;
}

constexpr std::string_view kErrorMark = ": error: ";

// A loader line "PATH: error: message" without its file (any file: what
// this one names may fail in another).
std::string MessageOf(const std::string& line) {
  const auto cut = line.find(kErrorMark);
  return cut == std::string::npos ? line : line.substr(cut + kErrorMark.size());
}

std::optional<double> NumberIn(const eng::Json& value) {
  if (value.is_number()) return value.get<double>();
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  double out = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return out;
}

struct Duration {
  std::string pointer, name;
  double seconds;
};

// Every duration or delay in the document longer than kMaxAuthoredSeconds:
// fields named so, and story command parameters named so. Walked with an
// explicit stack.
std::vector<Duration> AbsurdDurations(const eng::Json& doc) {
  std::vector<Duration> found;
  std::vector<std::pair<const eng::Json*, std::string>> todo{{&doc, ""}};
  while (!todo.empty()) {
    auto [at, pointer] = todo.back();
    todo.pop_back();
    if (at->is_array())
      for (std::size_t i = 0; i < at->size(); ++i) todo.push_back({&(*at)[i], pointer + "/" + std::to_string(i)});
    if (!at->is_object()) continue;
    if (auto name = at->find("parameterName"), value = at->find("value");
        name != at->end() && value != at->end() && name->is_string() && NamesADuration(name->get<std::string>()))
      if (auto seconds = NumberIn(*value); seconds && !(*seconds <= kMaxAuthoredSeconds))
        found.push_back({pointer + "/value", name->get<std::string>(), *seconds});
    for (auto it = at->begin(); it != at->end(); ++it) {
      const std::string child = JsonPositions::Pointer({it.key()});
      if (NamesADuration(it.key()) && it->is_number() && !(it->get<double>() <= kMaxAuthoredSeconds))
        found.push_back({pointer + child, it.key(), it->get<double>()});
      if (it->is_structured()) todo.push_back({&*it, pointer + child});
    }
  }
  return found;
}

// A text field's value; "" when absent or not a text (reported by the loader).
template <class J> std::string TextOf(const J& object, const char* key) {
  if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return {};
  return object[key].template get<std::string>();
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

template <class J> bool IsBlank(const J& object, const char* field) {
  return !object.contains(field) || !object[field].is_string() || object[field].template get<std::string>().empty();
}

// The story's events as a graph, next actions by index (dangling ones are
// reported apart and left out).
StoryGraph GraphOf(const StoryMap::EventMap& events) {
  StoryGraph graph;
  for (const auto& [id, event] : events) {
    StoryGraph::Node node;
    node.id = id;
    if (auto* dialog = dynamic_cast<const DialogEvent*>(event.get())) {
      node.kind = StoryGraph::Kind::Dialog;
      node.isRecursive = dialog->isRecursive;
      node.answers.resize(dialog->responses.size());
    } else if (dynamic_cast<const ResultActionEvent*>(event.get())) {
      node.kind = StoryGraph::Kind::Action;
    }
    graph.Add(std::move(node));
  }
  for (const auto& [id, event] : events) {
    StoryGraph::Node& node = graph.At(graph.NodeIndex(id));
    if (auto* dialog = dynamic_cast<const DialogEvent*>(event.get())) {
      for (std::size_t a = 0; a < dialog->responses.size(); ++a) {
        const Answer& answer = dialog->responses[a];
        node.answers[a].isPositive = answer.isPositive;
        for (const auto& next : answer.nextActions)
          if (const int t = graph.NodeIndex(next.scriptable); t >= 0)
            (next.resultStatusType == ResultStatusType::OnBoth ? node.answers[a].always : node.answers[a].conditional)
                .push_back(t);
      }
    } else if (auto* action = dynamic_cast<const ResultActionEvent*>(event.get())) {
      for (const auto& next : action->nextActions)
        if (const int t = graph.NodeIndex(next.scriptable); t >= 0) node.next.push_back(t);
    }
  }
  return graph;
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
  // Read and parsed as the game reads content: the same size cap, the same
  // refusal of links leading out of the folder, the same nesting limit.
  std::string error;
  auto text = eng::Engine::Current().assets().ReadText(relativePath, &error);
  if (!text) return {{file, "", "", "cannot read the file: " + error}};
  if (!eng::Assets::ParseJson(*text, error)) {
    StoryIssue issue{file, "", "", error};
    std::vector<std::string> ignored;
    try {
      ParseStory(*text, ignored); // nesting is within the limit here: only the place is wanted
    } catch (const eng::Json::parse_error& e) {
      if (e.byte > 0) issue.at = JsonPositions::AtOffset(*text, e.byte - 1);
    } catch (const std::exception&) {}
    return {issue};
  }
  std::vector<std::string> duplicates;
  eng::Json doc = ParseStory(*text, duplicates);
  for (const Duration& d : AbsurdDurations(doc))
    issues.push_back({file, "", "", eng::LongDurationMessage(d.name, d.seconds), false, d.pointer});
  if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
    CheckObjects(relativePath, issues);
    Locate(issues, *text);
    return issues;
  }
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
          add("no story file '" + (s.is_string() ? s.get<std::string>() : eng::detail::Excerpt(s)) + "'",
              "/stories/" + std::to_string(i));
      }
    if (!HasErrors(issues)) {
      std::vector<std::string> stories;
      for (const auto& s : doc["stories"]) stories.push_back(s.get<std::string>()); // every entry is a file, above
      LoadAsTheGameDoes(relativePath, issues, stories);
    }
    Locate(issues, *text);
    return issues;
  }
  if (type != "StoryData") {
    for (auto& finding : ContentChecks::Run(type, doc))
      issues.push_back({file, "", "", std::move(finding.message), finding.warning, std::move(finding.pointer)});
    if (!HasErrors(issues)) LoadAsTheGameDoes(relativePath, issues); // the checks above say it more precisely
    Locate(issues, *text);
    return issues;
  }

  // Authoring defaults and parameter refresh, written back before checking.
  const std::string idDefault = StoryIdDefault(Stem(relativePath));
  if (fix) {
    // Keeping the authors' key order, which the checking needs not.
    Ordered authored = Ordered::parse(*text);
    bool changed = FillBlank(authored, "storyID", idDefault);
    changed |= FillBlank(authored, "storyName", idDefault);
    if (authored.contains("events") && authored["events"].is_object())
      for (auto& [id, ej] : authored["events"].items()) {
        if (!ej.is_object()) continue;
        if (TextOf(ej, "type") == "DialogEvent")
          changed |= FillBlank(ej, "dialogID", ExtensionHelpers::NormalizeId(id));
        changed |= FixResultFunctions(ej);
      }
    if (changed) {
      *text = authored.dump(2) + "\n";
      std::ofstream(file, std::ios::binary | std::ios::trunc) << *text;
      duplicates.clear();
      doc = ParseStory(*text, duplicates);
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
    eng::Json root = doc;
    root.erase("events");
    eng::LogCapture capture;
    eng::LoadContext ctx(file);
    story = std::dynamic_pointer_cast<const StoryData>(eng::Engine::Current().assets().FromJson(root, ctx));
    for (const auto& line : capture.Lines())
      if (line.level == eng::LogLevel::Error) storyIssue(MessageOf(line.text));
  }

  const std::string initial = TextOf(doc, "initialEvent");
  StoryMap::EventMap events;
  if (!doc.contains("events") || !doc["events"].is_object() || doc["events"].empty()) storyIssue("story has no events");
  else
    for (auto& [id, ej] : doc["events"].items()) {
      eng::LogCapture capture;
      eng::LoadContext ctx(file);
      auto asset = eng::Engine::Current().assets().FromJson(ej, ctx);
      for (const auto& line : capture.Lines())
        if (line.level == eng::LogLevel::Error) eventIssue(id, MessageOf(line.text));
      auto event = std::dynamic_pointer_cast<ScripableObjectEvent>(asset);
      if (!event) {
        if (asset) eventIssue(id, std::string("'") + asset->TypeName() + "' is not a story event");
        continue;
      }
      events[id] = event;
    }

  for (const auto& [id, event] : events) {
    if (auto* dialog = dynamic_cast<DialogEvent*>(event.get())) {
      if (dialog->responses.empty()) eventIssue(id, "dialog has no responses", false, "/responses");
      if (OnlyARewardedAnswerEndsIt(*dialog))
        eventIssue(id, "recursive dialog ends only through a rewarded answer; a player who declines the video is stuck",
                   true);
      if (dialog->dialogID.empty())
        eventIssue(id, "dialogID is blank; --fix sets it to '" + ExtensionHelpers::NormalizeId(id) + "'");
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
    }
    const std::string& eventId = id; // clang 14 cannot capture a structured binding in a lambda
    event->ForEachNextAction([&](const NextActionDetail& next) {
      const std::string& id = eventId;
      if (!events.count(next.scriptable)) eventIssue(id, "next action names no event '" + next.scriptable + "'");
      if (!eng::EnumNames<ResultStatusType>::Name(next.resultStatusType))
        eventIssue(
            id, "next action '" + next.scriptable + "' has an unknown " + StoryMap::StatusName(next.resultStatusType));
    });
  }

  // Reachability from the initial event.
  if (initial.empty()) storyIssue("initialEvent is blank", false, "/initialEvent");
  else if (!events.count(initial))
    storyIssue("initial event '" + initial + "' is not an event of the story", false, "/initialEvent");
  StoryGraph flow = GraphOf(events);
  flow.Analyse(flow.NodeIndex(initial));
  if (!initial.empty() && events.count(initial))
    for (const auto& [id, event] : events)
      if (!flow.Reachable(flow.NodeIndex(id)))
        eventIssue(id, "event is unreachable from the initial event '" + initial + "'");
  for (const auto& [id, event] : events) {
    const int i = flow.NodeIndex(id);
    if (flow.LoopsWithoutEnd(i)) eventIssue(id, "event never ends: its next actions loop back to it with no way out");
    auto* dialog = dynamic_cast<const DialogEvent*>(event.get());
    if (dialog && dialog->isRecursive && !dialog->responses.empty() && flow.CanFinish(i) && !flow.CanEndPositively(i))
      eventIssue(id, "recursive dialog never ends: it is asked again until answered positively, and no answer is");
  }
  // Whatever else the game would refuse in the file (a cycle through the
  // assets it names, say).
  if (!HasErrors(issues)) LoadAsTheGameDoes(relativePath, issues);
  graphs_.emplace_back(storyId, initial, events);
  Locate(issues, *text);
  return issues;
}

void StoryChecker::CheckObjects(const std::string& relativePath, std::vector<StoryIssue>& issues) {
  if (relativePath == "build.json") return; // the list of scenes, read by the scene manager
  eng::LogCapture capture;
  // Built as a template, so one that comes round to itself is caught here.
  auto& assets = eng::Engine::Current().assets();
  assets.Clear();
  if (auto templ = assets.LoadTemplate(relativePath)) eng::BuildDetached(*templ);
  Report(capture, relativePath, issues);
}

void StoryChecker::LoadAsTheGameDoes(const std::string& relativePath, std::vector<StoryIssue>& issues,
                                     const std::vector<std::string>& setupStories) {
  eng::LogCapture capture;
  auto& assets = eng::Engine::Current().assets();
  assets.Clear(); // a file loaded earlier as another's field must report its own errors now
  assets.LoadAny(relativePath);
  // The game loads a setup's stories one at a time as it plays them; the
  // check loads them all, through the game's own code, so a story that
  // would not load is named here with the game's words. A story file that
  // is no story (a list, say) is checked on its own as a file of another
  // kind: what the game says of it as a story is said here.
  std::vector<std::string> notStories;
  for (std::size_t i = 0; i < setupStories.size(); ++i) {
    LoadSetupStory(relativePath, i, setupStories[i]);
    const eng::ParsedFile parsed = assets.ReadParsed(setupStories[i]);
    if (parsed.json && TextOf(*parsed.json, "type") != "StoryData") notStories.push_back(setupStories[i]);
  }
  Report(capture, relativePath, issues, notStories);
}

// "field: cannot load the asset 'X'" where X is a content file of its own:
// X's own check says why, so the files that name it need not repeat it.
bool StoryChecker::FailsOnItsOwn(const std::string& message) const {
  constexpr std::string_view kCannotLoad = "cannot load the asset '";
  const auto at = message.find(kCannotLoad);
  if (at == std::string::npos || message.back() != '\'') return false;
  const std::string named = message.substr(at + kCannotLoad.size(), message.size() - at - kCannotLoad.size() - 1);
  return named.ends_with(".json") && eng::Engine::Current().assets().Exists(named);
}

// Error lines "PATH: error: message" of the loader become issues of the
// file (and of the files `alsoFor`); lines naming another file are left to
// that file's own check.
void StoryChecker::Report(const eng::LogCapture& capture, const std::string& relativePath,
                          std::vector<StoryIssue>& issues, const std::vector<std::string>& alsoFor) {
  for (const auto& line : capture.Lines()) {
    if (line.level != eng::LogLevel::Error) continue;
    const auto cut = line.text.find(kErrorMark);
    std::string path = cut == std::string::npos ? relativePath : line.text.substr(0, cut);
    std::string message = MessageOf(line.text);
    if (path.rfind(contentDir_ + "/", 0) == 0) path.erase(0, contentDir_.size() + 1);
    const bool ours = path == relativePath || std::find(alsoFor.begin(), alsoFor.end(), path) != alsoFor.end();
    if (!ours || FailsOnItsOwn(message) || !reported_.insert(path + "\n" + message).second) continue;
    issues.push_back({contentDir_ + "/" + path, "", "", std::move(message)});
  }
}

std::string StoryChecker::Dot() const { return StoryMapsDot(graphs_); }

} // namespace game
