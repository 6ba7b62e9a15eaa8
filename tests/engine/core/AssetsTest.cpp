/*
 * Loads JSON content through the engine's asset store and checks what comes out: typed data
 * assets, scene object templates, error lines and files read ahead. EveryField and Linker are
 * registered through reflection so that JSON can name them, and most tests load a fixture from
 * core/ and then inspect the built object or the captured log. Tests that need damaged or
 * vanishing files write them into a fresh folder and point a second store at it. Where several bad
 * files run in one loop, the log is cleared before each, so a matching line can only come from the
 * case at hand.
 */
#include "support/EngineTest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Loader.h"
#include "engine/core/LoaderThread.h"
#include "support/TestFolder.h"

using testing_support::EngineTest;

namespace test_assets {

enum class Mode { Quiet, Loud };

// A plain value that is no asset of its own: the static Reflect maps JSON keys to members, which
// lets it serve both as a field and as a list element. The defaulted equality compares id and
// values together, so a test can check a whole Nested in one line.
struct Nested {
  std::string id;
  std::vector<int> values;
  static void Reflect(eng::Fields<Nested>& f) { f("id", &Nested::id)("values", &Nested::values); }
  bool operator==(const Nested&) const = default;
};

// Holds one member for each kind of value the reading test covers. The defaults of the simple
// members differ from what that test expects (count 0 against -3, mode Quiet against Loud), so a
// field the loader skipped makes it fail.
class EveryField : public eng::DataAsset {
public:
  ENG_TYPE(EveryField)
  bool flag = false;
  int count = 0;
  float ratio = 0;
  double precise = 0;
  std::string title;
  Mode mode = Mode::Quiet;
  glm::vec2 offset{0};
  glm::vec3 place{0};
  eng::Color tint;
  glm::quat turn{1, 0, 0, 0};
  std::vector<std::string> names;
  std::map<std::string, float> weights;
  Nested nested;
  std::vector<Nested> nestedList;
  // Names another asset of the same type, which is loaded along with its owner. That makes chains
  // possible, and also the self-reference that the cycle test expects to be refused.
  eng::AssetRef<EveryField> friendAsset;
};

// Carries one reference to an object and one to a component, so that tests can tell how each kind
// is resolved when a template is built or a live tree is copied.
class Linker : public eng::Component {
public:
  ENG_TYPE(Linker)
  std::string label;
  eng::Ref<eng::SceneObject> target;
  eng::Ref<Linker> other;
};

} // namespace test_assets

ENG_ENUM_NAMES(test_assets::Mode, {{test_assets::Mode::Quiet, "Quiet"}, {test_assets::Mode::Loud, "Loud"}});

namespace test_assets {
// The strings are the keys used in JSON. "friend" differs from its member because friend is a C++
// keyword and cannot name a field. A key absent from this list is an error when a file uses it, as
// 'colour' is in the bad asset cases.
ENG_REFLECT(EveryField, eng::DataAsset) {
  f("flag", &EveryField::flag)("count", &EveryField::count)("ratio", &EveryField::ratio)(
      "precise", &EveryField::precise)("title", &EveryField::title)("mode", &EveryField::mode)(
      "offset", &EveryField::offset)("place", &EveryField::place)("tint", &EveryField::tint)("turn", &EveryField::turn)(
      "names", &EveryField::names)("weights", &EveryField::weights)("nested", &EveryField::nested)(
      "nestedList", &EveryField::nestedList)("friend", &EveryField::friendAsset);
}
ENG_REFLECT(Linker, eng::Component) { f("label", &Linker::label)("target", &Linker::target)("other", &Linker::other); }
} // namespace test_assets

using test_assets::EveryField;
using test_assets::Linker;

