// What the shop, the leaderboard and the redeem dialog share: lists of rows rebuilt from templates, and
// pictures loaded into raw images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Object.h"
#include "uikit/ScrollView.h"
#include "uikit/UITransform.h"

namespace ww {

class RawImage;

struct MetaLists {
    // The object that holds a scroll view's rows; null without a view or content.
    static Node* Content(const ScrollView* view) {
        return view && view->content ? view->content->GetNode() : nullptr;
    }
    // Hides the rows at once (their destruction waits for the end of the frame) and destroys them.
    static void Clear(Node* container);
    // The rows of container with a T that are neither hidden nor going.
    template <class T>
    static std::vector<T*> LiveRows(Node* container) {
        std::vector<T*> rows;
        for (size_t i = 0; container && i < container->ChildCount(); ++i) {
            Node* child = container->Child(i);
            if (child->IsDestroying() || !child->IsActive()) continue;
            if (T* row = child->Get<T>()) rows.push_back(row);
        }
        return rows;
    }
    // Loads the texture at path (an asset path) into image when it arrives; a failure is logged with
    // what. Returns the load's id, for ResourceService::CancelLoad when the row goes first.
    static uint64_t LoadPicture(const std::string& path, Handle<RawImage> image, const char* what);
    static void CancelPicture(uint64_t& load);
    // Logs a warning "who: what" the first time what is met; logged keeps what was said.
    static void WarnOnce(std::vector<std::string>& logged, const char* who, const std::string& what);
};

}  // namespace ww
