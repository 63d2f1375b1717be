// Opening the result screens: by short asset name, in a group, unless a form of the same asset is still
// loading from a moment before (then nothing happens and 0 comes back).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ui/BaseUIFormParms.h"

namespace ww {
class RawImage;
}

namespace ww::ResultForms {

// The serial id of the form being opened, or 0.
int Open(std::string_view name, std::string_view group, std::shared_ptr<BaseUIFormParms> parms);

// Loads a texture by its name below the textures folder ("Icons/icon_coin.png") into the raw image and
// sizes the image to it; a texture that fails to load leaves the image as it was.
void SetIcon(RawImage* image, const std::string& iconName);

}  // namespace ww::ResultForms