TEST_F(EngineTest, DataAssetReadsEveryKindOfField) {
  auto asset = engine.assets().Load<EveryField>("core/everything.json");
  ASSERT_TRUE(asset);
  EXPECT_TRUE(asset->flag);
  EXPECT_EQ(asset->count, -3);
  EXPECT_FLOAT_EQ(asset->ratio, 0.5f);
  EXPECT_DOUBLE_EQ(asset->precise, 2.25);
  EXPECT_EQ(asset->title, "直播 ok");
  EXPECT_EQ(asset->mode, test_assets::Mode::Loud);
  EXPECT_EQ(asset->offset, glm::vec2(1, 2));
  EXPECT_EQ(asset->place, glm::vec3(1, 2, 3));
  // The expected alpha is a byte channel scaled to the range 0 to 1: 128 / 255 is about 0.502.
  EXPECT_NEAR(asset->tint.a, 128 / 255.0f, 1e-6f);
  // Two unit quaternions have a dot product of 1 when they are equal, so one number compares all
  // four parts. Had the field stayed at its identity default, the result against a 90 degree turn
  // would be about 0.707.
  EXPECT_NEAR(glm::dot(asset->turn, glm::quat(glm::radians(glm::vec3(0, 90, 0)))), 1.0f, 1e-5f);
  EXPECT_EQ(asset->names, (std::vector<std::string>{"a", "b"}));
  EXPECT_FLOAT_EQ(asset->weights.at("y"), 2.0f);
  EXPECT_EQ(asset->nested, (test_assets::Nested{"n1", {1, 2, 3}}));
  ASSERT_EQ(asset->nestedList.size(), 1u);
  // Stops the test here if the reference is empty, because the next line dereferences it.
  ASSERT_TRUE(asset->friendAsset);
  EXPECT_EQ(asset->friendAsset->title, "friend");
  EXPECT_EQ(asset, engine.assets().Load<EveryField>("core/everything.json")); // loaded once, shared
}

TEST_F(EngineTest, WriteThenReadGivesTheSameAsset) {
  auto asset = engine.assets().Load<EveryField>("core/everything.json");
  ASSERT_TRUE(asset);
  const eng::TypeInfo* info = eng::TypeRegistry::Get().Find("EveryField");
  eng::Json written;
  eng::WriteFields(*info, *asset, written);
  // WriteFields is given only the fields, so the type name is added by hand; FromJson needs it to
  // pick the class to create.
  written["type"] = "EveryField";
  eng::LoadContext ctx("round-trip");
  // FromJson hands back a general asset pointer. The dynamic cast gives null for any other class,
  // which the next assertion catches.
  auto again = std::dynamic_pointer_cast<EveryField>(engine.assets().FromJson(written, ctx));
  ASSERT_TRUE(again);
  EXPECT_EQ(ctx.errors(), 0);
  eng::Json rewritten;
  eng::WriteFields(*info, *again, rewritten);
  rewritten["type"] = "EveryField";
  // Comparing the two JSON values covers every reflected field at once, since EveryField has no
  // equality of its own. The second one must get its "type" as well, or the two would differ by
  // that key.
  EXPECT_EQ(written, rewritten);
}

// A loaded asset is shared by everyone who asks for its path, so changes belong on a clone. The
// test changes the clone's title and checks that the shared asset keeps its own, while the
// untouched nested value is equal in both.
TEST_F(EngineTest, CloneIsAWritableCopy) {
  auto asset = engine.assets().Load<EveryField>("core/everything.json");
  auto copy = asset->CloneAs<EveryField>();
  ASSERT_TRUE(copy);
  copy->title = "changed";
  EXPECT_EQ(asset->title, "直播 ok");
  EXPECT_EQ(copy->nested, asset->nested);
}

