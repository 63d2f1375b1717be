// A portrait engine with one scaled root canvas, and helpers to hang UI elements under it.
#pragma once

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "uikit/Canvas.h"
#include "uikit/UIScaler.h"
#include "uikit/HitReceiver.h"
#include "uikit/Image.h"
#include "uikit/UITransform.h"
#include "uikit/UIStage.h"

namespace ww::test {

inline EngineConfig PortraitConfig(int w = 1080, int h = 1920) {
    EngineConfig c;
    c.screenWidth = w;
    c.screenHeight = h;
    c.assetRoot = WW_PACKAGE_DIR;
    return c;
}

class UIFixture : public ::testing::Test {
protected:
    explicit UIFixture(int w = 1080, int h = 1920) : engine(PortraitConfig(w, h)) {
        engine.GetLog().SetStderr(false);
        canvasObject = MakeCanvas("Canvas", 0);
        canvas = canvasObject->Get<Canvas>();
    }

    Node* MakeCanvas(const std::string& name, int sortOrder, bool hitReceiver = true) {
        Node* g = scene.CreateObject(name);
        g->Add<UITransform>();
        auto* c = g->Add<Canvas>();
        c->sortOrder = sortOrder;
        g->Add<UIScaler>();
        if (hitReceiver) g->Add<HitReceiver>();
        return g;
    }

    // An element with a rectangle; anchors meet at the parent's centre unless set after.
    Node* Element(const std::string& name, Node* parent, Vec2 size = {100, 100},
                        Vec2 position = {}) {
        Node* g = scene.CreateObject(name, parent ? parent : canvasObject);
        auto* rt = g->Add<UITransform>();
        rt->sizeOffset = size;
        rt->anchoredPosition = position;
        return g;
    }

    // An element with an image (a hit target).
    Node* Box(const std::string& name, Node* parent, Vec2 size = {100, 100}, Vec2 position = {}) {
        Node* g = Element(name, parent, size, position);
        g->Add<Image>();
        return g;
    }

    UITransform* RT(Node* g) { return g->Get<UITransform>(); }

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
    UIStage& ui = UIStage::Of(engine);
    Node* canvasObject = nullptr;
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
