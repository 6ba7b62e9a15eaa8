// streamer-lint knows the room's ids: a story naming a prop key, fixture,
// particle, point or shake the shipped room lacks fails, naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "game/room/RoomVocabulary.h"
#include "game/story/StoryChecker.h"
#include "support/EngineTest.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// Checks that ids used in stories exist in the room, first by asking the collected vocabulary
// directly and then by running the story checker on content with a planted mistake. ContentWith
// copies the shipped content to a fresh folder, alters one piece of text in one story and returns
// the folder. The engine and the checker are then both pointed at that copy, and the resulting
// issue lines are searched for the wrong name. The caller deletes the folder at the end.
TEST(RoomVocabularyTest, TheShippedRoomHasTheIdsItsStoriesUse) {
  const auto room = game::RoomVocabulary::Collect(STREAMER_SOURCE_DIR "/content");
  // The pairs sit close together on purpose: "microphone" is known and "Microphone" isn't, so
  // matching goes by case, and "opendoor" is a fixture's id while plain "door" isn't.
  struct Case {
    game::RoomIdKind kind;
    const char* id;
    bool known;
  } cases[] = {{game::RoomIdKind::ObjectKey, "microphone", true},
               {game::RoomIdKind::ObjectKey, "Microphone", false},
               {game::RoomIdKind::InteractableId, "opendoor", true},
               {game::RoomIdKind::InteractableId, "door", false},
               {game::RoomIdKind::ParticleKey, "confetti", true},
               {game::RoomIdKind::PointId, "cam_door", true},
               {game::RoomIdKind::PointId, "cam_attic", false},
               {game::RoomIdKind::ShakeId, "big", true},
               {game::RoomIdKind::ShakeId, "", true},
               {game::RoomIdKind::ShakeId, "quake", false}};
  // Unknown returns something empty for an id the room has, so emptiness is compared with the
  // expected answer.
  for (const Case& c : cases) EXPECT_EQ(room.Unknown(c.kind, c.id).empty(), c.known) << c.id;
}

// A copy of the shipped content with one story's text changed.
fs::path ContentWith(const std::string& story, const std::string& from, const std::string& to) {
  // Works on a full copy, so the shipped files stay untouched and the other stories are there for
  // the checker to read.
  const fs::path dir = testing_support::FreshTestFolder("streamer_room_lint_");
  fs::copy(STREAMER_SOURCE_DIR "/content", dir / "content", fs::copy_options::recursive);
  const fs::path file = dir / "content" / story;
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  // The search text is a regular expression and the new text its replacement format, so characters
  // such as "(" or "$" would need escaping. Only the first match is changed, which keeps it to one
  // mistake per copy.
  const std::string changed =
      std::regex_replace(text.str(), std::regex(from), to, std::regex_constants::format_first_only);
  // Fails when the pattern no longer occurs in the story; otherwise an edited story would go to
  // the checker with no mistake in it.
  EXPECT_TRUE(changed != text.str()) << from << " is not in " << story;
  std::ofstream(file, std::ios::trunc) << changed;
  return dir;
}

TEST(RoomVocabularyTest, AMisspeltObjectKeyFailsTheLintNamingIt) {
  const fs::path dir =
      ContentWith("stories/first_stream.json", "\"value\": \"microphone\"", "\"value\": \"micrphone\"");
  eng::EngineConfig config;
  // The engine loads from the same copy the checker reads, so the room and the stories belong
  // together.
  config.contentRoot = (dir / "content").string();
  eng::Engine engine(config);
  eng::LogCapture log;
  game::StoryChecker checker((dir / "content").string());
  const auto issues = checker.CheckAll();
  EXPECT_TRUE(game::StoryChecker::HasErrors(issues));
  // One matching line is enough here; other issues don't fail this test. The character test below
  // is stricter and allows a single error.
  bool named = false;
  for (const auto& issue : issues)
    if (issue.Line().find("object key 'micrphone' is not in the room") != std::string::npos) named = true;
  EXPECT_TRUE(named);
  fs::remove_all(dir);
}

// A character command naming what the story or the room lacks fails the
// lint with the file, story, event and command, and the name at fault.
TEST(RoomVocabularyTest, AMisspeltCharacterCommandFailsTheLintNamingIt) {
  // from and to plant the mistake, and the last three fields are looked for in the error. The
  // longer patterns include the parameter's name, because only the first match is replaced and a
  // bare value could match elsewhere earlier.
  struct Case {
    const char* story;
    const char* from;
    const char* to;
    const char* event;
    const char* command;
    const char* fault;
  } cases[] = {
      {"first_stream", R"("value": "wave")", R"("value": "wvae")", "warm_up", "SetCharacterAnimation",
       "no animator of character type Me has the animation 'wvae'"},
      {"pizza_courier", R"("value": "door")", R"("value": "dooor")", "courier_waves", "SpawnCharacter",
       "no room point has the spawn id 'dooor'"},
      {"pizza_courier", R"("characterTypeIndex", "description": "Int32", "value": "11")",
       R"("characterTypeIndex", "description": "Int32", "value": "12")", "courier_waves", "SpawnCharacter",
       "the story defines no character of type Intruder"},
      {"pizza_courier", R"("boneID", "description": "String", "value": "head")",
       R"("boneID", "description": "String", "value": "haed")", "box_open", "FaceLookAt", "has no bone 'haed'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    const std::string file = std::string("stories/") + c.story + ".json";
    // A new copy for each case, so mistakes don't pile up and the count of errors below stays
    // meaningful.
    const fs::path dir = ContentWith(file, c.from, c.to);
    eng::EngineConfig config;
    config.contentRoot = (dir / "content").string();
    eng::Engine engine(config);
    eng::LogCapture log;
    game::StoryChecker checker((dir / "content").string());
    const auto issues = checker.CheckAll();
    EXPECT_TRUE(game::StoryChecker::HasErrors(issues));
    // Warnings are left out, so they don't count against the single error expected.
    std::vector<std::string> errors;
    for (const auto& issue : issues)
      if (!issue.warning) errors.push_back(issue.Line());
    // One wrong name must give exactly one error and not a string of follow-ups. It has to be an
    // ASSERT, because front() on an empty vector is undefined.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    const std::string& line = errors.front();
    // All five parts must be in the same line: file path, story, event, command and fault. That
    // way the message alone leads an author to the place.
    for (const std::string& part :
         {(dir / "content" / file).string(), std::string("story '") + c.story + "'",
          std::string("event '") + c.event + "'", std::string("'") + c.command + "'", std::string(c.fault)})
      EXPECT_NE(line.find(part), std::string::npos) << line << "\n lacks: " << part;
    fs::remove_all(dir);
  }
}

} // namespace
