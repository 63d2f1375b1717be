#include "ads/ADComponent.h"

#include "engine/Engine.h"

namespace ww {

void ADComponent::RequestUserForm(float timeoutSeconds, std::function<void(int)> callback) {
    Request r;
    r.remaining = timeoutSeconds;
    r.callback = std::move(callback);
    Poll(r);
    m_requests.push_back(std::move(r));
}

void ADComponent::Poll(Request& r) {
    r.result = GetUserForm();
    r.remaining -= PollInterval;
    if (r.remaining < 0) r.result = 0;
    r.wait += PollInterval;  // the overshoot of the frame counts, so polls stay on a 0.2 s beat
}

void ADComponent::OnFrame() {
    if (m_requests.empty()) return;
    float dt = GetEngine().GetTime().DeltaTime();
    // A callback may start another request; it joins the list for the next frame.
    std::vector<Request> active;
    active.swap(m_requests);
    std::vector<std::function<void()>> due;
    for (auto& r : active) {
        r.wait -= dt;
        while (r.wait <= 0) {
            if (r.result != -1) break;
            Poll(r);
        }
        if (r.wait <= 0 && r.result != -1) {
            if (r.callback) due.push_back([cb = std::move(r.callback), v = r.result] { cb(v); });
            continue;
        }
        m_requests.push_back(std::move(r));
    }
    for (auto& fn : due)
        fn();
}

}  // namespace ww
