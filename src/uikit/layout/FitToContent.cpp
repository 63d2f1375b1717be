/*
 * Reflects one named fit choice per axis, so width and height can differ.
 */
#include "uikit/FitToContent.h"

#include "engine/Reflect.h"

namespace ww {

void FitToContent::Reflect(Reflector& r) {
    r.Enum("horizontalFit", horizontalFit, {"Unconstrained", "MinSize", "PreferredSize"});
    r.Enum("verticalFit", verticalFit, {"Unconstrained", "MinSize", "PreferredSize"});
}

}  // namespace ww
