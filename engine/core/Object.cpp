/*
 * Numbers objects from 1 and marks their shared token dead on destruction.
 */
#include "engine/core/Object.h"

namespace eng {
namespace {
std::uint64_t nextInstanceId = 1;
}

Object::Object() : life_(std::make_shared<LifeToken>()), id_(nextInstanceId++) {}

Object::~Object() { life_->alive = false; }

} // namespace eng
