// One particle emitter as the game's emitter files describe it: the values the property list
// will carry, in the units the files use (seconds, points, degrees, colour channels 0..1,
// GL blend factors), with the defaults an effect starts from.
#pragma once

#include <string>

namespace particlegen {

struct Rgba {
    double r = 1.0;
    double g = 1.0;
    double b = 1.0;
    double a = 1.0;
};

struct Emitter {
    static constexpr int kBlendOne = 1;
    static constexpr int kBlendSourceAlpha = 0x0302;
    static constexpr int kBlendOneMinusSourceAlpha = 0x0303;

    std::string fileName;    // under res/Particle/
    std::string textureName; // beside it
    std::string moment;      // where the game shows it, for the report

    int maxParticles = 50;
    double duration = 0.1; // seconds of emission; -1 emits until stopped
    double emissionRate = 500.0;
    double angle = 90.0;
    double angleVariance = 180.0;
    double sourceVarianceX = 0.0;
    double sourceVarianceY = 0.0;
    double speed = 100.0;
    double speedVariance = 0.0;
    double gravityX = 0.0;
    double gravityY = 0.0;
    double radialAcceleration = 0.0;
    double radialAccelerationVariance = 0.0;
    double tangentialAcceleration = 0.0;
    double tangentialAccelerationVariance = 0.0;
    double life = 1.0;
    double lifeVariance = 0.0;
    double startSize = 32.0;
    double startSizeVariance = 0.0;
    double finishSize = 8.0;
    double finishSizeVariance = 0.0;
    double rotationStart = 0.0;
    double rotationStartVariance = 0.0;
    double rotationEnd = 0.0;
    double rotationEndVariance = 0.0;
    Rgba startColor;
    Rgba startColorVariance{0.0, 0.0, 0.0, 0.0};
    Rgba finishColor{1.0, 1.0, 1.0, 0.0};
    Rgba finishColorVariance{0.0, 0.0, 0.0, 0.0};
    // Additive (source alpha, one) for glows and sparks; normal (source alpha, one minus source
    // alpha) for things that must stay visible on a light background.
    int blendSource = kBlendSourceAlpha;
    int blendDestination = kBlendOneMinusSourceAlpha;
};

} // namespace particlegen
