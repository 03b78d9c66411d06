// Shake action and its simplex noise.
#include "effects/Shake.h"

#include "engine/base/AffineTransform.h"
#include "engine/scene/Node.h"
#include "engine/services/Random.h"

#include <algorithm>
#include <cmath>

namespace {

// The second noise coordinate runs this far from the first, so x and y jitter independently.
constexpr float kSecondAxisOffset = 1000.0f;
// Each corner's influence ends at this squared distance.
constexpr float kCornerRadiusSquared = 0.5f;
// Brings the sum of the three corners to about -1..1.
constexpr float kNoiseScale = 70.0f;

float cornerContribution(int gradientIndex, float dx, float dy) {
    float falloff = kCornerRadiusSquared - dx * dx - dy * dy;
    if (falloff < 0.0f) {
        return 0.0f;
    }
    falloff *= falloff;
    const int* gradient = Shake::grad3[gradientIndex];
    return falloff * falloff *
           (static_cast<float>(gradient[0]) * dx + static_cast<float>(gradient[1]) * dy);
}

} // namespace

// clang-format off
const int Shake::perm[512] = {
    151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225, 140, 36, 103, 30,
    69, 142, 8, 99, 37, 240, 21, 10, 23, 190, 6, 148, 247, 120, 234, 75, 0, 26, 197, 62,
    94, 252, 219, 203, 117, 35, 11, 32, 57, 177, 33, 88, 237, 149, 56, 87, 174, 20, 125, 136,
    171, 168, 68, 175, 74, 165, 71, 134, 139, 48, 27, 166, 77, 146, 158, 231, 83, 111, 229, 122,
    60, 211, 133, 230, 220, 105, 92, 41, 55, 46, 245, 40, 244, 102, 143, 54, 65, 25, 63, 161,
    1, 216, 80, 73, 209, 76, 132, 187, 208, 89, 18, 169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3, 64, 52, 217, 226, 250, 124, 123, 5, 202, 38, 147, 118, 126,
    255, 82, 85, 212, 207, 206, 59, 227, 47, 16, 58, 17, 182, 189, 28, 42, 223, 183, 170, 213,
    119, 248, 152, 2, 44, 154, 163, 70, 221, 153, 101, 155, 167, 43, 172, 9, 129, 22, 39, 253,
    19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104, 218, 246, 97, 228, 251, 34, 242, 193,
    238, 210, 144, 12, 191, 179, 162, 241, 81, 51, 145, 235, 249, 14, 239, 107, 49, 192, 214, 31,
    181, 199, 106, 157, 184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205, 93,
    222, 114, 67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180,
    // The same 256 again, so that perm[i + perm[j]] never needs wrapping.
    151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225, 140, 36, 103, 30,
    69, 142, 8, 99, 37, 240, 21, 10, 23, 190, 6, 148, 247, 120, 234, 75, 0, 26, 197, 62,
    94, 252, 219, 203, 117, 35, 11, 32, 57, 177, 33, 88, 237, 149, 56, 87, 174, 20, 125, 136,
    171, 168, 68, 175, 74, 165, 71, 134, 139, 48, 27, 166, 77, 146, 158, 231, 83, 111, 229, 122,
    60, 211, 133, 230, 220, 105, 92, 41, 55, 46, 245, 40, 244, 102, 143, 54, 65, 25, 63, 161,
    1, 216, 80, 73, 209, 76, 132, 187, 208, 89, 18, 169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3, 64, 52, 217, 226, 250, 124, 123, 5, 202, 38, 147, 118, 126,
    255, 82, 85, 212, 207, 206, 59, 227, 47, 16, 58, 17, 182, 189, 28, 42, 223, 183, 170, 213,
    119, 248, 152, 2, 44, 154, 163, 70, 221, 153, 101, 155, 167, 43, 172, 9, 129, 22, 39, 253,
    19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104, 218, 246, 97, 228, 251, 34, 242, 193,
    238, 210, 144, 12, 191, 179, 162, 241, 81, 51, 145, 235, 249, 14, 239, 107, 49, 192, 214, 31,
    181, 199, 106, 157, 184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205, 93,
    222, 114, 67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180};

const int Shake::grad3[12][3] = {
    {1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0},
    {1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1},
    {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}};
// clang-format on

const float Shake::F2 = static_cast<float>(0.5 * (std::sqrt(3.0) - 1.0));
const float Shake::G2 = static_cast<float>((3.0 - std::sqrt(3.0)) / 6.0);

Shake* Shake::create(float duration, float speed, float magnitude) {
    auto* shake = new Shake();
    if (!shake->initWithDuration(duration, speed, magnitude)) {
        shake->release();
        return nullptr;
    }
    shake->autorelease();
    return shake;
}

bool Shake::initWithDuration(float duration, float speed, float magnitude) {
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    m_speed = speed;
    m_magnitude = magnitude;
    return true;
}

Shake::~Shake() = default;

Shake* Shake::clone() const {
    return create(getDuration(), m_speed, m_magnitude);
}

void Shake::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    m_seed = static_cast<float>(engine::Random::shared().uniformReal(0.0, 1.0) * 2000.0 - 1000.0);
}

float Shake::damping(float t) {
    const float u = 2.0f * t - 1.0f;
    return u < 0.0f ? 1.0f : 1.0f - std::min(u, 1.0f);
}

void Shake::update(float t) {
    engine::Node* target = getTarget();
    if (target == nullptr) {
        return;
    }
    const float strength = m_magnitude * damping(t);
    const float a = m_seed + m_speed * t;
    const float b = m_seed + kSecondAxisOffset + m_speed * t;
    const float dx = noise(a, b) * strength;
    const float dy = noise(b, a) * strength;
    // t reaches 1 on the tick where the elapsed time reaches the duration, whether the shake
    // runs alone or inside a sequence or a spawn; from then on the node is left undisturbed.
    if (t >= 1.0f) {
        target->setAdditionalTransform(nullptr);
        return;
    }
    const engine::AffineTransform offset = engine::AffineTransform::translation(dx, dy);
    target->setAdditionalTransform(&offset);
}

void Shake::stop() {
    if (engine::Node* target = getTarget()) {
        target->setAdditionalTransform(nullptr);
    }
    ActionInterval::stop();
}

float Shake::noise(float x, float y) {
    // Skew the input onto the grid of simplex cells and find the cell's corner.
    const float skew = (x + y) * F2;
    const int i = static_cast<int>(std::floor(x + skew));
    const int j = static_cast<int>(std::floor(y + skew));
    // Unskew that corner back and measure the point from it.
    const float unskew = static_cast<float>(i + j) * G2;
    const float x0 = x - (static_cast<float>(i) - unskew);
    const float y0 = y - (static_cast<float>(j) - unskew);
    // The cell is split into two triangles; the middle corner depends on which half we are in.
    const int i1 = x0 > y0 ? 1 : 0;
    const int j1 = x0 > y0 ? 0 : 1;
    const float x1 = x0 - static_cast<float>(i1) + G2;
    const float y1 = y0 - static_cast<float>(j1) + G2;
    const float x2 = x0 - 1.0f + 2.0f * G2;
    const float y2 = y0 - 1.0f + 2.0f * G2;

    const int ii = i & 255;
    const int jj = j & 255;
    const int gi0 = perm[ii + perm[jj]] % 12;
    const int gi1 = perm[ii + i1 + perm[jj + j1]] % 12;
    const int gi2 = perm[ii + 1 + perm[jj + 1]] % 12;

    return kNoiseScale * (cornerContribution(gi0, x0, y0) + cornerContribution(gi1, x1, y1) +
                          cornerContribution(gi2, x2, y2));
}
