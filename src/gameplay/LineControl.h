#pragma once
// LineControl: a marker the level scene may put on an object; it has no fields and does
// nothing, and the scene keeps it so that a scene saved by an editor round-trips unchanged.

#include "platform/Component.h"

namespace gameplay {

class LineControl : public ml::Component {};

}  // namespace gameplay
