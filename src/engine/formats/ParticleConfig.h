// The description of a particle emitter read from its property list ("yanhua_zi.plist"): a
// plain record the particle system starts from and the game may change afterwards (speed, total
// particles, gravity, life, texture).
//
// Accepted subset (the usual emitter keys, all in one top-level <dict>):
// - maxParticles: required, a number truncated to an integer, 1..kMaxParticlesLimit.
// - emitterType: 0 (gravity) or 1 (radial).
// - Numbers (<integer> or <real>): duration, angle, angleVariance, speed, speedVariance,
//   gravityx, gravityy, radialAcceleration, radialAccelVariance, tangentialAcceleration,
//   tangentialAccelVariance, particleLifespan, particleLifespanVariance, startParticleSize,
//   startParticleSizeVariance, finishParticleSize, finishParticleSizeVariance, rotationStart,
//   rotationStartVariance, rotationEnd, rotationEndVariance, sourcePositionx, sourcePositiony,
//   sourcePositionVariancex, sourcePositionVariancey, maxRadius, maxRadiusVariance, minRadius,
//   minRadiusVariance, rotatePerSecond, rotatePerSecondVariance, emissionRate, and the colour
//   channels start/finish Color[Variance]Red/Green/Blue/Alpha (0..1). The spellings
//   radialAccelerationVariance and tangentialAccelerationVariance are read as well.
// - blendFuncSource, blendFuncDestination: GL blend factor constants (0, 1, 0x300..0x308).
// - textureFileName: a string, resolved beside the emitter file.
// - A missing key keeps the default below; emissionRate, when absent, is maxParticles /
//   particleLifespan (which must then be positive). Unknown keys (textureImageData,
//   configName, yCoordFlipped, ...) are ignored; an embedded texture is not decoded.
// Refused: a file that is not a property list or whose root is not a dict, a missing or
// non-positive maxParticles, a known key holding the wrong kind of value, an unknown emitter
// type or blend factor, a negative particleLifespan or emissionRate.
#pragma once

#include "engine/base/Vec2.h"
#include "engine/formats/PlistValue.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct ParticleConfig {
    enum class EmitterType { eGravity = 0, eRadial = 1 };

    // The colour channels as the files write them, 0..1.
    struct Color {
        float r = 1.0f;
        float g = 1.0f;
        float b = 1.0f;
        float a = 1.0f;
        bool operator==(const Color& o) const {
            return r == o.r && g == o.g && b == o.b && a == o.a;
        }
    };

    // The GL blend factor constants that emitter files carry.
    static constexpr int kGlZero = 0;
    static constexpr int kGlOne = 1;
    static constexpr int kGlSrcColor = 0x0300;
    static constexpr int kGlOneMinusSrcColor = 0x0301;
    static constexpr int kGlSrcAlpha = 0x0302;
    static constexpr int kGlOneMinusSrcAlpha = 0x0303;
    static constexpr int kGlDstAlpha = 0x0304;
    static constexpr int kGlOneMinusDstAlpha = 0x0305;
    static constexpr int kGlDstColor = 0x0306;
    static constexpr int kGlOneMinusDstColor = 0x0307;
    static constexpr int kGlSrcAlphaSaturate = 0x0308;

    // More particles than any effect needs; a damaged file cannot make the system allocate
    // without bound.
    static constexpr int kMaxParticlesLimit = 100000;
    // The duration that means "emit until stopped".
    static constexpr float kDurationInfinite = -1.0f;
    // The finish size that means "keep the start size".
    static constexpr float kSizeSameAsStart = -1.0f;

    int maxParticles = 0;
    float duration = kDurationInfinite;
    EmitterType emitterType = EmitterType::eGravity;
    // Direction of emission in degrees, counter-clockwise from +x.
    float angle = 0.0f;
    float angleVariance = 0.0f;
    Vec2 sourcePosition;
    Vec2 sourcePositionVariance;

    // Gravity mode.
    float speed = 0.0f;
    float speedVariance = 0.0f;
    Vec2 gravity;
    float radialAcceleration = 0.0f;
    float radialAccelerationVariance = 0.0f;
    float tangentialAcceleration = 0.0f;
    float tangentialAccelerationVariance = 0.0f;

    // Radial mode: particles travel from maxRadius to minRadius while turning.
    float maxRadius = 0.0f;
    float maxRadiusVariance = 0.0f;
    float minRadius = 0.0f;
    float minRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f;
    float rotatePerSecondVariance = 0.0f;

    // Seconds.
    float particleLifespan = 1.0f;
    float particleLifespanVariance = 0.0f;
    // Points.
    float startParticleSize = 0.0f;
    float startParticleSizeVariance = 0.0f;
    float finishParticleSize = 0.0f;
    float finishParticleSizeVariance = 0.0f;
    // Degrees.
    float rotationStart = 0.0f;
    float rotationStartVariance = 0.0f;
    float rotationEnd = 0.0f;
    float rotationEndVariance = 0.0f;

    Color startColor;
    Color startColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    Color finishColor;
    Color finishColorVariance{0.0f, 0.0f, 0.0f, 0.0f};

    int blendFuncSource = kGlSrcAlpha;
    int blendFuncDestination = kGlOneMinusSrcAlpha;

    // Particles per second.
    float emissionRate = 0.0f;

    // As written in the file, and resolved beside it ("" when the file names none).
    std::string textureFileName;
    std::string texturePath;

    // Reads an emitter from property-list text; `sourcePath` names it in log lines and is the
    // folder the texture name is resolved from. One log line and nullopt on any fault.
    static std::optional<ParticleConfig> parse(const std::string& text,
                                               const std::string& sourcePath);
    static std::optional<ParticleConfig> fromPropertyList(const PlistValue& root,
                                                          const std::string& sourcePath);
    // Reads an emitter file found through the resource search paths.
    static std::optional<ParticleConfig> loadFile(const std::string& path);

    // True for the factors above.
    static bool isBlendFactor(std::int64_t value);
};

} // namespace engine
