// What the desktop host draws: the ad pages and the toasts, on a canvas of their own above every form.
// Its objects are made on first use and made again if their scene went (a scene change that unloads
// everything), so a showing ad never vanishes for good.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace ww {

class Engine;
class Image;
class Text;

class DesktopHostView {
public:
    // Above every form and dialog (their orders stay below a few groups of 10000).
    static constexpr int kSortOrder = 1000000;
    static constexpr const char* kSceneName = "Host";

    struct ToastLine {
        std::string text;
        float alpha = 1;
    };
    struct Frame {
        bool showing = false, video = false;
        float remaining = 0, total = 0;  // seconds
        std::vector<ToastLine> toasts;   // oldest first
    };

    explicit DesktopHostView(Engine& engine);
    ~DesktopHostView();

    std::function<void()> onClose;  // the close button was pressed

    void Show(bool video);
    void Hide();
    void Refresh(const Frame& frame);

    // Fully shown, then fading out over the last 0.5 s of its time.
    static float ToastAlpha(float age, float seconds);

    // The overlay's root, null before anything was shown (tests look inside).
    Node* Root() const { return m_root.Get(); }

private:
    void Ensure();
    void Build();
    Node* Add(const std::string& name, Node* parent);

    Engine& m_engine;
    Handle<Node> m_root, m_ad, m_houseAd, m_video, m_closeButton, m_toasts;
    Handle<Text> m_countdown, m_videoNumber, m_videoCaption;
    Handle<Image> m_progress;
    std::vector<Handle<Node>> m_toastLines;
};

}  // namespace ww