// Each case pairs a path with the start of its error line: the path first, then the field where
// there is one, then what was wrong. LoadAny must return nothing in every case, whether the fault
// is in the value, the type name, the syntax or the path itself.
TEST_F(EngineTest, BadAssetsLogOneClearErrorNamingFileAndPlace) {
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"core/wrongtype.json", "core/wrongtype.json: error: count: expected a whole number, found \"three\""},
      {"core/unknowntype.json", "core/unknowntype.json: error: unknown data asset type 'NoSuchAsset'"},
      {"core/unknownfield.json", "core/unknownfield.json: error: 'EveryField' has no field 'colour'"},
      {"core/scenes/Broken.json", "core/scenes/Broken.json: error: not valid JSON"},
      {"core/nothing-here.json", "core/nothing-here.json: error: cannot open the file"},
      {"../outside.json", "../outside.json: error: not a path inside the content folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    log.Clear();
    EXPECT_FALSE(engine.assets().LoadAny(c.path));
    // On failure the last logged line is shown as a hint. The check for an empty log comes first
    // because back() on an empty vector is undefined.
    EXPECT_TRUE(log.Contains(c.expected)) << (log.Lines().empty() ? "" : log.Lines().back().text);
  }
}

TEST_F(EngineTest, InstantiateTemplateResolvesReferencesInsideTheCopy) {
  auto templ = engine.assets().LoadTemplate("core/template.json");
  ASSERT_TRUE(templ);
  eng::SceneObject* a = eng::Instantiate(*templ);
  eng::SceneObject* b = eng::Instantiate(*templ);
  ASSERT_TRUE(a && b);
  // Each copy must point at its own Face. Were the reference resolved once for the template rather
  // than for each build, the link of b would lead into a.
  EXPECT_EQ(a->GetComponent<Linker>()->target.Get(), a->Find("Face"));
  EXPECT_EQ(b->GetComponent<Linker>()->target.Get(), b->Find("Face"));
  EXPECT_TRUE(a->GetComponent<Linker>()->isActiveAndEnabled());
}

// The tree holds both kinds of reference: the root's link names the child and the child's Linker,
// which are copied along, and the child's link names an object outside the tree. The first two
// must lead into the copy, and the last must still lead to the same outside object.
TEST_F(EngineTest, InstantiateLiveObjectRemapsInnerReferencesAndKeepsOuterOnes) {
  auto* outside = Make("Outside");
  auto* root = Make("Root");
  auto* child = Make("Child", root);
  auto* link = root->AddComponent<Linker>();
  link->label = "original";
  link->target = child;
  auto* childLink = child->AddComponent<Linker>();
  childLink->target = outside;
  link->other = childLink;

  eng::SceneObject* copy = eng::Instantiate(*root);
  auto* copyLink = copy->GetComponent<Linker>();
  EXPECT_EQ(copyLink->label, "original");
  EXPECT_EQ(copyLink->target.Get(), copy->Find("Child"));
  EXPECT_EQ(copyLink->other.Get(), copy->Find("Child")->GetComponent<Linker>());
  EXPECT_EQ(copy->Find("Child")->GetComponent<Linker>()->target.Get(), outside);
}

TEST_F(EngineTest, DanglingReferenceAndUnknownComponentAreReportedAndSkipped) {
  auto templ = engine.assets().LoadTemplate("core/dangling.json");
  ASSERT_TRUE(templ);
  eng::SceneObject* card = eng::Instantiate(*templ);
  ASSERT_TRUE(card);
  auto* link = card->GetComponent<Linker>();
  ASSERT_TRUE(link);
  EXPECT_EQ(link->label, "kept");
  // The reference whose id matches no object stays empty, while the label of the same component is
  // kept: one bad field does not cost the others.
  EXPECT_FALSE(link->target);
  EXPECT_TRUE(log.Contains("core/dangling.json: error: Card.Linker.target: no object with id 'nobody' in this file"));
  EXPECT_TRUE(log.Contains("unknown component type 'Nonexistent'; skipped"));
  // A count of one shows that the unknown component left nothing in its place.
  EXPECT_EQ(card->components().size(), 1u);
}

