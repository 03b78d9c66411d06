// The scene harness itself: events carry the time of the tick they happen in, sounds and
// bus messages are recorded beside the callbacks, in order.
#include "support/SceneHarness.h"

#include "common/GameManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/services/EventBus.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class SceneHarnessTest : public testsupport::SceneHarness {};

TEST_F(SceneHarnessTest, EventsCarryTheTimeOfTheirTickInOrder) {
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    record("start");
    node->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.1f), engine::CallFunc::create(recorder("after 0.1")),
        engine::CallFunc::create([] {
            GameManager::getInstance()->playEffect("res/Sounds/mj.mp3");
            engine::EventBus::shared().post("shake_msg");
        }),
        engine::DelayTime::create(0.5f), engine::CallFunc::create(recorder("after 0.6"))));
    advance(1.0);

    EXPECT_EQ(eventNames(),
              (std::vector<std::string>{"start", "after 0.1", "sound res/Sounds/mj.mp3",
                                        "msg shake_msg", "after 0.6"}));
    EXPECT_DOUBLE_EQ(timeOf("start"), 0.0);
    // Six ticks of 1/60 reach 0.1 s, thirty-six reach 0.6 s.
    EXPECT_NEAR(timeOf("after 0.1"), 0.1, 1e-6);
    EXPECT_NEAR(timeOf("sound res/Sounds/mj.mp3"), 0.1, 1e-6);
    EXPECT_NEAR(timeOf("after 0.6"), 0.6, 1e-6);
    EXPECT_EQ(ticks(), 60);
    EXPECT_EQ(eventNames("msg "), std::vector<std::string>{"msg shake_msg"});
    EXPECT_EQ(countOf("after 0.1"), 1);
}

// Frames of every sheet the game loads at start can be drawn.
TEST_F(SceneHarnessTest, TheGameSheetsAreLoadedAndDrawn) {
    for (const char* frame : {"Block-Front-1.png", "cup.png", "giftbox_top.png"}) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
        ASSERT_NE(sprite, nullptr) << frame;
        scene->addChild(sprite);
    }
    const auto& drawn = drawFrame();
    ASSERT_EQ(drawn.size(), 3u);
    for (const auto& command : drawn) {
        EXPECT_NE(command.texture, nullptr);
    }
}

} // namespace
