#pragma once
// A fresh engine with every component type, and helpers for the props tests: frames at the
// window's 1/60 s, lights, a ground box on a layer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Prefs.h"

namespace th::test {

class PropsTest : public ::testing::Test {
protected:
    PropsTest() {
        RegisterAllTypes();
        Prefs::Install(nullptr);
    }
    ~PropsTest() override { Prefs::Install(nullptr); }

    // Runs `n` frames of 1/60 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0f / 60.0f);
    }
    // Runs frames until game time has passed `t` seconds since the engine started.
    void RunUntil(float t) {
        while (engine.time().time < t)
            engine.Frame(1.0f / 60.0f);
    }
    Light* AddLight(const std::string& name, float intensity) {
        auto* l = engine.CreateObject(name)->AddComponent<Light>();
        l->lightType = "point";
        l->intensity = intensity;
        return l;
    }
    // A drawn and solid box whose top face is at `top`, on `layer`.
    GameObject* GroundBox(const std::string& name, Vec3 center, Vec3 size, int layer) {
        GameObject* go = engine.CreateObject(name);
        go->layer = layer;
        go->transform().SetPosition({center.x, center.y - size.y / 2, center.z});
        go->AddComponent<BoxCollider>()->size = size;
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->size = size;
        return go;
    }

    Engine engine;
};

}  // namespace th::test