TEST_F(EngineTest, ANameThatIsNoTextIsReportedAndTheObjectBuilt) {
  auto templ = engine.assets().LoadTemplate("core/name_not_text.json");
  ASSERT_TRUE(templ);
  eng::SceneObject* card = eng::Instantiate(*templ);
  ASSERT_TRUE(card);
  // The object falls back to its default name, and the child below it is still built.
  EXPECT_EQ(card->name, "SceneObject");
  EXPECT_NE(card->Find("Back"), nullptr);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 2); // one for each name
}

// The outer file places the same kind of card twice and changes it per node: position on the left,
// and on the right the active state, Linker fields and an extra child. Ids written in the outer
// file resolve there, and ids written in the template resolve inside that copy of it.
TEST_F(EngineTest, NestedTemplatesTakeTheNodesOverrides) {
  auto templ = engine.assets().LoadTemplate("core/nested.json");
  ASSERT_TRUE(templ);
  eng::SceneObject* table = eng::Instantiate(*templ);
  ASSERT_TRUE(table);
  eng::SceneObject* left = table->Find("LeftCard");
  eng::SceneObject* right = table->Find("RightCard");
  ASSERT_TRUE(left && right);
  EXPECT_EQ(left->transform().localPosition, glm::vec3(-1, 0, 0));
  EXPECT_EQ(table->GetComponent<Linker>()->target.Get(), left);              // ids of the outer file
  EXPECT_EQ(left->GetComponent<Linker>()->target.Get(), left->Find("Face")); // ids of the template
  EXPECT_FALSE(right->activeSelf());
  ASSERT_EQ(right->GetComponents<Linker>().size(), 1u); // the node's Linker set fields, it added none
  EXPECT_EQ(right->GetComponent<Linker>()->label, "overridden");
  EXPECT_EQ(right->GetComponent<Linker>()->target.Get(), left); // resolved in the outer file
  EXPECT_EQ(right->GetComponent<Linker>()->other.Get(), nullptr);
  EXPECT_NE(right->Find("Sticker"), nullptr);
  EXPECT_NE(right->Find("Face"), nullptr);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

// Content that refers to itself is an error naming the files of the cycle,
// never a load without end.
TEST_F(EngineTest, ContentThatNeedsItselfIsAnErrorNamingTheCycle) {
  // The expected text lists the whole path of the cycle, ending with the file it started from: a
  // includes b, which includes a again.
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"core/cycle_self.json", "the template includes itself: core/cycle_self.json -> core/cycle_self.json"},
      {"core/cycle_a.json",
       "the template includes itself: core/cycle_a.json -> core/cycle_b.json -> core/cycle_a.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    log.Clear();
    auto templ = engine.assets().LoadTemplate(c.path);
    ASSERT_TRUE(templ);
    EXPECT_TRUE(eng::Instantiate(*templ)); // what is not part of the cycle is still built
    EXPECT_TRUE(log.Contains(c.expected)) << (log.Lines().empty() ? "" : log.Lines().back().text);
  }
  log.Clear();
  // A data asset is treated more strictly than a template here: with its friend reference leading
  // back to itself, the load returns nothing rather than a partly filled asset.
  EXPECT_FALSE(engine.assets().LoadAny("core/self_friend.json"));
  EXPECT_TRUE(
      log.Contains("core/self_friend.json: error: the asset needs itself while it loads: "
                   "core/self_friend.json -> core/self_friend.json"));
}

