/*
 * Binds a render texture's name and size to reflection names.
 */
#include "engine/render/model/RenderTexture.h"

namespace eng {

ENG_REFLECT(RenderTexture, DataAsset) {
  f("name", &RenderTexture::name)("width", &RenderTexture::width)("height", &RenderTexture::height);
}

} // namespace eng
