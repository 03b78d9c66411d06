// Particle system: emission over time, the gravity and radial motions, and one quad per
// particle. Every random draw comes from the engine's shared generator, in a fixed order, so
// a seeded run gives the same particles.
#include "engine/nodes/ParticleSystem.h"

#include "engine/base/CreateObject.h"
#include "engine/formats/PropertyList.h"
#include "engine/nodes/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace engine {

namespace {

// Keeps the living particles in one vector, oldest first, and plans most of a particle's course at
// birth: emitParticle turns base values and variances into start values and per-second rates,
// which advanceParticle then applies step by step. Each update ages and moves the living, erases
// the dead and only then emits, so freed places are refilled in the same tick. Gravity, source
// position and emitter type are read from m_config at every step, so changing them also affects
// living particles. draw changes no particle; it rebuilds the batch from the vector.
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

// A uniform draw in [-1, 1) from the effects stream, which leaves the game's draws alone.
float randomSpread() {
    return static_cast<float>(Random::shared().effectsUniformReal(-1.0, 1.0));
}

// Takes a draw even when the variance is 0, so zeroing a variance does not shift the values that
// follow in the sequence. Base 10 with variance 2 gives a value between 8 and 12.
float vary(float base, float variance) {
    return base + variance * randomSpread();
}

float clampUnit(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// Clamping comes first so that the cast cannot wrap. 0.5 becomes 127.5, which rounds up to 128.
uint8_t toByte(float unit) {
    return static_cast<uint8_t>(std::lround(clampUnit(unit) * 255.0f));
}

// Adding 127 before the division rounds to the nearest value: 100 and 150 give 15127 / 255 = 59,
// where plain truncation of 15000 / 255 would give 58. 255 leaves the other factor unchanged.
uint8_t multiplyBytes(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127u) / 255u);
}

bool isAdditive(const ParticleConfig& config) {
    return config.blendFuncDestination == ParticleConfig::kGlOne;
}

} // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() = default;

std::optional<ParticleSystem::ReadEmitter>
ParticleSystem::readEmitter(const std::string& plistFile, const std::string& fullPath) {
    // A burst of fireworks reads the same emitter file dozens of times a game, and parsing its
    // property list costs more than the burst: the last good reading of each file is kept and
    // used again while the file's bytes are the same.
    static std::map<std::string, ReadEmitter> lastReadings;
    std::string text;
    const auto known = lastReadings.find(fullPath);
    if (known != lastReadings.end() && FileUtils::shared().getContents(fullPath, text) &&
        text == known->second.text) {
        return known->second;
    }
    const PlistValue root = PropertyList::loadFile(plistFile);
    std::optional<ParticleConfig> config =
        root.isNull() ? std::nullopt : ParticleConfig::fromPropertyList(root, fullPath);
    if (!config) {
        return std::nullopt;
    }
    ReadEmitter reading{std::string(), std::move(*config), root.contains("textureImageData")};
    if (FileUtils::shared().getContents(fullPath, reading.text)) {
        lastReadings[fullPath] = reading;
    }
    return reading;
}

ParticleSystem* ParticleSystem::createWithFile(const std::string& plistFile) {
    const std::string fullPath = FileUtils::shared().fullPathForFilename(plistFile);
    const std::optional<ReadEmitter> emitter = readEmitter(plistFile, fullPath);
    if (!emitter) {
        Log::print("ParticleSystem: cannot load emitter %s", plistFile.c_str());
        return nullptr;
    }
    const ParticleConfig& config = emitter->config;
    ParticleSystem* system = create(config);
    // Emitter files often carry their picture inline as well; the named file is used instead.
    // Said once per file, not for every burst of fireworks.
    static std::set<std::string> reportedInlineImages;
    if (system != nullptr && emitter->inlineImage && reportedInlineImages.insert(fullPath).second) {
        if (system->getTexture() != nullptr) {
            Log::print("ParticleSystem: %s: embedded texture data ignored, using %s",
                       plistFile.c_str(), config.textureFileName.c_str());
        } else {
            Log::print("ParticleSystem: %s: embedded texture data is not decoded",
                       plistFile.c_str());
        }
    }
    return system;
}

ParticleSystem* ParticleSystem::create(const ParticleConfig& config) {
    return createObject<ParticleSystem>(config);
}

