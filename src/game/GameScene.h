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
    // The game layer among the children of the director's running scene (whatever kind of
    // scene it is), or null before the game screen runs. For what drives the game from outside:
    // game scripts, the bot, benchmarks.
    static GameLayer* runningGameLayer();

private:
    void addGameLayer();
};
