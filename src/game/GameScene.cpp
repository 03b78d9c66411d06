// Game scene.
#include "game/GameScene.h"

#include "engine/scene/Director.h"
#include "game/GameLayer.h"

GameScene* GameScene::createScene() {
    auto* scene = new GameScene();
    // The qualified call bypasses GameScene::init(), which adds a layer itself; calling that here
    // would leave the scene with two.
    if (!scene->Scene::init()) {
        scene->release();
        return nullptr;
    }
    scene->addGameLayer();
    scene->autorelease();
    return scene;
}

bool GameScene::init() {
    if (!Scene::init()) {
        return false;
    }
    addGameLayer();
    return true;
}

void GameScene::addGameLayer() {
    auto* layer = new GameLayer();
    if (!layer->init()) {
        // A failed layer is dropped quietly: the scene still counts as created, so getGameLayer()
        // can return null.
        layer->release();
        return;
    }
    addChild(layer, kGameLayerZOrder);
    // addChild() took its own reference, so this gives up the one from new and leaves the scene as
    // owner.
    layer->release();
}

GameLayer* GameScene::runningGameLayer() {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    for (engine::Node* child : scene->getChildren()) {
        // The running scene may be of another type, so its children are searched by type.
        if (auto* layer = dynamic_cast<GameLayer*>(child)) {
            return layer;
        }
    }
    return nullptr;
}

GameLayer* GameScene::getGameLayer() const {
    for (engine::Node* child : getChildren()) {
        if (auto* layer = dynamic_cast<GameLayer*>(child)) {
            return layer;
        }
    }
    return nullptr;
}
