// Reads emitter property lists into ParticleConfig: a table of the numeric keys, then the few
// keys that need more than a number (counts, enumerations, blend factors, the texture).
#include "engine/formats/ParticleConfig.h"

#include "engine/formats/PropertyList.h"
#include "engine/formats/ResourcePath.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <cmath>
#include <vector>

namespace engine {
namespace {

// A numeric key, the older or longer spelling some editors write instead, and its field.
struct NumberKey {
    const char* key;
    // nullptr when there is one spelling only. It is looked up only when `key` is absent, so `key`
    // wins in a file that holds both.
    const char* alias;
    // Points into the config given to numberKeys, so the table must not outlive that config.
    float* field;
};

// Built anew for each config because the rows hold addresses of its members. A further plain float
// key needs just a row here; readNumbers then gives it the kind and range checks.
std::vector<NumberKey> numberKeys(ParticleConfig& c) {
    return {
        {"duration", nullptr, &c.duration},
        {"angle", nullptr, &c.angle},
        {"angleVariance", nullptr, &c.angleVariance},
        {"sourcePositionx", nullptr, &c.sourcePosition.x},
        {"sourcePositiony", nullptr, &c.sourcePosition.y},
        {"sourcePositionVariancex", nullptr, &c.sourcePositionVariance.x},
        {"sourcePositionVariancey", nullptr, &c.sourcePositionVariance.y},
        {"speed", nullptr, &c.speed},
        {"speedVariance", nullptr, &c.speedVariance},
        {"gravityx", nullptr, &c.gravity.x},
        {"gravityy", nullptr, &c.gravity.y},
        {"radialAcceleration", nullptr, &c.radialAcceleration},
        {"radialAccelVariance", "radialAccelerationVariance", &c.radialAccelerationVariance},
        {"tangentialAcceleration", nullptr, &c.tangentialAcceleration},
        {"tangentialAccelVariance", "tangentialAccelerationVariance",
         &c.tangentialAccelerationVariance},
        {"maxRadius", nullptr, &c.maxRadius},
        {"maxRadiusVariance", nullptr, &c.maxRadiusVariance},
        {"minRadius", nullptr, &c.minRadius},
        {"minRadiusVariance", nullptr, &c.minRadiusVariance},
        {"rotatePerSecond", nullptr, &c.rotatePerSecond},
        {"rotatePerSecondVariance", nullptr, &c.rotatePerSecondVariance},
        {"particleLifespan", nullptr, &c.particleLifespan},
        {"particleLifespanVariance", nullptr, &c.particleLifespanVariance},
        {"startParticleSize", nullptr, &c.startParticleSize},
        {"startParticleSizeVariance", nullptr, &c.startParticleSizeVariance},
        {"finishParticleSize", nullptr, &c.finishParticleSize},
        {"finishParticleSizeVariance", nullptr, &c.finishParticleSizeVariance},
        {"rotationStart", nullptr, &c.rotationStart},
        {"rotationStartVariance", nullptr, &c.rotationStartVariance},
        {"rotationEnd", nullptr, &c.rotationEnd},
        {"rotationEndVariance", nullptr, &c.rotationEndVariance},
        {"startColorRed", nullptr, &c.startColor.r},
        {"startColorGreen", nullptr, &c.startColor.g},
        {"startColorBlue", nullptr, &c.startColor.b},
        {"startColorAlpha", nullptr, &c.startColor.a},
        {"startColorVarianceRed", nullptr, &c.startColorVariance.r},
        {"startColorVarianceGreen", nullptr, &c.startColorVariance.g},
        {"startColorVarianceBlue", nullptr, &c.startColorVariance.b},
        {"startColorVarianceAlpha", nullptr, &c.startColorVariance.a},
        {"finishColorRed", nullptr, &c.finishColor.r},
        {"finishColorGreen", nullptr, &c.finishColor.g},
        {"finishColorBlue", nullptr, &c.finishColor.b},
        {"finishColorAlpha", nullptr, &c.finishColor.a},
        {"finishColorVarianceRed", nullptr, &c.finishColorVariance.r},
        {"finishColorVarianceGreen", nullptr, &c.finishColorVariance.g},
        {"finishColorVarianceBlue", nullptr, &c.finishColorVariance.b},
        {"finishColorVarianceAlpha", nullptr, &c.finishColorVariance.a},
        {"emissionRate", nullptr, &c.emissionRate},
    };
}

const char* kindOf(const PlistValue& value) {
    return PlistValue::kindName(value.kind());
}

// Reads the numeric keys; false after logging the first one that is not a number. Reals the
// property-list reader accepted are finite, but a huge one still overflows a float.
bool readNumbers(const PlistValue& root, ParticleConfig& config, const char* source) {
    // Goes in table order, so of several bad keys the one highest in the table is logged, wherever
    // it stands in the file. Fields before it are already written by then, and the caller has to
    // discard the config on false.
    for (const NumberKey& entry : numberKeys(config)) {
        const char* key = entry.key;
        const PlistValue* value = root.find(key);
        if (value == nullptr && entry.alias != nullptr) {
            key = entry.alias;
            value = root.find(key);
        }
        // An absent key leaves the field at its default from the header.
        if (value == nullptr) {
            continue;
        }
        if (!value->isNumber()) {
            Log::print("%s: \"%s\" is not a number (%s)", source, key, kindOf(*value));
            return false;
        }
        // Tested after narrowing: 1e39 is a finite double but an infinite float. The log line
        // prints the double, so it shows the number from the file and not "inf".
        if (!std::isfinite(value->asFloat())) {
            Log::print("%s: \"%s\" is %g, too large", source, key, value->asReal());
            return false;
        }
        *entry.field = value->asFloat();
    }
    return true;
}

bool readMaxParticles(const PlistValue& root, ParticleConfig& config, const char* source) {
    const PlistValue* value = root.find("maxParticles");
    if (value == nullptr || !value->isNumber()) {
        Log::print("%s: \"maxParticles\" is missing or not a number", source);
        return false;
    }
    const std::int64_t count = value->asInteger(0);
    if (count <= 0 || count > ParticleConfig::kMaxParticlesLimit) {
        Log::print("%s: \"maxParticles\" is %g, outside 1..%d", source, value->asReal(),
                   ParticleConfig::kMaxParticlesLimit);
        return false;
    }
    // Lossless, as the count is within 1..kMaxParticlesLimit here.
    config.maxParticles = static_cast<int>(count);
    return true;
}

// Compared as a real so that nothing is truncated: both <integer>1</integer> and <real>1.0</real>
// mean radial, while 0.5 is refused instead of turning into 0. Without the key the default,
// gravity, stays.
bool readEmitterType(const PlistValue& root, ParticleConfig& config, const char* source) {
    const PlistValue* value = root.find("emitterType");
    if (value == nullptr) {
        return true;
    }
    const double type = value->asReal(-1.0);
    if (!value->isNumber() || (type != 0.0 && type != 1.0)) {
        Log::print("%s: \"emitterType\" must be 0 (gravity) or 1 (radial)", source);
        return false;
    }
    config.emitterType =
        type == 0.0 ? ParticleConfig::EmitterType::eGravity : ParticleConfig::EmitterType::eRadial;
    return true;
}

// Leaves `factor` alone when the key is absent, so the caller's default holds. The value is read
// both as a real and truncated, and the two must agree: 770 (0x302) passes, 770.5 truncates to 770
// and is refused. A real beyond 64 bits reads as -1 and fails the same comparison.
bool readBlendFactor(const PlistValue& root, const char* key, int& factor, const char* source) {
    const PlistValue* value = root.find(key);
    if (value == nullptr) {
        return true;
    }
    const double number = value->asReal(-1.0);
    const std::int64_t whole = value->asInteger(-1);
    if (!value->isNumber() || number != static_cast<double>(whole) ||
        !ParticleConfig::isBlendFactor(whole)) {
        Log::print("%s: \"%s\" is not a GL blend factor", source, key);
        return false;
    }
    factor = static_cast<int>(whole);
    return true;
}

bool readTexture(const PlistValue& root, ParticleConfig& config, const std::string& sourcePath) {
    const PlistValue* value = root.find("textureFileName");
    if (value == nullptr) {
        return true;
    }
    if (!value->isString()) {
        Log::print("%s: \"textureFileName\" is not a string (%s)", sourcePath.c_str(),
                   kindOf(*value));
        return false;
    }
    // The name as written and the resolved path are set together to stay in step; without the key
    // both remain empty.
    config.textureFileName = value->asString();
    config.texturePath = ResourcePath::beside(sourcePath, config.textureFileName);
    return true;
}

// The rate the emitter keeps its pool full at when the file gives none.
bool settleEmissionRate(const PlistValue& root, ParticleConfig& config, const char* source) {
    // Relies on readMaxParticles and readNumbers having filled the config. The lifespan is checked
    // before the rate, so a negative one is refused even when the file gives its own rate.
    if (config.particleLifespan < 0.0f) {
        Log::print("%s: \"particleLifespan\" is negative", source);
        return false;
    }
    // Asks for the key and not the value, because 0 is the field's default and also a rate a file
    // may give. An explicit 0 is kept and not replaced by the computed rate.
    if (root.contains("emissionRate")) {
        if (config.emissionRate < 0.0f) {
            Log::print("%s: \"emissionRate\" is negative", source);
            return false;
        }
        return true;
    }
    // Only zero can still fail here, since negative lifespans returned above; it would be the
    // divisor below.
    if (config.particleLifespan <= 0.0f) {
        Log::print("%s: without \"emissionRate\", \"particleLifespan\" must be positive", source);
        return false;
    }
    // 250 particles that live 2 seconds give 125 per second.
    config.emissionRate = static_cast<float>(config.maxParticles) / config.particleLifespan;
    return true;
}

} // namespace

std::optional<ParticleConfig> ParticleConfig::parse(const std::string& text,
                                                    const std::string& sourcePath) {
    const PlistValue root = PropertyList::parse(text, sourcePath);
    // A null root ends here without a line from this function; a root of another wrong kind goes
    // on to fromPropertyList, which logs it.
    if (root.isNull()) {
        return std::nullopt;
    }
    return fromPropertyList(root, sourcePath);
}

// Text and file input meet here. It fills a fresh config that starts from the defaults, and a
// half-filled one never leaves the function.
std::optional<ParticleConfig> ParticleConfig::fromPropertyList(const PlistValue& root,
                                                               const std::string& sourcePath) {
    const char* source = sourcePath.c_str();
    if (!root.isDict()) {
        Log::print("%s: the emitter root is not a dict (%s)", source, kindOf(root));
        return std::nullopt;
    }
    ParticleConfig config;
    // The chain stops at the first reader that fails, which keeps it to one log line per fault.
    // settleEmissionRate must come after readMaxParticles and readNumbers, whose results it
    // divides.
    const bool read =
        readMaxParticles(root, config, source) && readNumbers(root, config, source) &&
        readEmitterType(root, config, source) &&
        readBlendFactor(root, "blendFuncSource", config.blendFuncSource, source) &&
        readBlendFactor(root, "blendFuncDestination", config.blendFuncDestination, source) &&
        readTexture(root, config, sourcePath) && settleEmissionRate(root, config, source);
    if (!read) {
        return std::nullopt;
    }
    return config;
}

// Resolves the name first and passes the full path on, so the texture is looked for beside the
// file that was found, not beside the name the caller gave.
std::optional<ParticleConfig> ParticleConfig::loadFile(const std::string& path) {
    const std::string fullPath = FileUtils::shared().fullPathForFilename(path);
    const PlistValue root = PropertyList::loadFile(fullPath);
    if (root.isNull()) {
        return std::nullopt;
    }
    return fromPropertyList(root, fullPath);
}

// The constants from 0x300 to 0x308 are consecutive, so a range test covers them. The parameter is
// 64 bits wide so that a value is judged before it is narrowed: 2^32 + 1 would otherwise pass as
// 1.
bool ParticleConfig::isBlendFactor(std::int64_t value) {
    return value == kGlZero || value == kGlOne ||
           (value >= kGlSrcColor && value <= kGlSrcAlphaSaturate);
}

} // namespace engine
