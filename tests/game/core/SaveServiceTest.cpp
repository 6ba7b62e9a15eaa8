/*
 * Drives the save service through real files in the fixture's data folder and checks the table,
 * the fields, the log and the disk. Tests usually put Save.dat or its .bak in place first and then
 * start the service, so a component added afterwards gets its fields from the loaded table. Fields
 * reach the disk in two steps: SaveAll copies them into the table and Write stores the table,
 * while Read goes the other way. Tests that build a SaveService as a plain local call Read
 * themselves. The data folder is static, so a test that redirects it also puts it back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>

#include "CoreTest.h"
#include "engine/render/model/Platform.h"
#include "game/core/DataService.h"
#include "game/core/ExtensionHelpers.h"
#include "game/core/GameService.h"
#include "game/core/SaveFile.h"
#include "game/core/SaveService.h"
#include "game/core/SaveTable.h"
#include "game/core/ScoreService.h"

using game::SaveFormat;
using game::SaveService;
using game::SaveTable;
using game::SaveValue;

namespace {

// A service with a saved field of every kind.
class ProbeService : public game::BaseService<ProbeService> {
public:
  ENG_TYPE(ProbeService)
  bool flag = true;
  // The value a member holds before loading is its default: a probe added to an empty table enters
  // 3 under "Pelno.Probe.Count".
  SAVED_AS("Pelno.Probe.Flag", flag);
  int count = 3;
  SAVED_AS("Pelno.Probe.Count", count);
  // The float and the double are separate kinds in the table, so changing a member's type makes
  // values already saved under its key unreadable for it.
  float ratio = 0.25f;
  SAVED_AS("Pelno.Probe.Ratio", ratio);
  double total = 1.5;
  SAVED_AS("Pelno.Probe.Total", total);
  std::string label = "probe";
  SAVED_AS("Pelno.Probe.Label", label);
};
ENG_REFLECT(ProbeService, eng::Component) {}

// The service is not started during set-up, because many tests need files on disk before it reads
// them.
class SaveServiceTest : public game_tests::CoreTest {
protected:
  // Null until StartSave runs; tests that work with a local service leave it so.
  SaveService* save = nullptr;
  // Adding the component also loads the file, so whatever the service is meant to find must be
  // written before this call.
  void StartSave() { save = Add<SaveService>(); }

  // Goes around the service, which lets a test plant a file the service has never seen. An empty
  // path stands for Save.dat.
  void WriteTable(const SaveTable& table, SaveFormat format = SaveFormat::JSON, const std::string& path = {}) {
    const auto bytes = game::EncodeSaveTable(table, format);
    // Building the string from a range rather than from a pointer keeps zero bytes, which the
    // binary form may contain.
    WriteText(path.empty() ? SavePath() : path, std::string(bytes.begin(), bytes.end()));
  }
  // The format must be the one the file was written in; the JSON default suits tests that leave
  // the format setting alone.
  SaveTable FileTable(const std::string& path, SaveFormat format = SaveFormat::JSON) {
    const std::string text = ReadText(path);
    // The span only views the text, so the string has to live until decoding is done.
    auto result =
        game::DecodeSaveTable(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), format);
    // EXPECT is used because ASSERT returns without a value, which a function returning a table
    // cannot do.
    EXPECT_TRUE(result.ok()) << result.error;
    return result.table;
  }
};

} // namespace

// The services are added in turn and each enters its own defaults. Equality covers the whole
// table, so a saved field added to one of them needs a row here as well.
TEST_F(SaveServiceTest, FirstRunEntersEveryDefaultBeforeAnythingTouchesThem) {
  StartSave();
  Add<game::DataService>();
  Add<game::ScoreService>();
  Add<game::GameService>();
  // The type counts as much as the number: 0 makes an int entry and 0.0 a double entry, and the
  // two are not equal. The keys are the names used in the file, so a renamed one would no longer
  // find its saved value.
  const SaveTable expected = {
      {"Pelno.DataService.IsHapticEnabled", true},
      {"Pelno.DataService.IsNewUser", true},
      {"Pelno.DataService.UserDetails.UserName", std::string("Dizavo")},
      {"Pelno.DataService.UserDetails.UserTitle", std::string("Baby Influencer")},
      {"Pelno.DataService.UserDetails.FollowerCount", 0},
      {"Pelno.Score.FinalScore", 0.0},
      {"Pelno.Score.BestScore", 0.0},
      {"Pelno.GameService.ChosenCharacter", 0},
      {"Pelno.GameService.ChracterSelected", false},
      {"Pelno.GameService.GamesStarted", 0},
      {"Pelno.GameService.GamesWon", 0},
      {"Pelno.GameService.GamesFailed", 0},
      {"Pelno.GameService.GamesSkipped", 0},
  };
  EXPECT_EQ(save->SaveData(), expected);
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "Save data is empty or first run. Nothing to load!"));
  // A missing file is an ordinary first run and must not be reported like a damaged one.
  EXPECT_FALSE(log.Contains("Reading error"));
}

TEST_F(SaveServiceTest, FieldAddedInALaterVersionGetsItsDefaultAndOldKeysTravelOn) {
  // A file from a version that had no "Label" field, and a key no field owns.
  WriteTable({{"Pelno.Probe.Count", 9}, {"Pelno.Probe.Total", 7.5}, {"Pelno.Retired.Key", std::string("kept")}});
  StartSave();
  auto* probe = Add<ProbeService>();
  EXPECT_EQ(probe->count, 9);
  EXPECT_EQ(probe->total, 7.5);
  EXPECT_EQ(probe->label, "probe");
  // The default has to be in the table too, not just in the field; an absent key would give back
  // the empty string passed here.
  EXPECT_EQ(save->Get("Pelno.Probe.Label", ""), "probe");
  // SaveAll updates only the keys that fields own, and Write stores the whole table. That is how
  // the key without an owner gets back into the file.
  save->SaveAll();
  save->Write();
  const SaveTable written = FileTable(SavePath());
  EXPECT_EQ(written.at("Pelno.Retired.Key"), SaveValue(std::string("kept")));
  EXPECT_EQ(written.at("Pelno.Probe.Label"), SaveValue(std::string("probe")));
}

TEST_F(SaveServiceTest, TableAccessRules) {
  StartSave();
  save->Set("", 1);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "Key is null or empty"));
  // The cast gives the null a string type, so the call goes through the text form of Set.
  save->Set("Pelno.Text", static_cast<const char*>(nullptr));
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "Value is null"));
  EXPECT_FALSE(save->HasKey("Pelno.Text"));

  save->Set("Pelno.Number", 4);
  // SetDefault fills only absent keys, so 4 stays and 8 is dropped.
  save->SetDefault("Pelno.Number", 8);
  EXPECT_EQ(save->Get("Pelno.Number", 0), 4);
  EXPECT_EQ(save->Get("", 5), 5);
  EXPECT_EQ(save->Get("Pelno.Absent", 6), 6);
  // A value of another type is the data's fault: the default comes back.
  EXPECT_EQ(save->Get("Pelno.Number", 2.5f), 2.5f);
  EXPECT_TRUE(log.Contains("'Pelno.Number' holds a int, not a float"));

  // A second SaveDefaults never overwrites a loaded value.
  auto* probe = Add<ProbeService>();
  // Adding the probe entered 3. The field now says 50, yet SaveDefaults finds the key present and
  // leaves it at 3; it takes a SaveAll to carry 50 into the table.
  probe->count = 50;
  save->SaveDefaults(probe);
  EXPECT_EQ(save->Get("Pelno.Probe.Count", 0), 3);
  // Nothing above wrote the file.
  EXPECT_FALSE(SaveService::HasSave());
}

TEST_F(SaveServiceTest, EveryGameStateChangeWritesTheFileEvenWithTheSameValue) {
  StartSave();
  auto* gameService = Add<game::GameService>();
  auto* probe = Add<ProbeService>();
  save->WaitForWrites(); // what starting the game service wrote is counted before
  const int before = CountContaining("Writing save data to disk...");
  probe->count = 11;
  gameService->SetCurrentGameState(game::GameState::Ready);
  // Each change is waited for on its own. Two requests made while a write is running may collapse
  // into one, and the count would then rise by less than two.
  save->WaitForWrites();
  gameService->SetCurrentGameState(game::GameState::Ready);
  save->WaitForWrites();
  EXPECT_EQ(CountContaining("Writing save data to disk..."), before + 2);
  // Nobody put 11 into the table by hand: the state change collects the fields before it writes.
  EXPECT_EQ(FileTable(SavePath()).at("Pelno.Probe.Count"), SaveValue(11));
}

TEST_F(SaveServiceTest, PauseWritesAndResumeReadsTheFileBack) {
  StartSave();
  auto* probe = Add<ProbeService>();
  save->Set("Pelno.Direct", 1); // set after the last write
  probe->count = 12;
  // Pausing collects the fields and returns only when the file is written, so the file can be read
  // on the next line without waiting.
  engine.SetApplicationPaused(true);
  EXPECT_EQ(FileTable(SavePath()).at("Pelno.Direct"), SaveValue(1));
  EXPECT_EQ(FileTable(SavePath()).at("Pelno.Probe.Count"), SaveValue(12));

  // While in the background the file changes (another copy of the game, a
  // restore); coming back takes its values into the table and every field.
  SaveTable changed = FileTable(SavePath());
  // Starting from the file just written leaves its other keys as they were, so just these two
  // values differ.
  changed["Pelno.Probe.Count"] = 99;
  changed["Pelno.Direct"] = 2;
  WriteTable(changed);
  // This key is set after the pause has written, so the file lacks it. Resuming replaces the table
  // instead of merging into it, and the key disappears.
  save->Set("Pelno.Unsaved", true);
  engine.SetApplicationPaused(false);
  EXPECT_EQ(probe->count, 99);
  EXPECT_EQ(save->Get("Pelno.Direct", 0), 2);
  EXPECT_FALSE(save->HasKey("Pelno.Unsaved"));
}

TEST_F(SaveServiceTest, GameSceneReloadRecreatesServicesWithTheirSavedValues) {
  Add<game::Pelno>();
  // The save service lives outside the Game scene. It survives the unloading, and its table
  // carries the values from one probe to the next.
  StartSave();
  eng::Scene* gameScene = engine.scenes().CreateScene("Game");
  auto* probe = gameScene->CreateObject("Probe")->AddComponent<ProbeService>();
  probe->count = 21;
  probe->label = "after a win";
  engine.scenes().UnloadSceneAsync(gameScene);
  // Unloading is asynchronous, so the probe is gone only after some frames have run.
  RunFrames(2);
  EXPECT_EQ(game::Pelno::TryGetService<ProbeService>(), nullptr);
  // No SaveAll was called: the probe's values were taken into the table as it went away.
  EXPECT_EQ(save->Get("Pelno.Probe.Count", 0), 21);

  eng::Scene* reloaded = engine.scenes().CreateScene("Game");
  auto* again = reloaded->CreateObject("Probe")->AddComponent<ProbeService>();
  // The new probe is built with count 3 and receives 21 from the table while it is being added,
  // before the test can look at it.
  EXPECT_EQ(again->count, 21);
  EXPECT_EQ(again->label, "after a win");
  // Saving everything skips the destroyed predecessor and keeps the new values.
  again->count = 22;
  save->SaveAll();
  EXPECT_EQ(save->Get("Pelno.Probe.Count", 0), 22);
}

// Deriving from the fixture keeps its helpers and runs the same test once for each format.
class SaveFormatTest : public SaveServiceTest, public ::testing::WithParamInterface<SaveFormat> {};

TEST_P(SaveFormatTest, FileRoundTripsEveryValueWithItsType) {
  UseFormat(GetParam());
  StartSave();
  // The values sit at the edges of each type: both ends of int, the smallest positive float, the
  // largest double. Whole numbers such as 3.0f would come back as ints if the type were not
  // stored. 0.1f and 0.1 differ too, since 0.1f widened to double is about 0.10000000149.
  const SaveTable values = {
      {"bool.true", true},
      {"bool.false", false},
      {"int.min", INT_MIN},
      {"int.max", INT_MAX},
      {"int.zero", 0},
      {"float.tenth", 0.1f},
      {"float.whole", 3.0f},
      {"float.tiny", 1e-45f},
      {"float.inf", INFINITY},
      {"double.tenth", 0.1},
      {"double.whole", 3.0},
      {"double.huge", 1.7976931348623157e308},
      {"double.negative", -2.5},
      {"text.empty", std::string()},
      {"text.unicode", std::string("Zoë \"quoted\" 直播 🎉\n")},
  };
  // The visitor hands Set the type the variant holds, so each value is stored as the kind it was
  // listed with.
  for (const auto& [key, value] : values) std::visit([&](const auto& v) { save->Set(key, v); }, value);
  // NaN is left out of the expected table because it is not equal to itself, and one such entry
  // would make the final comparison fail every time.
  save->Set("float.nan", NAN);
  save->Write();
  const std::string bytes = ReadText(SavePath());
  ASSERT_FALSE(bytes.empty());
  // JSON must start with a brace and the binary form must not, so one comparison of two booleans
  // checks both formats.
  EXPECT_EQ(bytes[0] == '{', GetParam() == SaveFormat::JSON);

  // Reading back replaces the table in memory. Without it the comparison would look at what Set
  // left there and prove nothing about the file.
  save->Read();
  // A copy is needed because the lookups by operator[] and the erase below change the table.
  SaveTable read = save->SaveData();
  ASSERT_TRUE(std::holds_alternative<float>(read["float.nan"]));
  EXPECT_TRUE(std::isnan(std::get<float>(read["float.nan"])));
  read.erase("float.nan");
  EXPECT_EQ(read, values); // variant equality compares the type too
}

INSTANTIATE_TEST_SUITE_P(BothForms, SaveFormatTest, ::testing::Values(SaveFormat::JSON, SaveFormat::Binary),
                         [](const auto& info) { return info.param == SaveFormat::JSON ? "JSON" : "Binary"; });

TEST_F(SaveServiceTest, CorruptSaveFallsBackToTheBackup) {
  StartSave();
  save->Set("Pelno.Progress", 1);
  save->Write();
  save->Set("Pelno.Progress", 2);
  save->Write();                                             // Save.dat.bak now holds progress 1
  WriteText(SavePath(), "{\"Pelno.Progress\": {\"int\": 3"); // cut short
  log.Clear();
  save->Read();
  // Exactly one error is expected, for the damaged file; the backup is read without complaint.
  EXPECT_EQ(CountContaining("Reading error: "), 1);
  EXPECT_EQ(save->Get("Pelno.Progress", 0), 1);

  // The damaged file must not become the backup: the next write replaces it
  // and the good backup stays.
  save->Set("Pelno.Progress", 4);
  save->Write();
  EXPECT_EQ(FileTable(SavePath() + ".bak").at("Pelno.Progress"), SaveValue(1));
  EXPECT_EQ(FileTable(SavePath()).at("Pelno.Progress"), SaveValue(4));
}

TEST_F(SaveServiceTest, BothFilesDamagedStartsFromDefaults) {
  WriteText(SavePath(), "garbage");
  // The byte 0xff never occurs in valid UTF-8, and in CBOR it is a break, which has nothing to
  // close here. Neither form can accept it.
  WriteText(SavePath() + ".bak", "\xff\xfe");
  StartSave();
  auto* probe = Add<ProbeService>();
  EXPECT_TRUE(log.Contains("Reading error: " + SavePath() + ": "));
  EXPECT_TRUE(log.Contains("Reading error: " + SavePath() + ".bak: "));
  EXPECT_EQ(probe->count, 3);
}

// A missing Save.dat is not a fault in itself, so the backup is taken without the error that a
// damaged file would cause.
TEST_F(SaveServiceTest, OnlyTheBackupLeftIsRead) {
  WriteTable({{"Pelno.Probe.Count", 5}}, SaveFormat::JSON, SavePath() + ".bak");
  StartSave();
  EXPECT_EQ(Add<ProbeService>()->count, 5);
  EXPECT_FALSE(log.Contains("Reading error"));
}

// The format setting must not decide whether an existing file can be read, or changing it would
// cost players their progress.
TEST_F(SaveServiceTest, AFileInTheOtherFormatIsStillRead) {
  WriteTable({{"Pelno.Probe.Count", 6}}, SaveFormat::Binary);
  StartSave(); // the settings say JSON
  EXPECT_EQ(Add<ProbeService>()->count, 6);
}

TEST_F(SaveServiceTest, FailedWriteIsLoggedAndResumeKeepsTheNewerTable) {
  StartSave();
  save->Set("Pelno.Progress", 1);
  // This write also creates the Save.dat that is about to serve as an impossible data folder.
  save->Write();
  // The data folder turns into a file: nothing can be written below it.
  SaveService::SetDataFolder((dataDir / "Save.dat").string());
  save->Set("Pelno.Progress", 2);
  engine.SetApplicationPaused(true);
  EXPECT_TRUE(log.Contains("Writing error: "));
  // Resuming normally takes the file's values. After a failed write the table in memory is the
  // newer one, and replacing it would lose progress 2.
  engine.SetApplicationPaused(false);
  EXPECT_EQ(save->Get("Pelno.Progress", 0), 2);
  SaveService::SetDataFolder(dataDir.string());
  save->Write(); // written again at the next trigger
  EXPECT_EQ(FileTable(SavePath()).at("Pelno.Progress"), SaveValue(2));
}

TEST_F(SaveServiceTest, AnEmptyDataFolderMeansNoChoiceNotTheStartingFolder) {
  SaveService::SetDataFolder("");
  // An empty parent path would mean a bare file name, which resolves against the folder the
  // program was started from.
  EXPECT_NE(std::filesystem::path(SavePath()).parent_path(), std::filesystem::path());
  // The folder is static state of the class, so it is put back and not left for what runs next.
  SaveService::SetDataFolder(dataDir.string());
}

TEST_F(SaveServiceTest, DeleteSaveRemovesTheFileAndItsBackup) {
  StartSave();
  save->Write();
  // The second write turns the first file into the backup. After a single write there would be no
  // backup, and the check that it is deleted would pass without proving anything.
  save->Write();
  ASSERT_TRUE(SaveService::HasSave());
  SaveService::DeleteSave();
  EXPECT_FALSE(SaveService::HasSave());
  EXPECT_FALSE(std::filesystem::exists(SavePath() + ".bak"));
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "Save deleted successfully: " + SavePath()));
}

TEST_F(SaveServiceTest, ARejectedSecondSaveServiceNeverWritesItsEmptyTable) {
  StartSave();
  save->Set("Pelno.Progress", 7);
  // Both services are told of the pause. If the rejected one wrote as well, its empty table could
  // replace the file holding progress 7.
  auto* second = Add<SaveService>("Second SaveService");
  EXPECT_FALSE(second->IsRegistered());
  engine.SetApplicationPaused(true);
  EXPECT_EQ(FileTable(SavePath()).at("Pelno.Progress"), SaveValue(7));
}

// Files a hostile user or a broken disk may leave as Save.dat: each is
// refused without harm and the good backup is read instead.
TEST_F(SaveServiceTest, AHostileSaveFallsBackToTheBackupInEitherForm) {
  // In CBOR '_' is the byte 0x5f, which opens a byte string of indefinite length, and 0x7f opens
  // such a text. Each of the 100000 bytes therefore asks for one more level, and a decoder that
  // recursed once per level could run out of stack.
  const std::string cases[] = {
      std::string(100000, '_'),                                              // indefinite CBOR bytes, nested
      std::string(100000, '\x7f'),                                           // the same with texts
      "{\"k\":" + std::string(100000, '[') + std::string(100000, ']') + "}", // deep JSON
      std::string(100000, '{'),
  };
  // A file in either form can be read under either setting, so each of the four inputs is tried
  // with both: eight rounds.
  for (const SaveFormat format : {SaveFormat::JSON, SaveFormat::Binary})
    for (const std::string& damaged : cases) {
      // The label is cut to eight characters to keep 100000 of them out of a failure message.
      SCOPED_TRACE(damaged.substr(0, 8));
      UseFormat(format);
      // The backup is written anew in each round, so nothing a previous round did to it can affect
      // this one.
      WriteTable({{"Pelno.Probe.Count", 8}}, format, SavePath() + ".bak");
      WriteText(SavePath(), damaged);
      log.Clear();
      SaveService fresh; // not an engine object: reads straight away
      fresh.Read();
      // The colon after the path matters: an error about the backup would have ".bak" before it
      // and is not counted.
      EXPECT_EQ(CountContaining("Reading error: " + SavePath() + ": "), 1);
      EXPECT_EQ(fresh.Get("Pelno.Probe.Count", 0), 8);
    }
}

TEST_F(SaveServiceTest, OneBadEntryKeepsItsDefaultAndTheRestLoads) {
  WriteText(SavePath(),
            R"({"Pelno.Probe.Count": {"int": 99999999999999999999}, "Pelno.Probe.Label": {"text": "mine"}})");
  StartSave();
  // The fault stays with its own entry: count keeps the built-in 3 while label still comes from
  // the same file.
  auto* probe = Add<ProbeService>();
  EXPECT_EQ(probe->count, 3);
  EXPECT_EQ(probe->label, "mine");
  EXPECT_TRUE(log.Has(eng::LogLevel::Error,
                      "Reading error: " + SavePath() +
                          ": entry 'Pelno.Probe.Count' is a int but holds a number; "
                          "its default is used"));
}

// Starting over must never cost the player the file that could not be read.
TEST_F(SaveServiceTest, AFileNotReadWholeIsKeptAsideBeforeTheFirstWrite) {
  // 1e30 does not fit the int it claims to be, so the file loads in part. Writing that table back
  // would lose the original entry, which is why a partly read file is kept aside too.
  const std::string partly = R"({"Pelno.Probe.Count": {"int": 1e30}, "Pelno.Probe.Label": {"text": "mine"}})";
  struct Case {
    const char* name;
    std::string save, backup; // "" for no file
    // Pairs of a file name in the data folder and the exact bytes it must hold at the end.
    std::vector<std::pair<std::string, std::string>> keptAside;
  };
  const Case cases[] = {
      {"unreadable, no backup", "garbage", "", {{"Save.dat.unreadable", "garbage"}}},
      {"both unreadable",
       "garbage",
       "\xff\xfe",
       {{"Save.dat.unreadable", "garbage"}, {"Save.dat.bak.unreadable", "\xff\xfe"}}},
      {"one entry unreadable", partly, "", {{"Save.dat.unreadable", partly}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty folder for each case matters, because a file kept aside earlier would push the next
    // one to a numbered name.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    WriteText(SavePath(), c.save);
    if (!c.backup.empty()) WriteText(SavePath() + ".bak", c.backup);
    SaveService fresh;
    // Reading comes before writing so that the service knows the file was not read whole before it
    // replaces it.
    fresh.Read();
    fresh.Set("Pelno.Progress", 1);
    fresh.Write();
    fresh.Set("Pelno.Progress", 2);
    fresh.Write(); // the first good file becomes the backup
    // Checked after both writes, so the second one must have left the files kept aside alone.
    for (const auto& [name, text] : c.keptAside) EXPECT_EQ(ReadText((dataDir / name).string()), text) << name;
    EXPECT_EQ(FileTable(SavePath()).at("Pelno.Progress"), SaveValue(2));
    EXPECT_EQ(FileTable(SavePath() + ".bak").at("Pelno.Progress"), SaveValue(1));
  }
  // A second damaged file does not replace the first one kept aside.
  WriteText(SavePath(), "more garbage");
  SaveService again;
  again.Read();
  again.Write();
  // The folder still holds what the last case left, so the plain name belongs to the partly read
  // file and the new garbage gets the name ending in .2.
  EXPECT_EQ(ReadText((dataDir / "Save.dat.unreadable").string()), partly);
  EXPECT_EQ(ReadText((dataDir / "Save.dat.unreadable.2").string()), "more garbage");
}

TEST_F(SaveServiceTest, AStrayFolderIsMovedAsideOnceAndSavingGoesOn) {
  // Both names are needed for a write, the final one and the temporary one, so a folder under
  // either is in the way.
  for (const char* stray : {"Save.dat", "Save.dat.tmp"}) {
    SCOPED_TRACE(stray);
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir / stray);
    // A file inside shows that the folder is moved with its contents and not deleted to make room.
    WriteText((dataDir / stray / "note.txt").string(), "kept");
    SaveService fresh;
    fresh.Read();
    log.Clear();
    fresh.Set("Pelno.Progress", 1);
    fresh.Write();
    fresh.Write();
    // Two writes give one message: the first deals with the folder, and the second finds the way
    // clear.
    EXPECT_EQ(CountContaining("Writing error: "), 1);
    EXPECT_TRUE(log.Contains((dataDir / stray).string() + " is a folder, moved aside to "));
    EXPECT_EQ(ReadText((dataDir / (std::string(stray) + ".stray") / "note.txt").string()), "kept");
    EXPECT_EQ(FileTable(SavePath()).at("Pelno.Progress"), SaveValue(1));
  }
}

// A service created and destroyed many times (a game-scene reload after
// every story) must not leave the save service more to walk each time.
TEST_F(SaveServiceTest, DestroyedSavablesAreForgottenHoweverManyCameAndWent) {
  Add<game::Pelno>();
  StartSave();
  std::size_t afterFirst = 0;
  for (int reload = 0; reload < 300; ++reload) {
    eng::Scene* gameScene = engine.scenes().CreateScene("Game");
    gameScene->CreateObject("Probe")->AddComponent<ProbeService>()->count = reload;
    save->SaveAll();
    // Taken while the first probe is alive, so this number includes it.
    if (reload == 0) afterFirst = SaveService::SavableCount();
    engine.scenes().UnloadSceneAsync(gameScene);
    RunFrames(2);
  }
  // No probe is left after the last unload, so the count is one below the first: if it was 5 with
  // one probe alive, it must be 4 now, not 304.
  EXPECT_EQ(SaveService::SavableCount(), afterFirst - 1);
  EXPECT_EQ(save->Get("Pelno.Probe.Count", 0), 299);
}

// Counts and indexes a damaged save sets at the ends of int neither wrap
// nor go negative.
TEST_F(SaveServiceTest, HostileCountsAreClampedOnLoadAndSaturate) {
  // INT_MAX is a possible count and is kept as it is, while the two negative values cannot be
  // counts and become 0.
  WriteTable({{"Pelno.GameService.GamesStarted", INT_MAX},
              {"Pelno.GameService.GamesWon", -5},
              {"Pelno.DataService.UserDetails.FollowerCount", INT_MIN}});
  StartSave();
  auto* data = Add<game::DataService>();
  auto* game = Add<game::GameService>();
  EXPECT_EQ(game->GamesStarted(), INT_MAX);
  EXPECT_EQ(game->GamesWon(), 0);
  EXPECT_EQ(data->FollowerCount(), 0);
  EXPECT_TRUE(
      log.Has(eng::LogLevel::Warning, "Save data out of range: 'Pelno.GameService.GamesWon' holds -5; 0 is used."));
  // Adding 1 to INT_MAX in plain int arithmetic is undefined behaviour, so the sum stops at the
  // end of the range.
  EXPECT_EQ(game::ExtensionHelpers::AddSaturated(INT_MAX, 1), INT_MAX);
  EXPECT_EQ(game::ExtensionHelpers::AddSaturated(INT_MIN, -1), INT_MIN);
  // Casting 1e30 or NaN straight to int is undefined as well. The first goes to the nearest end of
  // the range, while NaN has no nearest value and becomes 0.
  EXPECT_EQ(game::ExtensionHelpers::ClampToInt(1e30), INT_MAX);
  EXPECT_EQ(game::ExtensionHelpers::ClampToInt(NAN), 0);
}

// A platform that keeps the player's files elsewhere too (a web page's
// storage) hears of every save that reached the disk, and of no other.
TEST_F(SaveServiceTest, OnlyWritesThatReachTheDiskAreAnnouncedToThePlatform) {
  int announced = 0;
  engine.Module<eng::Platform>().onDataWritten = [&announced] { ++announced; };
  StartSave();
  save->Set("Pelno.Progress", 1);
  // The counter is checked right after this call, so Write must have reached the disk and made the
  // announcement before it returns.
  save->Write();
  EXPECT_EQ(announced, 1);
  SaveService::SetDataFolder((dataDir / "Save.dat").string()); // a file: nothing can be written below it
  save->Write();
  EXPECT_EQ(announced, 1);
  SaveService::SetDataFolder(dataDir.string());
  save->Write();
  EXPECT_EQ(announced, 2);
  // The callback refers to a local variable of this test, so it is removed before that variable
  // goes out of scope.
  engine.Module<eng::Platform>().onDataWritten = nullptr;
}
