/*
 * Builds the overlay's node tree and writes the host's state into it. Show and Refresh call Ensure
 * first, which runs Build when the root is missing or on its way out, so the handles used
 * afterwards point at live nodes. Build leaves the ad page and the toast lines inactive; Show
 * picks the house ad or the video page, and Refresh fills in texts, progress and toasts from the
 * frame it is given. Presses on the close button go back to the owner through onClose, and the
 * page stays up until the owner hides it.
 */
#include "DesktopHostView.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "uikit/Button.h"
#include "uikit/Canvas.h"
#include "uikit/VisibilityGroup.h"
#include "uikit/UIScaler.h"
#include "uikit/HitReceiver.h"
#include "uikit/Image.h"
#include "uikit/UITransform.h"
#include "uikit/Text.h"

namespace ww {

namespace {

// Equals the number of toasts the desktop host keeps. If a frame held more, only the newest three
// would be drawn.
constexpr size_t kToastSlots = 3;
constexpr float kToastFade = 0.5f;
const Color kShade{0.04f, 0.06f, 0.11f, 0.94f};
const Color kInk{1, 1, 1, 1};
const Color kGold{1.0f, 0.84f, 0.3f, 1};

UITransform* Place(Node* g, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    auto* rt = g->Get<UITransform>();
    rt->Place(anchorMin, anchorMax, pivot, position, size);
    return rt;
}

Text* Label(Node* g, const std::string& text, float size, TextAnchor alignment, Color color = kInk) {
    auto* t = g->Add<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = alignment;
    t->color = color;
    // Text takes no hits, so a label cannot catch a touch meant for what lies behind it.
    t->hitTestable = false;
    return t;
}

Image* Picture(Node* g, const std::string& sprite, Color color = Color{1, 1, 1, 1}) {
    auto* image = g->Add<Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

}  // namespace

DesktopHostView::DesktopHostView(Engine& engine) : m_engine(engine) {}

DesktopHostView::~DesktopHostView() {
    if (Node* root = m_root.Get(); root && !root->IsDestroying()) m_engine.Destroy(root);
    // The button can live on until the end of the frame after Destroy, and its callback captures
    // this view. Clearing it keeps a late press from reaching a view that is gone.
    if (auto* b = m_closeButton.Get() ? m_closeButton->Get<Button>() : nullptr) b->onClick.Clear();
}

float DesktopHostView::ToastAlpha(float age, float seconds) {
    float left = seconds - age;
    if (left <= 0) return 0;
    // With 2 s in total, an age of 1.75 s leaves 0.25 s, so the alpha is 0.25 / 0.5 = 0.5. With
    // more than half a second left the clamp holds it at 1.
    return std::clamp(left / kToastFade, 0.0f, 1.0f);
}

Node* DesktopHostView::Add(const std::string& name, Node* parent) {
    Node* g = parent->GetScene()->CreateObject(name, parent);
    // Every node made here gets its UITransform at once, because Place and the stretching calls
    // fetch it without a null check.
    g->Add<UITransform>();
    return g;
}

void DesktopHostView::Ensure() {
    // A root that is being destroyed still resolves through its handle until the frame ends, so it
    // has to be counted as gone explicitly.
    if (m_root && !m_root->IsDestroying()) return;
    Build();
}

void DesktopHostView::Build() {
    Scene* scene = m_engine.FindScene(kSceneName);
    // The scene may still exist after the root was destroyed; it is then reused and only the
    // objects are made again.
    if (!scene) scene = &m_engine.CreateScene(kSceneName);
    Node* root = scene->CreateObject("HostOverlay");
    root->Add<UITransform>();
    root->Add<Canvas>()->sortOrder = kSortOrder;
    root->Add<UIScaler>();
    root->Add<HitReceiver>();
    m_root = root;

    // The ad pages: a shade over the whole screen that takes every touch, so the game below sees none.
    Node* ad = Add("Ad", root);
    ad->Get<UITransform>()->StretchToParent();
    Picture(ad, "", kShade);
    m_ad = ad;

    Node* house = Add("HouseAd", ad);
    house->Get<UITransform>()->StretchToParent();
    Place(Add("Poster", house), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 170}, {820, 1185});
    // Find looks the node up by the name given one line earlier, so the two strings must stay
    // equal.
    Picture(house->Find("Poster"), "GameRes/Textures/Host/house_ad.png")->keepAspect = true;
    Label(Place(Add("Headline", house), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -520}, {860, 100})
              ->GetNode(),
          "Wickwater Deluxe", 72, TextAnchor::MiddleCenter, kGold);
    Label(Place(Add("Pitch", house), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -610}, {860, 80})
              ->GetNode(),
          "Forty new levels of fuses and water", 40, TextAnchor::MiddleCenter);
    m_houseAd = house;

    Node* video = Add("Video", ad);
    video->Get<UITransform>()->StretchToParent();
    Place(Add("Screen", video), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {960, 1100});
    Picture(video->Find("Screen"), "GameRes/Textures/Host/video_card.png")->keepAspect = true;
    // Shares its position with the "Screen" picture and is added after it, so the seconds stand in
    // the middle of the card.
    m_videoNumber =
        Label(Place(Add("Seconds", video), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {400, 240})
                  ->GetNode(),
              "", 200, TextAnchor::MiddleCenter);
    m_videoCaption =
        Label(Place(Add("Caption", video), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -520}, {900, 80})
                  ->GetNode(),
              "", 44, TextAnchor::MiddleCenter, kGold);
    Node* track = Add("Progress", video);
    Place(track, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -620}, {800, 40});
    Picture(track, "GameRes/Textures/UI/slider_track.png")->type = ImageType::Sliced;
    Node* fill = Add("Fill", track);
    fill->Get<UITransform>()->StretchToParent();
    auto* fillImage = Picture(fill, "GameRes/Textures/UI/slider_fill.png");
    // A filled image is drawn only up to its fillAmount, which is how Refresh moves the bar
    // without resizing it.
    fillImage->type = ImageType::Filled;
    fillImage->fillMethod = FillMethod::Horizontal;
    m_progress = fillImage;
    m_video = video;

    Label(Place(Add("AdMark", ad), {0, 1}, {0, 1}, {0, 1}, {40, -40}, {120, 60})->GetNode(), "Ad", 40,
          TextAnchor::MiddleLeft, Color{1, 1, 1, 0.7f});
    // Shares the top right corner with the close button. Refresh keeps them apart: an interstitial
    // shows this text until the button appears, and a video leaves the text empty.
    m_countdown =
        Label(Place(Add("Countdown", ad), {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {360, 80})->GetNode(), "",
              40, TextAnchor::MiddleRight);
    Node* close = Add("CloseButton", ad);
    Place(close, {1, 1}, {1, 1}, {1, 1}, {-30, -30}, {130, 130});
    Picture(close, "GameRes/Textures/UI/close_button.png");
    close->Add<Button>()->onClick.Add([this] {
        // Only reports the press. The owner decides whether the ad may end, and onClose may be
        // unset.
        if (onClose) onClose();
    });
    m_closeButton = close;
    // Starts hidden, because Build also runs when there is only a toast to show.
    ad->SetActive(false);

    // Toasts take no touches: the game goes on under them.
    Node* toasts = Add("Toasts", root);
    Place(toasts, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 160}, {900, 400});
    m_toasts = toasts;
    // Build can run more than once. Without this, the handles of the earlier lines would stay in
    // front and Refresh would pair toasts with dead nodes.
    m_toastLines.clear();
    for (size_t i = 0; i < kToastSlots; ++i) {
        Node* line = Add("Toast" + std::to_string(i), toasts);
        Place(line, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 130.0f * static_cast<float>(kToastSlots - 1 - i)},
              {880, 110});
        auto* back = Picture(line, "GameRes/Textures/UI/panel.png", Color{0.1f, 0.12f, 0.18f, 0.9f});
        back->type = ImageType::Sliced;
        back->hitTestable = false;
        // One alpha on the group lets Refresh fade the panel and its text together.
        auto* group = line->Add<VisibilityGroup>();
        group->blocksHits = false;
        group->interactable = false;
        Node* text = Add("Text", line);
        Place(text, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, -20});
        Label(text, "", 40, TextAnchor::MiddleCenter);
        line->SetActive(false);
        m_toastLines.push_back(line);
    }
}

