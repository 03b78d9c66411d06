// Pictures of the game's animations, drawn through the real board, piece and effect views at
// chosen moments: what a player sees in the middle of a cascade, an explosion or a celebration.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
class Scene;
} // namespace engine

class UIBoard;
class UIEffect;

namespace preview {

class PreviewTarget;

class ScenePictures {
public:
    explicit ScenePictures(std::string outputDirectory);

    // Writes "scene-<name>.png" for every moment; false when one could not be drawn.
    bool writeAll() const;

private:
    // The game screen's backdrop, a board view on its plate and the effect node over it, as
    // the game layer sets them up.
    struct Stage {
        engine::Node* screen = nullptr;
        UIBoard* board = nullptr;
        UIEffect* effect = nullptr;
    };
    using Moment = std::function<bool(Stage&)>;

    // Builds the stage, lets `start` begin the animation, runs it for `seconds` and shoots.
    bool shootMoment(PreviewTarget& target, const std::string& name, const std::string& boardRows,
                     float seconds, const Moment& start) const;
    static bool buildStage(engine::Scene* scene, const std::string& boardRows, Stage& stage);

    std::string m_outputDirectory;
};

} // namespace preview
