// The one scene of the game; its only child is the game layer.
#pragma once

#include "engine/scene/Scene.h"

class GameLayer;

class GameScene : public engine::Scene {
public:
    // Builds a scene by the base initialisation and adds the game layer, autoreleased.
    static GameScene* createScene();
    // The base initialisation, then the game layer at z-order 1; false when the base fails.
    bool init() override;

    static constexpr int kGameLayerZOrder = 1;

    // The game layer, or null when it could not be initialised.
    GameLayer* getGameLayer() const;

private:
    void addGameLayer();
};