bool ParticleSystem::init(const ParticleConfig& config) {
    // An emitter cannot start with room for no particles, although setTotalParticles may later
    // lower the limit to 0.
    if (!Node::init() || config.maxParticles <= 0) {
        return false;
    }
    m_config = config;
    m_blend = isAdditive(config) ? BlendMode::eAdditive : BlendMode::eAlpha;
    m_particles.reserve(static_cast<std::size_t>(config.maxParticles));
    loadTexture();
    return true;
}

void ParticleSystem::loadTexture() {
    if (m_config.texturePath.empty() && m_config.textureFileName.empty()) {
        return;
    }
    // Beside the emitter file first, then by name through the search paths (the game keeps
    // particle pictures in a folder of their own).
    TextureCache& textures = TextureCache::shared();
    const bool besideFile = FileUtils::shared().isFileExist(m_config.texturePath);
    m_texture = textures.addImage(besideFile ? m_config.texturePath : m_config.textureFileName);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Here rather than in init, so that an emitter removed with cleanup and added again
    // starts moving again.
    scheduleUpdate();
}

// Shrinking cuts the end of the vector, where the newest particles are, since births append and
// update's erase keeps the order. With 50 alive and a new limit of 20, the 20 oldest stay.
void ParticleSystem::setTotalParticles(int total) {
    m_config.maxParticles = std::max(0, total);
    if (m_particles.size() > static_cast<std::size_t>(m_config.maxParticles)) {
        m_particles.resize(static_cast<std::size_t>(m_config.maxParticles));
    }
}

// Drops the fraction of a particle still owed but leaves m_elapsed as it is; resetSystem is what
// starts the duration again.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_emitCounter = 0.0;
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0.0;
    m_emitCounter = 0.0;
    m_particles.clear();
}