void DesktopHostView::Show(bool video) {
    Ensure();
    m_ad->SetActive(true);
    // The two pages exclude each other, so switching from one kind of ad to the other leaves
    // nothing of the first.
    m_houseAd->SetActive(!video);
    m_video->SetActive(video);
}

void DesktopHostView::Hide() {
    // Does not call Ensure, since hiding is no reason to build an overlay.
    if (m_ad && !m_ad->IsDestroying()) m_ad->SetActive(false);
}

void DesktopHostView::Refresh(const Frame& frame) {
    // Builds nothing while there is nothing to show. Once a root exists the method goes on even
    // with an empty frame, because old toast lines still have to be switched off.
    if (!frame.showing && frame.toasts.empty() && !m_root) return;
    Ensure();
    // Needed after a rebuild in the middle of an ad: the new page starts inactive although the
    // host still counts the ad as showing.
    if (frame.showing && !m_ad->IsActive()) Show(frame.video);
    if (!frame.showing && m_ad->IsActive()) m_ad->SetActive(false);
    if (frame.showing) {
        // Rounds up, so 2.1 s left reads as 3 and 0 appears only when no time is left. That is
        // also the moment the host starts to accept closing an interstitial.
        int whole = static_cast<int>(std::ceil(frame.remaining));
        if (frame.video) {
            m_videoNumber->SetText(std::to_string(whole));
            m_videoCaption->SetText("Reward in " + std::to_string(whole) + " s");
            // With 6 of 15 seconds left the bar stands at 1 - 6 / 15 = 0.6. A total of zero shows
            // a full bar instead of dividing by it.
            m_progress->fillAmount =
                frame.total > 0 ? std::clamp(1 - frame.remaining / frame.total, 0.0f, 1.0f) : 1;
            m_countdown->SetText("");
            m_closeButton->SetActive(true);
        } else {
            m_countdown->SetText(whole > 0 ? "Close in " + std::to_string(whole) : "");
            m_closeButton->SetActive(whole <= 0);
        }
    }
    for (size_t i = 0; i < m_toastLines.size(); ++i) {
        Node* line = m_toastLines[i].Get();
        // The newest toast sits at the bottom slot, older ones above it.
        size_t n = frame.toasts.size();
        size_t slot = kToastSlots - 1 - i;
        bool used = slot < n;
        line->SetActive(used);
        if (!used) continue;
        const ToastLine& t = frame.toasts[n - 1 - slot];
        line->Get<VisibilityGroup>()->alpha = t.alpha;
        line->Find("Text")->Get<Text>()->SetText(t.text);
    }
}

}  // namespace ww
