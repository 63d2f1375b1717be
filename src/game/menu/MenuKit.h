// What the menu's lists and reward screens share: rebuilding a list from an inactive item, pictures that
// arrive after the list shows, an item's own button, dictionary texts, and a rewarded video whose answer
// is dropped once the form that asked has closed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ads/ADResult.h"
#include "engine/Object.h"

namespace ww {

class Engine;
class Node;
class RawImage;
class ScrollView;

namespace MenuKit {

// Destroys every item of a scrolling list.
void ClearList(ScrollView* list);
// A copy of the inactive item under the list's content, shown; null when there is no list or item.
Node* NewListItem(Engine& engine, ScrollView* list, Node* itemTemplate);
// Calls onClick when the button on node is pressed, for as long as owner lives.
void OnOwnButton(Node* node, const Object* owner, std::function<void()> onClick);

// Loads a picture onto image (at its own size when nativeSize) and returns the load's id for
// CancelPicture; a picture that does not load calls onFailure (which may load another), else a warning
// names it. The image may be gone by the time the picture arrives.
uint64_t LoadPicture(const Handle<RawImage>& image, const std::string& path, bool nativeSize,
                     std::function<void()> onFailure = {});
void CancelPicture(uint64_t& loadId);

// The current language's text of key (the key itself before the dictionary is up).
std::string Localized(std::string_view key);

// A rewarded video for a form: the answer reaches the form only while the opening that asked lasts (a
// video can end after its form closed, or was closed and opened again).
class VideoGate {
public:
    void Opened() {
        ++m_state->opening;
        m_state->open = true;
    }
    void Closed() { m_state->open = false; }
    // Asks the ad bridge for video 0. answer may call into the form: it runs only while the form (which
    // owns this gate) is alive and still in the same opening.
    void Show(std::function<void(ADResult)> answer);

private:
    struct State {
        int opening = 0;
        bool open = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace MenuKit

}  // namespace ww
