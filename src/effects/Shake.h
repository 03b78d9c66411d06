// An action that jitters a node smoothly and randomly for its duration without touching its
// position: the offset is the node's additional transform, and it fades out over the second
// half. The jitter follows two-dimensional simplex noise, so it looks organic rather than
// random per frame. Move, scale and fade actions can run on the same node meanwhile.
#pragma once

#include "engine/actions/ActionInterval.h"

class Shake : public engine::ActionInterval {
public:
    // `speed`: how far the noise field is traversed over the whole duration; `magnitude`: the
    // largest offset in points. Null for a negative duration.
    static Shake* create(float duration, float speed, float magnitude);
    bool initWithDuration(float duration, float speed, float magnitude);

    // A fresh shake with the same duration, speed and magnitude; it draws its own seed.
    Shake* clone() const override;
    // Draws the seed: a uniform real in [-1000, 1000) from the shared random generator.
    void startWithTarget(engine::Node* target) override;
    // Sets the offset for progress t, or clears it once the time is up (t = 1).
    void update(float t) override;
    // A shake stopped early must not leave the node displaced.
    void stop() override;

    // Two-dimensional simplex noise, about -1..1; 0 at the origin.
    static float noise(float x, float y);
    // Full strength (1) for the first half of the duration, then a straight fall to 0 at t = 1.
    static float damping(float t);

    float getSpeed() const { return m_speed; }
    float getMagnitude() const { return m_magnitude; }
    float getSeed() const { return m_seed; }

    // The noise tables: the permutation of improved Perlin noise written twice, the twelve
    // gradient directions (only x and y are used), and the 2D skew and unskew factors.
    static const int perm[512];
    static const int grad3[12][3];
    static const float F2;
    static const float G2;

protected:
    ~Shake() override;

private:
    float m_speed = 0.0f;
    float m_magnitude = 0.0f;
    // A random offset into the noise field, so that shakes started together differ.
    float m_seed = 0.0f;
};