// Appends one particle without checking maxParticles; emitOverTime does that before each call. A
// lifetime of 0 is allowed: such a particle stays in the vector until the next update erases it.
void ParticleSystem::emitParticle() {
    const ParticleConfig& c = m_config;
    Particle p;
    // The draw order below is part of the reproducible sequence: keep it.
    p.timeToLive = std::max(0.0f, vary(c.particleLifespan, c.particleLifespanVariance));
    // Braces matter here and in the colours below: they guarantee left-to-right evaluation, so x
    // is drawn before y. Parentheses would leave the order of the draws to the compiler.
    p.position = {vary(c.sourcePosition.x, c.sourcePositionVariance.x),
                  vary(c.sourcePosition.y, c.sourcePositionVariance.y)};
    if (m_positionType == PositionType::eFree) {
        p.birthOrigin = getNodeToWorldTransform().apply(Vec2());
    } else if (m_positionType == PositionType::eRelative) {
        p.birthOrigin = getNodeToParentTransform().apply(Vec2());
    }

    // Both ends are clamped before the rates are derived, so the fade spans the whole life instead
    // of sticking at a limit for part of it.
    const Rgba start{clampUnit(vary(c.startColor.r, c.startColorVariance.r)),
                     clampUnit(vary(c.startColor.g, c.startColorVariance.g)),
                     clampUnit(vary(c.startColor.b, c.startColorVariance.b)),
                     clampUnit(vary(c.startColor.a, c.startColorVariance.a))};
    const Rgba end{clampUnit(vary(c.finishColor.r, c.finishColorVariance.r)),
                   clampUnit(vary(c.finishColor.g, c.finishColorVariance.g)),
                   clampUnit(vary(c.finishColor.b, c.finishColorVariance.b)),
                   clampUnit(vary(c.finishColor.a, c.finishColorVariance.a))};
    // A particle that dies at once changes nothing over its (empty) life.
    const float perSecond = p.timeToLive > 0.0f ? 1.0f / p.timeToLive : 0.0f;
    p.color = start;
    p.colorPerSecond = {(end.r - start.r) * perSecond, (end.g - start.g) * perSecond,
                        (end.b - start.b) * perSecond, (end.a - start.a) * perSecond};

    p.size = std::max(0.0f, vary(c.startParticleSize, c.startParticleSizeVariance));
    // The same-as-start marker skips a draw. That holds for every particle of the same
    // configuration, so the sequence stays reproducible.
    const float endSize =
        c.finishParticleSize == ParticleConfig::kSizeSameAsStart
            ? p.size
            : std::max(0.0f, vary(c.finishParticleSize, c.finishParticleSizeVariance));
    p.sizePerSecond = (endSize - p.size) * perSecond;

    p.rotation = vary(c.rotationStart, c.rotationStartVariance);
    const float endRotation = vary(c.rotationEnd, c.rotationEndVariance);
    // Angles are not wrapped, so several turns are possible: 0 to 720 degrees over 2 seconds gives
    // 360 degrees per second.
    p.rotationPerSecond = (endRotation - p.rotation) * perSecond;

    // Drawn in both modes: the direction of flight under gravity, the starting angle on the circle
    // in radial mode.
    const float direction = vary(c.angle, c.angleVariance) * kDegreesToRadians;
    if (c.emitterType == ParticleConfig::EmitterType::eGravity) {
        const float speed = vary(c.speed, c.speedVariance);
        p.velocity = Vec2(std::cos(direction), std::sin(direction)) * speed;
        p.radialAcceleration = vary(c.radialAcceleration, c.radialAccelerationVariance);
        p.tangentialAcceleration = vary(c.tangentialAcceleration, c.tangentialAccelerationVariance);
    } else {
        // The radius runs from the maximum to the minimum over the life: 100 to 0 in 2 seconds is
        // -50 per second, an inward spiral if the angle also changes.
        const float startRadius = vary(c.maxRadius, c.maxRadiusVariance);
        const float endRadius = vary(c.minRadius, c.minRadiusVariance);
        p.centre = p.position;
        p.radius = startRadius;
        p.radiusPerSecond = (endRadius - startRadius) * perSecond;
        p.angle = direction;
        p.anglePerSecond = vary(c.rotatePerSecond, c.rotatePerSecondVariance) * kDegreesToRadians;
        // The drawn position has become the centre, so the particle is moved onto its circle now;
        // otherwise it would show at the centre until its first advance.
        p.position = p.centre + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    m_particles.push_back(p);
}

void ParticleSystem::advanceParticle(Particle& p, float dt) const {
    if (m_config.emitterType == ParticleConfig::EmitterType::eGravity) {
        // Radial acceleration pushes away from the emitter's source, tangential turns a
        // quarter counter-clockwise from it.
        const Vec2 offset = p.position - m_config.sourcePosition;
        const float distance = offset.length();
        // A particle exactly on the source has no outward direction. The zero vector avoids
        // dividing by zero and leaves gravity alone to act in this step.
        const Vec2 outward = distance > 0.0f ? offset / distance : Vec2();
        const Vec2 tangent(-outward.y, outward.x);
        const Vec2 acceleration =
            outward * p.radialAcceleration + tangent * p.tangentialAcceleration + m_config.gravity;
        // Velocity changes before position, so the acceleration already counts in this step: from
        // rest, -100 over 0.1 seconds gives a velocity of -10 and a move of -1.
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
    } else {
        p.angle += p.anglePerSecond * dt;
        p.radius += p.radiusPerSecond * dt;
        // Computed afresh from centre, angle and radius, so rounding errors do not build up in the
        // position itself.
        p.position = p.centre + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    p.color.r = clampUnit(p.color.r + p.colorPerSecond.r * dt);
    p.color.g = clampUnit(p.color.g + p.colorPerSecond.g * dt);
    p.color.b = clampUnit(p.color.b + p.colorPerSecond.b * dt);
    p.color.a = clampUnit(p.color.a + p.colorPerSecond.a * dt);
    p.size = std::max(0.0f, p.size + p.sizePerSecond * dt);
    p.rotation += p.rotationPerSecond * dt;
}

void ParticleSystem::emitOverTime(float dt) {
    if (!m_active) {
        return;
    }
    const bool endless = m_config.duration < 0.0f;
    // Only the part of this tick inside the duration emits, so that a burst gives the same
    // count whatever the frame rate.
    const double emitting = endless ? dt
                                    : std::clamp(static_cast<double>(m_config.duration) - m_elapsed,
                                                 0.0, static_cast<double>(dt));
    const auto total = static_cast<std::size_t>(m_config.maxParticles);
    if (m_config.emissionRate > 0.0f && m_particles.size() < total) {
        // Fractions carry over between ticks: 10 per second over 0.25 seconds adds 2.5, so two are
        // born and 0.5 stays; the next such tick reaches 3 and bears three.
        m_emitCounter += emitting * static_cast<double>(m_config.emissionRate);
        while (m_particles.size() < total && m_emitCounter >= 1.0) {
            emitParticle();
            m_emitCounter -= 1.0;
        }
        // A full system does not save up particles for later.
        if (m_particles.size() >= total) {
            // Capped at 1 rather than 0, so one birth stays owed and a place that falls free is
            // filled at the next emission.
            m_emitCounter = std::min(m_emitCounter, 1.0);
        }
    }
    // Time runs on even while the system is full, so a full emitter still uses up its duration.
    // The end is tested after emitting, because stopSystem clears the counter and would lose the
    // last tick's births.
    m_elapsed += dt;
    if (!endless && m_elapsed >= static_cast<double>(m_config.duration)) {
        stopSystem();
    }
}

void ParticleSystem::update(float dt) {
    // A negative dt counts as 0, so it cannot lengthen lives or run motion backwards.
    const float step = std::max(0.0f, dt);
    for (Particle& particle : m_particles) {
        particle.timeToLive -= step;
        if (particle.timeToLive > 0.0f) {
            advanceParticle(particle, step);
        }
    }
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(),
                                     [](const Particle& p) { return p.timeToLive <= 0.0f; }),
                      m_particles.end());
    // Emitting after the motion loop leaves newborns at their birth state until the next update.
    // It may also stop the system, which the removal test below then sees in the same tick.
    emitOverTime(step);
    if (m_autoRemoveOnFinish && !m_active && m_particles.empty() && getParent() != nullptr) {
        // Last statement: removal may release this emitter's final reference.
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
                          const Color3B& color) {
    if (m_particles.empty()) {
        return;
    }
    // The transform that brings each particle's birth origin into the emitter's space now.
    AffineTransform birthToNode;
    if (m_positionType == PositionType::eFree) {
        birthToNode = nodeToWorld.inverted();
    } else if (m_positionType == PositionType::eRelative) {
        birthToNode = getNodeToParentTransform().inverted();
    }
    // Every particle shows the whole texture, upright (bottom-left, bottom-right, top-right,
    // top-left).
    static constexpr Vec2 kTexCoords[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    m_batch.clear();
    for (const Particle& p : m_particles) {
        // The birth origin is mapped into the emitter's present space, which cancels its moves
        // since. Born with the emitter at x = 100 and now at 130, the origin maps to -30; a
        // position of 5 gives -25, which nodeToWorld puts back at 105.
        const Vec2 centre = m_positionType == PositionType::eGrouped
                                ? p.position
                                : p.position + birthToNode.apply(p.birthOrigin);
        const float half = p.size * 0.5f;
        // Negated because rotation is clockwise while sine and cosine turn counter-clockwise: at
        // 90 degrees, up points along +x.
        const float radians = -p.rotation * kDegreesToRadians;
        const float cosine = p.rotation == 0.0f ? 1.0f : std::cos(radians);
        const float sine = p.rotation == 0.0f ? 0.0f : std::sin(radians);
        const Vec2 right = Vec2(cosine, sine) * half;
        const Vec2 up = Vec2(-sine, cosine) * half;
        // Corner order must match kTexCoords. Corners are built in the emitter's space and then
        // transformed, so its current scale and rotation shape every quad, even of free particles.
        const Vec2 positions[4] = {
            nodeToWorld.apply(centre - right - up), nodeToWorld.apply(centre + right - up),
            nodeToWorld.apply(centre + right + up), nodeToWorld.apply(centre - right + up)};
        const Color4B vertexColor(
            multiplyBytes(toByte(p.color.r), color.r), multiplyBytes(toByte(p.color.g), color.g),
            multiplyBytes(toByte(p.color.b), color.b), multiplyBytes(toByte(p.color.a), opacity));
        m_batch.addQuad(positions, vertexColor, kTexCoords);
    }
    // One submit covers the whole system, so all its particles share one texture and one blend
    // mode.
    m_batch.submit(renderer, m_texture.get(), m_blend, false);
}

} // namespace engine
