#pragma once
// A feedback face: the sprite of the first entry of `emojiSprites` whose
// type is `emojiType`, or none when no entry matches.
#include <string>
#include <vector>

#include "game/ui/BaseFeedback.h"
#include "game/ui/EmojiType.h"

namespace eng {
class Image;
}

namespace game {

class EmojiFeedback : public BaseFeedback {
public:
  ENG_TYPE(EmojiFeedback)

  struct EmojiDetail {
    std::string emojiSprite; ///< Picture path.
    EmojiType type = EmojiType::CryingFace;
    static void Reflect(eng::Fields<EmojiDetail>& f);
  };

  eng::Ref<eng::Image> image;
  std::vector<EmojiDetail> emojiSprites;
  EmojiType emojiType = EmojiType::CryingFace;

  const std::vector<EmojiDetail>& EmojiSprites() const { return emojiSprites; }
  void SetEmoji(EmojiType type) { emojiType = type; }
  void SetDefaults() override;

protected:
  void PreAppear() override;
};

} // namespace game
