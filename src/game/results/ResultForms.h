// Opening the result screens: by short asset name, in a group, unless a form of the same asset is still
// loading from a moment before (then nothing happens and 0 comes back).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include <string_view>

#include "ui/BaseUIFormParms.h"

namespace ww {
class Node;
class RawImage;
class Text;
class Toggle;
enum class ADResult;
}

namespace ww::ResultForms {

// The serial id of the form being opened, or 0.
int Open(std::string_view name, std::string_view group, std::shared_ptr<BaseUIFormParms> parms);

// Loads a texture by its name below the textures folder ("Icons/icon_coin.png") into the raw image and
// sizes the image to it, shrunk to fit a square of `fit` canvas units when that is above 0; a texture that
// fails to load leaves the image as it was.
void SetIcon(RawImage* image, const std::string& iconName, float fit = 0);

// Ids, in table order, of the skins got in this way (the skin table's WayForGet) that the player lacks.
std::vector<int> UnownedSkins(int wayForGet);

// Every toggle below root, inactive ones too, in tree order.
std::vector<Handle<Toggle>> TogglesUnder(Node* root);
// Toggle i (from 0) on when num >= i + 1.
void LightToggles(const std::vector<Handle<Toggle>>& toggles, int num);
// A screen's counters: [0] hints owned, [1] coins owned, [2] dollars owned ("$1.25"). Counted up with a
// gain pop when `gained` (a change while the screen is open), else shown at once.
void ShowHintCount(const std::vector<Handle<Text>>& texts, bool gained = false);
void ShowCoinCount(const std::vector<Handle<Text>>& texts, bool gained = false);
void ShowDollarCount(const std::vector<Handle<Text>>& texts, bool gained = false);

// Changes at every opening and closing of a screen: an answer that comes back later (a rewarded video
// that ends after its screen closed, or after it opened again) is dropped.
class OpeningToken {
public:
    void Open() { m_token = std::make_shared<int>(0); }
    void Close() { m_token.reset(); }
    template <class... A>
    std::function<void(A...)> Guard(std::function<void(A...)> fn) const {
        std::weak_ptr<int> opening = m_token;
        return [opening, fn = std::move(fn)](A... a) {
            if (!opening.expired()) fn(a...);
        };
    }

private:
    std::shared_ptr<int> m_token;
};

// Asks the ad bridge for a rewarded video; answer hears its result while the same opening lasts.
void AskRewardedVideo(const OpeningToken& opening, std::function<void(ADResult)> answer);

}  // namespace ww::ResultForms
