// The screen shake of combos, explosions and a beaten best score: the game layer jitters for half
// a second and calms down over the second half.
#pragma once

namespace engine {
class Node;
}

// One per game layer. The jitter follows a cheap integer noise; every shake shares one clock, so
// a shake asked for while one runs neither adds a second per-frame callback nor starts over.
class ScreenShake {
public:
    static constexpr const char* kScheduleKey = "Shake";
    static constexpr float kDuration = 0.5f;
    static constexpr float kSpeed = 2.0f;
    static constexpr float kMagnitude = 1.0f;

    // Jitters `target` every frame until the shared clock reaches the duration, then puts it
    // back at (0, 0). A null target is ignored.
    void start(engine::Node* target);
    bool isRunning(const engine::Node* target) const;
    // Seconds the running shake has lasted (0 between shakes).
    double getElapsed() const { return elapsed; }

    // Integer lattice noise in (-1, 1], in 32-bit wrapping arithmetic.
    static float noise(int x, int y);

private:
    void step(engine::Node* target, float dt);

    double elapsed = 0.0;
};
