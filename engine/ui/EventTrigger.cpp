/*
 * Registers EventTrigger with reflection under Component, exposing no fields.
 */
#include "engine/ui/EventTrigger.h"

namespace eng {

ENG_REFLECT(EventTrigger, Component) {}

} // namespace eng
