// The bridge to the host application: for now the user-source query that start-up needs. Off Android
// the host is absent and the user source is 1.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"

namespace ww {

class ADComponent : public Component {
    WW_COMPONENT(ADComponent)
public:
    // Seconds between two polls of the host.
    static constexpr float PollInterval = 0.2f;

    // One immediate query: the host's answer, -1 while it does not know yet; 1 without a host.
    int GetUserForm() const { return m_host ? m_host() : 1; }
    // Polls every 0.2 s of game time until the answer is not -1, then calls back 0.2 s later; once the
    // time-out has run out the answer is 0.
    void RequestUserForm(float timeoutSeconds, std::function<void(int)> callback);

    // Stands in for the host's "getUserFrom" (tests, the bot); empty: no host.
    void SetHostUserForm(std::function<int()> host) { m_host = std::move(host); }

    void OnFrame() override;

private:
    struct Request {
        float remaining;
        float wait = 0;
        int result = -1;
        bool polled = false;
        std::function<void(int)> callback;
    };
    void Poll(Request& r);

    std::function<int()> m_host;
    std::vector<Request> m_requests;
};

}  // namespace ww
