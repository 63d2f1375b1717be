/*
 * Exposes a separate fit mode for width and height to reflection; no sizing happens here.
 */
#include "uikit/ContentSizeFitter.h"

#include "engine/Reflect.h"

namespace ww {

void ContentSizeFitter::Reflect(Reflector& r) {
    r.Enum("horizontalFit", horizontalFit, {"Unconstrained", "MinSize", "PreferredSize"});
    r.Enum("verticalFit", verticalFit, {"Unconstrained", "MinSize", "PreferredSize"});
}

}  // namespace ww
