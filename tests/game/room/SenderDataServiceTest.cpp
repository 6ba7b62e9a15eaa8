/*
 * Checks how a sender service turns a character type into a user: a type listed in the JSON asset
 * gives its entry, an unlisted one gives null, and Random gives a made-up user built anew per
 * call. The fixture creates the service and hands it the loaded asset before a test body runs, so
 * a test can clear the asset without affecting the others.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/core/Pelno.h"
#include "game/room/SenderDataService.h"
#include "support/EngineTest.h"

using game::CharacterType;

namespace {

class SenderDataServiceTest : public testing_support::EngineTest {
protected:
  SenderDataServiceTest() {
    eng::Log::SetConsoleEnabled(false);
    service = Make("Senders")->AddComponent<game::SenderDataService>();
    service->senderData = eng::AssetRef<game::SenderData>(
        engine.assets().Load<game::SenderData>("game/senders/Senders.json"));
  }
  game::SenderDataService* service = nullptr;
};

} // namespace

TEST_F(SenderDataServiceTest, DefinedSendersResolveToTheFirstEntryOfTheirType) {
  ASSERT_TRUE(service->senderData);
  ASSERT_NE(service->GetUser(CharacterType::Dad), nullptr);
  EXPECT_EQ(service->GetUser(CharacterType::Dad)->fullName, "Dad");
  EXPECT_EQ(service->GetUser(CharacterType::Mom)->id, "Mom");
  EXPECT_EQ(service->GetUser(CharacterType::Cat), nullptr);
}

TEST_F(SenderDataServiceTest, RandomSendersAreNewMadeUpViewersEveryTime) {
  const std::set<std::string> names = {"pixelfan", "noodle_cat", "zed", "moonlit", "quietowl"};
  const std::set<std::string> pictures = {"pictures/p1.png", "pictures/p2.png", "pictures/p3.png"};
  auto first = service->GetUser(CharacterType::Random);
  auto second = service->GetUser(CharacterType::Random);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Compares identity, not content: five names and three pictures give 15 looks, so two separate
  // viewers may well match in both.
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
  // Set equality fails on a missing name and on an unexpected one. If draws are even, 200 of them
  // miss a given name with chance 0.8^200.
  EXPECT_EQ(seen, names);
}

TEST_F(SenderDataServiceTest, WithoutSenderDataNothingIsDefinedAndViewersHaveNoName) {
  service->senderData = {};
  EXPECT_EQ(service->GetUser(CharacterType::Dad), nullptr);
  auto viewer = service->GetUser(CharacterType::Random);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->id, "Random");
  EXPECT_TRUE(viewer->fullName.empty());
  EXPECT_TRUE(viewer->image.empty());
}