// Files no author writes but a damaged or hostile folder may hold: each is
// refused with one clear line, before it can exhaust the stack or memory.
TEST_F(EngineTest, HostileContentFilesAreRefusedBeforeTheyDoHarm) {
  const auto root = testing_support::FreshTestFolder("streamer_assets_");
  // A sibling folder whose path begins with the whole text of root. A check that only compared the
  // start of the two strings would take it for a place inside the content folder.
  const auto outside = root.string() + "_outside";
  std::filesystem::create_directories(outside);
  // The file is a valid asset, so the only reason to refuse it is where it lies.
  std::ofstream(outside + "/outside.json") << R"({ "type": "EveryField", "title": "not ours" })";
  std::filesystem::create_directories(root / "sub");
  // Two ways out of the folder are tried: a link to the file itself, and a linked directory
  // further up the path whose last part is an ordinary file.
  std::filesystem::create_symlink(outside + "/outside.json", root / "link.json");
  std::filesystem::create_directory_symlink(outside, root / "sub" / "up");
  std::ofstream(root / "huge.json") << "{}";
  // One byte past the limit of 67108864 bytes (64 * 1024 * 1024), the smallest size that must be
  // refused.
  std::filesystem::resize_file(root / "huge.json", eng::Assets::kMaxFileBytes + 1); // sparse: no disk used
  // The brackets are balanced, so the depth of 100000 against the limit of 200 is what is wrong
  // with this file, not its syntax.
  std::ofstream(root / "deep.json") << R"({ "type": "EveryField", "names": )" << std::string(100000, '[')
                                    << std::string(100000, ']') << "}";
  // A string where a whole number belongs, long enough that quoting it in full would flood the
  // log.
  std::ofstream(root / "long.json") << R"({ "type": "EveryField", "count": ")" << std::string(100000, 'x') << "\" }";
  std::ofstream(root / "inside.json") << R"({ "type": "EveryField", "title": "ours" })";
  std::filesystem::create_symlink(root / "inside.json", root / "sub" / "alias.json");

  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"link.json", "link.json: error: not a path inside the content folder"},
      {"sub/up/outside.json", "sub/up/outside.json: error: not a path inside the content folder"},
      {"huge.json", "huge.json: error: the file is larger than 67108864 bytes"},
      {"deep.json", "deep.json: error: nests objects and lists more than 200 deep"},
  };
  // A second store rooted at the test folder, since the engine's own reads the fixtures. Its
  // errors arrive in the same log.
  eng::Assets assets(root.string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    log.Clear();
    EXPECT_FALSE(assets.LoadAny(c.path));
    EXPECT_TRUE(log.Contains(c.expected)) << (log.Lines().empty() ? "" : log.Lines().back().text);
  }
  // A long value is quoted as a short excerpt.
  log.Clear();
  EXPECT_FALSE(assets.LoadAny("long.json"));
  ASSERT_FALSE(log.Lines().empty());
  // The value alone has 100000 characters, so a line below 160 proves that it was cut.
  EXPECT_LT(log.Lines().back().text.size(), 160u) << log.Lines().back().text;
  EXPECT_TRUE(log.Contains("long.json: error: count: expected a whole number, found \"xxxx"));
  // A link that stays inside the folder is followed.
  EXPECT_TRUE(assets.LoadAny("sub/alias.json"));
  // remove_all deletes links without following them, so the outside folder needs its own call.
  std::filesystem::remove_all(root);
  std::filesystem::remove_all(outside);
}

