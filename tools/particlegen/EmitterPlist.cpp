// The emitter keys in a fixed order (the order emitter editors use: alphabetical).
#include "EmitterPlist.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace particlegen {

namespace {

// Builds the whole property list as one string: each value is first wrapped in its type tag,
// collected as a key and markup pair, then sorted and printed between a fixed header and footer.
// Numbers keep at most six significant digits and lose trailing zeros, so -450.0 becomes -450 and
// 1.0/3 becomes 0.333333. The decimal point follows the C locale, so a numeric locale with a comma
// would change the output.
std::string real(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return "<real>" + std::string(text) + "</real>";
}

// Always decimal: the blend factor 0x0302 comes out as 770.
std::string integer(int value) {
    return "<integer>" + std::to_string(value) + "</integer>";
}

// Spreads one colour over four entries; the prefix startColorVariance gives startColorVarianceRed
// and so on.
void addColor(std::vector<std::pair<std::string, std::string>>& entries, const std::string& prefix,
              const Rgba& color) {
    entries.emplace_back(prefix + "Red", real(color.r));
    entries.emplace_back(prefix + "Green", real(color.g));
    entries.emplace_back(prefix + "Blue", real(color.b));
    entries.emplace_back(prefix + "Alpha", real(color.a));
}

} // namespace

std::string EmitterPlist::document(const Emitter& e) {
    // The texture name goes in unescaped, so it must not contain characters such as & or <. The
    // emitter's file name and moment are not written, while emitterType and the source position
    // are constants.
    std::vector<std::pair<std::string, std::string>> entries = {
        {"angle", real(e.angle)},
        {"angleVariance", real(e.angleVariance)},
        {"blendFuncDestination", integer(e.blendDestination)},
        {"blendFuncSource", integer(e.blendSource)},
        {"duration", real(e.duration)},
        {"emissionRate", real(e.emissionRate)},
        {"emitterType", integer(0)},
        {"finishParticleSize", real(e.finishSize)},
        {"finishParticleSizeVariance", real(e.finishSizeVariance)},
        {"gravityx", real(e.gravityX)},
        {"gravityy", real(e.gravityY)},
        {"maxParticles", integer(e.maxParticles)},
        {"particleLifespan", real(e.life)},
        {"particleLifespanVariance", real(e.lifeVariance)},
        {"radialAccelVariance", real(e.radialAccelerationVariance)},
        {"radialAcceleration", real(e.radialAcceleration)},
        {"rotationEnd", real(e.rotationEnd)},
        {"rotationEndVariance", real(e.rotationEndVariance)},
        {"rotationStart", real(e.rotationStart)},
        {"rotationStartVariance", real(e.rotationStartVariance)},
        {"sourcePositionVariancex", real(e.sourceVarianceX)},
        {"sourcePositionVariancey", real(e.sourceVarianceY)},
        {"sourcePositionx", real(0.0)},
        {"sourcePositiony", real(0.0)},
        {"speed", real(e.speed)},
        {"speedVariance", real(e.speedVariance)},
        {"startParticleSize", real(e.startSize)},
        {"startParticleSizeVariance", real(e.startSizeVariance)},
        {"tangentialAccelVariance", real(e.tangentialAccelerationVariance)},
        {"tangentialAcceleration", real(e.tangentialAcceleration)},
        {"textureFileName", "<string>" + e.textureName + "</string>"},
    };
    addColor(entries, "finishColor", e.finishColor);
    addColor(entries, "finishColorVariance", e.finishColorVariance);
    addColor(entries, "startColor", e.startColor);
    addColor(entries, "startColorVariance", e.startColorVariance);
    // Sorts by key in byte order, where capitals precede small letters: radialAccelVariance lands
    // before radialAcceleration. This also moves the colours appended last into place, Alpha
    // before Blue, Green and Red.
    std::sort(entries.begin(), entries.end());

    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                       "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& entry : entries) {
        // The second half of the pair already carries its tags, so only the key is wrapped here.
        text += "    <key>" + entry.first + "</key>\n    " + entry.second + "\n";
    }
    text += "</dict>\n</plist>\n";
    return text;
}

} // namespace particlegen
