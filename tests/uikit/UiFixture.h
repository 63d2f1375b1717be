// A portrait engine with one scaled root canvas, and helpers to hang UI elements under it.
#pragma once

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "uikit/Canvas.h"
#include "uikit/CanvasScaler.h"
#include "uikit/GraphicRaycaster.h"
#include "uikit/Image.h"
#include "uikit/RectTransform.h"
#include "uikit/UiSystem.h"

namespace ww::test {

inline EngineConfig PortraitConfig(int w = 1080, int h = 1920) {
    EngineConfig c;
    c.screenWidth = w;
    c.screenHeight = h;
    c.assetRoot = WW_PACKAGE_DIR;
    return c;
}

class UiFixture : public ::testing::Test {
protected:
    explicit UiFixture(int w = 1080, int h = 1920) : engine(PortraitConfig(w, h)) {
        engine.GetLog().SetStderr(false);
        canvasObject = MakeCanvas("Canvas", 0);
        canvas = canvasObject->GetComponent<Canvas>();
    }

    GameObject* MakeCanvas(const std::string& name, int sortOrder, bool raycaster = true) {
        GameObject* g = scene.CreateObject(name);
        g->AddComponent<RectTransform>();
        auto* c = g->AddComponent<Canvas>();
        c->sortOrder = sortOrder;
        g->AddComponent<CanvasScaler>();
        if (raycaster) g->AddComponent<GraphicRaycaster>();
        return g;
    }

    // An element with a rectangle; anchors meet at the parent's centre unless set after.
    GameObject* Element(const std::string& name, GameObject* parent, Vec2 size = {100, 100},
                        Vec2 position = {}) {
        GameObject* g = scene.CreateObject(name, parent ? parent : canvasObject);
        auto* rt = g->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->anchoredPosition = position;
        return g;
    }

    // An element with an image (a hit target).
    GameObject* Box(const std::string& name, GameObject* parent, Vec2 size = {100, 100}, Vec2 position = {}) {
        GameObject* g = Element(name, parent, size, position);
        g->AddComponent<Image>();
        return g;
    }

    RectTransform* RT(GameObject* g) { return g->GetComponent<RectTransform>(); }

    // One frame with the pointer as given (screen pixels).
    void Pointer(Vec2 p, bool held) {
        engine.GetInput().BeginFrame();
        engine.GetInput().InjectPointer(p, held);
        engine.Frame(1.0f / 60);
    }
    void Tap(Vec2 p) {
        Pointer(p, true);
        Pointer(p, false);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.GetInput().BeginFrame();
            engine.Frame(1.0f / 60);
        }
    }

    Engine engine;
    Scene& scene = engine.CreateScene("UI");
    UiSystem& ui = UiSystem::Of(engine);
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

// Screen rectangles compare to a pixel fraction.
inline void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

}  // namespace ww::test
