// The three kinds of feedback pop-up.
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ColoredTextFeedback.h"
#include "game/ui/EmojiFeedback.h"
#include "game/ui/TextFeedback.h"

namespace game {

ENG_REFLECT(TextFeedback, BaseFeedback) { f("textMesh", &TextFeedback::textMesh)("text", &TextFeedback::text); }
ENG_REFLECT(ColoredTextFeedback, TextFeedback) {
  f("characterSpacing", &ColoredTextFeedback::characterSpacing)("color", &ColoredTextFeedback::color);
}
ENG_REFLECT(EmojiFeedback, BaseFeedback) {
  f("image", &EmojiFeedback::image)("emojiSprites", &EmojiFeedback::emojiSprites)("emojiType",
                                                                                  &EmojiFeedback::emojiType);
}
void EmojiFeedback::EmojiDetail::Reflect(eng::Fields<EmojiDetail>& f) {
  f("emojiSprite", &EmojiDetail::emojiSprite)("type", &EmojiDetail::type);
}

void TextFeedback::SetDefaults() {
  BaseFeedback::SetDefaults();
  // Replaces the text of an earlier use, since the objects come from a pool.
  text = "Feedback";
}

void TextFeedback::PreAppear() {
  BaseFeedback::PreAppear();
  // The label takes the text only here, so a later change of the field is not seen until the next
  // PreAppear.
  if (textMesh) textMesh->SetText(text);
}

void ColoredTextFeedback::SetDefaults() {
  TextFeedback::SetDefaults();
  // Resets the target only; the spacing on the label itself is put back in PostDisappear.
  characterSpacing = 0;
  color = {1, 1, 1, 1};
}

void ColoredTextFeedback::PreAppear() {
  TextFeedback::PreAppear();
  if (textMesh) textMesh->color = color;
}

void ColoredTextFeedback::AppearCompleted() {
  TextFeedback::AppearCompleted();
  eng::Text* label = textMesh.Get();
  // The content is needed as well as the label, because its object serves as the tween's id below.
  if (!label || !content) return;
  // Runs from the label's present spacing to the target. Sharing the content object's id means
  // that ending tweens by that id ends this one too.
  eng::Tweens::To(
      eng::Ref<eng::Object>(label), [label] { return label->letterSpacing(); },
      [label](float s) { label->SetLetterSpacing(s); }, characterSpacing, duration)
      .SetId(eng::TweenId(&content->object()))
      .SetUpdate(true);
}

void ColoredTextFeedback::PostDisappear() {
  TextFeedback::PostDisappear();
  // Without this a reused label would keep its spread: after a run to 12, the next one would go
  // from 12 to 12 and show no movement.
  if (textMesh) textMesh->SetLetterSpacing(0);
}

void EmojiFeedback::SetDefaults() {
  BaseFeedback::SetDefaults();
  emojiType = EmojiType::CryingFace;
}

void EmojiFeedback::PreAppear() {
  BaseFeedback::PreAppear();
  if (!image) return;
  std::string sprite;
  for (const auto& detail : emojiSprites)
    if (detail.type == emojiType) {
      // The first match wins, so a later entry of the same type has no effect.
      sprite = detail.emojiSprite;
      break;
    }
  // Called even when no entry matched, so the face of an earlier use does not stay on the image.
  image->SetSprite(sprite);
}

} // namespace game
