/*
 * Builds the dialog templates found in the content folder, so a new one is covered without being
 * listed here, then checks that a dialog type leads to a template with the right root component.
 * The shared fixture supplies the engine, log capture and pop-up service.
 */
#include <filesystem>
#include <string>

#include "DialogFixture.h"
#include "engine/core/Loader.h"
#include "game/ui/UiTemplates.h"

namespace {

using dialog_tests::DialogFixture;

// Every shipped dialog template builds without a content error.
TEST_F(DialogFixture, EveryDialogTemplateBuilds) {
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(engine.assets().root() + "/ui/dialogs")) {
    const std::string file = entry.path().filename().string();
    // rfind with position 0 matches only at the start of the name, so "ActionsPopup.json" is
    // skipped.
    if (entry.path().extension() != ".json" || file.rfind("Dialog", 0) != 0) continue;
    const std::string path = "ui/dialogs/" + file;
    auto original = engine.assets().LoadTemplate(path);
    ASSERT_TRUE(original) << path;
    EXPECT_TRUE(eng::Instantiate(*original, nullptr)) << path;
    for (const auto& line : log.Lines())
      if (line.level == eng::LogLevel::Error) ADD_FAILURE() << path << ": " << line.text;
    // Emptied after each template, so an error is blamed on the file that caused it.
    log.Clear();
    ++checked;
  }
  // Keeps the test from passing when the filter matches nothing.
  EXPECT_GT(checked, 0);
}

TEST_F(DialogFixture, EachDialogTypeFindsItsOwnTemplate) {
  const std::pair<const char*, const char*> types[] = {
      {"Common", "DialogPopupCommon"}, {"Message", "DialogPopupMessage"}, {"Image", "DialogPopupImage"}};
  for (const auto& [dialogType, rootType] : types) {
    const auto* original = popups->GetPopupTemplateByDialogType(dialogType);
    ASSERT_NE(original, nullptr) << dialogType;
    EXPECT_TRUE(game::TemplateRootIs(*original, rootType)) << dialogType;
  }
}

} // namespace