// A file read ahead on the loader thread, with the files it names, loads as
// the file itself does: the same asset, the same errors, nothing read twice.
TEST_F(EngineTest, FilesReadAheadLoadAsTheFilesThemselves) {
  const auto root = testing_support::FreshTestFolder("streamer_read_ahead_");
  const auto write = [&](const char* name, const char* text) { std::ofstream(root / name) << text; };
  // Names b.json as an asset reference, and c.json and ../x.json as ordinary strings. Reading
  // ahead considers both kinds, because it works on the JSON before any field is known.
  write("a.json", R"({ "type": "EveryField", "title": "a", "friend": "b.json", "names": ["c.json", "../x.json"] })");
  write("b.json", R"({ "type": "EveryField", "title": "b", "friend": "c.json" })");
  write("c.json", R"({ "type": "EveryField", "title": "c" })");
  write("broken.json", R"({ "type": "EveryField", )");
  const std::string folder = root.string();
  eng::Engine local(testing_support::TestConfig(folder.c_str())); // fields load through the current engine
  eng::Assets& assets = local.assets();

  // Reduces the result to its paths and sorts all but the first, so the comparison depends on
  // which files were read and not on their order. It needs at least one entry, since begin() + 1
  // is out of range for an empty list.
  auto paths = [](const std::vector<eng::ParsedFile>& files) {
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back(f.path);
    std::sort(out.begin() + 1, out.end()); // the file itself comes first
    return out;
  };
  // The number is how many steps of names to follow: 0 reads the file alone, and 1 adds the files
  // it names.
  EXPECT_EQ(paths(assets.ReadAhead("a.json", 0)), (std::vector<std::string>{"a.json"}));
  EXPECT_EQ(paths(assets.ReadAhead("a.json", 1)), (std::vector<std::string>{"a.json", "b.json", "c.json"}))
      << "names leading out of the folder are not read";
  // A depth beyond the end of the chain does no harm: b.json names c.json, which names nothing, so
  // two files come back.
  EXPECT_EQ(paths(assets.ReadAhead("b.json", 5)), (std::vector<std::string>{"b.json", "c.json"}));

  // Waiting with get() before going on keeps the captured reference valid and ensures the files
  // are read before they are deleted below.
  auto files = eng::OnLoaderThread([&assets] { return assets.ReadAhead("b.json", 1); }, false).get();
  // With both files gone from disk, the load can only succeed from what was read ahead.
  std::filesystem::remove(root / "b.json");
  std::filesystem::remove(root / "c.json");
  auto b = assets.LoadReadAhead<EveryField>(std::move(files));
  ASSERT_TRUE(b) << "taken from what was read";
  EXPECT_EQ(b->title, "b");
  ASSERT_TRUE(b->friendAsset);
  EXPECT_EQ(b->friendAsset->title, "c");
  // c.json no longer exists, so this load must be answered from the cache, with the very object
  // that b refers to.
  EXPECT_EQ(assets.Load<EveryField>("c.json"), b->friendAsset.shared()) << "and cached as loads are";
  EXPECT_EQ(assets.LoadedPaths(), (std::vector<std::string>{"b.json", "c.json"}));
  EXPECT_EQ(paths(assets.ReadAhead("a.json", 1, assets.LoadedPaths())), (std::vector<std::string>{"a.json"}))
      << "files in the cache are not read again";

  log.Clear();
  EXPECT_FALSE(assets.LoadAny("broken.json"));
  // Copies the lines, because the log is cleared before the second attempt is compared with them.
  const auto direct = log.Lines();
  log.Clear();
  EXPECT_FALSE(assets.LoadReadAhead<EveryField>(assets.ReadAhead("broken.json", 1)));
  // Equal sizes are required first, so that the loop cannot index past the end of the log.
  ASSERT_EQ(log.Lines().size(), direct.size());
  for (std::size_t i = 0; i < direct.size(); ++i) EXPECT_EQ(log.Lines()[i].text, direct[i].text);
  log.Clear();
  EXPECT_FALSE(assets.LoadReadAhead<EveryField>(assets.ReadAhead("gone.json", 1)));
  EXPECT_TRUE(log.Contains("gone.json: error: cannot open the file"));

  // What a load did not need is not kept: the file is read when it is loaded.
  auto unused = assets.ReadAhead("a.json", 0);
  // Adds a file to the batch by hand that a.json does not name, with a title that differs from the
  // one on disk. If leftovers of a batch were kept, the later load of d.json would return "stale".
  unused.push_back({"d.json", eng::Json::parse(R"({ "type": "EveryField", "title": "stale" })"), {}});
  write("d.json", R"({ "type": "EveryField", "title": "fresh" })");
  write("b.json", R"({ "type": "EveryField", "title": "b" })");
  ASSERT_TRUE(assets.LoadReadAhead<EveryField>(std::move(unused)));
  ASSERT_TRUE(assets.Load<EveryField>("d.json"));
  EXPECT_EQ(assets.Load<EveryField>("d.json")->title, "fresh");
  std::filesystem::remove_all(root);
}
