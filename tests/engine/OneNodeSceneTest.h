// A fixture for what the director tells the frame loop: a running scene holding one node, the
// first tick done, and the director's two answers at hand.
#pragma once

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

class OneNodeSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::shared().reset();
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        node = engine::Node::create();
        scene->addChild(node);
        engine::Director::shared().tick(0.0f);
    }
    void TearDown() override { engine::Director::shared().reset(); }

    // Whether the next tick may change the picture.
    static bool live() { return engine::Director::shared().needsEveryTick(); }
    // When the earliest timed callback that could change something is due.
    static double due() { return engine::Director::shared().secondsUntilNextTimedCallback(); }

    engine::Scene* scene = nullptr;
    engine::Node* node = nullptr;
};
