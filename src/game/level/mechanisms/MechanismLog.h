// One way for every mechanism to say that a part of it is missing or wrong: an error naming the component
// and its object's path, so a designer finds the place in the level file. The mechanism then skips what
// needed the part.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace ww {

inline void MechanismError(const Component& c, std::string_view what) {
    Node* node = c.GetNode();
    std::string text(c.TypeName());
    text += " on ";
    text += node ? node->Path() : std::string("?");
    text += ": ";
    text += what;
    c.GetEngine().GetLog().Error(text);
}

}  // namespace ww
