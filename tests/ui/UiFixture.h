#pragma once
// Shared set-up for the interface tests: a fresh engine with the interface types registered,
// and builders for a canvas and for widgets placed by their top-left corner in canvas units
// (which are screen pixels on the 1920x1080 reference screen).
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"

namespace th::uitest {

constexpr Vec2 kReference{1920, 1080};

class UiTest : public ::testing::Test {
protected:
    UiTest() { RegisterUiTypes(); }

    GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* go = engine.CreateObject(name);
        go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return go;
    }

    GameObject* MakeWidget(const std::string& name, GameObject* parent, Rect r) {
        GameObject* go = engine.CreateObject(name, &parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        return go;
    }

    // A widget with an Image and a Button on it.
    Button* MakeButton(const std::string& name, GameObject* parent, Rect r = {0, 0, 200, 80}) {
        GameObject* go = MakeWidget(name, parent, r);
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }

    Engine engine;
};

}  // namespace th::uitest
