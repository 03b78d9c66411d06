// Game scene.
#include "game/GameScene.h"

#include "engine/base/CreateObject.h"

GameScene* GameScene::createScene() {
    auto* scene = new GameScene();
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
    // The game layer (board, queue, gift slot, score overlay and popups) is added here at
    // kGameLayerZOrder once it exists; until then the scene runs empty.
}
