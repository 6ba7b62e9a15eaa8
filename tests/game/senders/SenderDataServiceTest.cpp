/*
 * Tests the lookup of message senders at two levels. The first fixture uses a small test asset to
 * pin down the rules: listed types resolve, unlisted ones give null, Random builds a new viewer,
 * and the event service finds its senders through the same service. The second loads the game's
 * own content and checks that the data is complete: identities, texts, picture files and their
 * sizes. Its log capture runs from before the engine exists, so problems met while loading or
 * looking up senders also fail a test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "game/core/Pelno.h"
#include "game/senders/SenderDataService.h"
#include "game/story/LSEventService.h"
#include "support/EngineTest.h"

using game::CharacterType;

namespace {

class SenderDataServiceTest : public testing_support::EngineTest {
protected:
  SenderDataServiceTest() {
    eng::Log::SetConsoleEnabled(false);
    service = Make("Senders")->AddComponent<game::SenderDataService>();
    service->senderData =
        eng::AssetRef<game::SenderData>(engine.assets().Load<game::SenderData>("game/senders/Senders.json"));
  }
  game::SenderDataService* service = nullptr;
};

} // namespace

TEST_F(SenderDataServiceTest, DefinedSendersResolveToTheFirstEntryOfTheirType) {
  ASSERT_TRUE(service->senderData);
  // An ASSERT, because the following lines dereference the result and a null must end the test
  // here.
  ASSERT_NE(service->GetUser(CharacterType::Dad), nullptr);
  EXPECT_EQ(service->GetUser(CharacterType::Dad)->fullName, "Dad");
  EXPECT_EQ(service->GetUser(CharacterType::Mom)->id, "Mom");
  EXPECT_EQ(service->GetUser(CharacterType::Cat), nullptr);
}

// Story events ask the event service who sends them; without a source of
// its own it asks the sender data.
TEST_F(SenderDataServiceTest, StoryEventsFindTheirSendersHere) {
  // Nothing links the two services explicitly; it is enough that both exist in the same engine,
  // this one and the fixture's.
  auto* events = Make("Events")->AddComponent<game::LSEventService>();
  ASSERT_NE(events->ResolveSender(CharacterType::Mom), nullptr);
  EXPECT_EQ(events->ResolveSender(CharacterType::Mom)->id, "Mom");
  // News has no entry in the test asset, and the event service passes that null on instead of
  // inventing a sender.
  EXPECT_EQ(events->ResolveSender(CharacterType::News), nullptr);
}

TEST_F(SenderDataServiceTest, RandomSendersAreNewMadeUpViewersEveryTime) {
  const std::set<std::string> names = {"pixelfan", "noodle_cat", "zed", "moonlit", "quietowl"};
  const std::set<std::string> pictures = {"pictures/p1.png", "pictures/p2.png", "pictures/p3.png"};
  auto first = service->GetUser(CharacterType::Random);
  auto second = service->GetUser(CharacterType::Random);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Pointers are compared because two separate viewers can draw the same name and picture by
  // chance.
  EXPECT_NE(first, second);
  std::set<std::string> seen;
  for (const auto& user : {first, second}) {
    EXPECT_EQ(user->id, "Random");
    EXPECT_TRUE(names.count(user->fullName)) << user->fullName;
    EXPECT_TRUE(pictures.count(user->image)) << user->image;
    EXPECT_TRUE(user->subTitle.empty());
    EXPECT_FALSE(user->portraitActor);
  }
  // Over many draws every name of both lists turns up.
  for (int i = 0; i < 200; ++i) seen.insert(service->GetRandomUserName());
  EXPECT_EQ(seen, names);
}

TEST_F(SenderDataServiceTest, WithoutSenderDataNothingIsDefinedAndViewersHaveNoName) {
  // Clears the reference after the fixture set it. Listed types then fail, while Random still
  // yields a user whose name and picture stay empty.
  service->senderData = {};
  EXPECT_EQ(service->GetUser(CharacterType::Dad), nullptr);
  auto viewer = service->GetUser(CharacterType::Random);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->id, "Random");
  EXPECT_TRUE(viewer->fullName.empty());
  EXPECT_TRUE(viewer->image.empty());
}

namespace {

// The shipped senders, loaded from the game's own content folder.
class ShippedSendersTest : public ::testing::Test {
protected:
  ShippedSendersTest() : engine(testing_support::TestConfig(STREAMER_SOURCE_DIR "/content")) {
    eng::Log::SetConsoleEnabled(false);
    // A fixed seed makes the random draws repeat from run to run, so the coverage check on
    // pictures cannot fail now and then.
    eng::Random::InitState(12345);
    service = engine.scenes().CreateScene("Senders")->CreateObject("Senders")->AddComponent<game::SenderDataService>();
    log.Clear(); // only the loading of the senders is of interest, not the missing save service
    service->senderData =
        eng::AssetRef<game::SenderData>(engine.assets().Load<game::SenderData>("senders/SenderData.json"));
  }

  // Width and height from a content picture's PNG header; {0, 0} when missing or no PNG.
  static std::pair<int, int> PictureSize(const std::string& image) {
    std::ifstream file(std::string(STREAMER_SOURCE_DIR "/content/") + image, std::ios::binary);
    unsigned char header[24] = {};
    // A file shorter than 24 bytes fails the read. The letters PNG sit at bytes 1 to 3 of the
    // signature, after a non-text byte.
    if (!file.read(reinterpret_cast<char*>(header), sizeof header) || header[1] != 'P' || header[2] != 'N' ||
        header[3] != 'G')
      return {0, 0};
    // PNG stores numbers with the highest byte first: 0, 0, 1, 14 gives 256 + 14 = 270.
    auto word = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    // Width starts at byte 16, after the 8-byte signature and the 4-byte length and 4-byte name of
    // the first chunk; height follows it.
    return {word(16), word(20)};
  }

  // Declared before the engine so that it is constructed first and destroyed last, and catches
  // what the engine logs in between.
  eng::LogCapture log;
  eng::Engine engine;
  game::SenderDataService* service = nullptr;
};

} // namespace

TEST_F(ShippedSendersTest, EveryCharacterWhoSpeaksHasAnIdentityWithItsPicture) {
  struct Identity {
    CharacterType type;
    const char* id;
    std::pair<int, int> pictureSize; // the header widens the followers' picture
  };
  const Identity identities[] = {
      {CharacterType::Me, "Me", {128, 128}},
      {CharacterType::Dad, "Dad", {128, 128}},
      {CharacterType::Mom, "Mom", {128, 128}},
      {CharacterType::Brother, "Brother", {128, 128}},
      {CharacterType::Sister, "Sister", {128, 128}},
      {CharacterType::Dog, "Dog", {128, 128}},
      {CharacterType::Cat, "Cat", {128, 128}},
      {CharacterType::Other, "Other", {128, 128}},
      {CharacterType::Coruier, "Courier", {128, 128}},
      {CharacterType::Intruder, "Intruder", {128, 128}},
      {CharacterType::Followers, "Followers", {270, 125}},
      {CharacterType::SpecialFollower, "SpecialFollower", {128, 128}},
      {CharacterType::Riri, "Riri", {128, 128}},
  };
  ASSERT_TRUE(service->senderData);
  std::set<std::string> pictures;
  for (const auto& identity : identities) {
    SCOPED_TRACE(identity.id);
    auto sender = service->GetUser(identity.type);
    ASSERT_NE(sender, nullptr);
    EXPECT_EQ(sender->id, identity.id);
    EXPECT_FALSE(sender->fullName.empty());
    EXPECT_FALSE(sender->subTitle.empty());
    EXPECT_EQ(PictureSize(sender->image), identity.pictureSize) << sender->image;
    pictures.insert(sender->image);
  }
  // The set drops repeats, so two characters sharing a picture would leave fewer than the 13
  // entries of the table.
  EXPECT_EQ(pictures.size(), std::size(identities)) << "each character has a picture of its own";
  // These show no sender.
  EXPECT_EQ(service->GetUser(CharacterType::News), nullptr);
  EXPECT_EQ(service->GetUser(CharacterType::None), nullptr);
  // The log was cleared just before the asset was loaded, so this covers both the loading and the
  // lookups above.
  for (const auto& line : log.Lines())
    if (line.level != eng::LogLevel::Info) ADD_FAILURE() << line.text;
}

TEST_F(ShippedSendersTest, MadeUpViewersWearTheShippedProfilePictures) {
  ASSERT_TRUE(service->senderData && service->senderData->profileImages);
  const auto& listed = service->senderData->profileImages->profileImages;
  ASSERT_GE(listed.size(), 10u);
  for (const auto& image : listed) EXPECT_EQ(PictureSize(image), std::make_pair(128, 128)) << image;
  std::set<std::string> worn;
  for (int i = 0; i < 300; ++i) {
    auto viewer = service->GetUser(CharacterType::Random);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->id, "Random");
    EXPECT_FALSE(viewer->fullName.empty());
    worn.insert(viewer->image);
  }
  // Equal sets mean that each listed picture was drawn at least once and that no viewer wore an
  // unlisted one.
  EXPECT_EQ(worn, std::set<std::string>(listed.begin(), listed.end()));
}
