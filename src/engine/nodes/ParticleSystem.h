// A particle emitter loaded from an emitter property list: sparks, smoke and fireworks that
// are born over a duration (or until stopped), move by gravity or around a centre, change
// colour, size and spin over their life, and are drawn as one textured quad each.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/formats/ParticleConfig.h"
#include "engine/nodes/QuadBatch.h"
#include "engine/render/BlendMode.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ParticleSystem : public Node {
public:
    // How particles relate to the emitter once born.
    enum class PositionType {
        // They stay where they were born in the world when the emitter (or its parents) move.
        eFree,
        // They follow the emitter's parent but not the emitter's own moves.
        eRelative,
        // They move with the emitter.
        eGrouped,
    };

    ParticleSystem();
    // An emitter file found through the search paths; its texture is loaded beside it. Null,
    // with a log line, when the file cannot be read.
    static ParticleSystem* createWithFile(const std::string& plistFile);
    // An emitter from a description made in code; `config.texturePath` names the texture.
    static ParticleSystem* create(const ParticleConfig& config);
    using Node::init;
    bool init(const ParticleConfig& config);

    const ParticleConfig& getConfig() const { return m_config; }

    // ---- Emission ----
    // Seconds of emission; ParticleConfig::kDurationInfinite emits until stopped.
    float getDuration() const { return m_config.duration; }
    void setDuration(float duration) { m_config.duration = duration; }
    // The most particles alive at once. Lowering it drops the newest particles beyond it.
    int getTotalParticles() const { return m_config.maxParticles; }
    void setTotalParticles(int total);
    float getEmissionRate() const { return m_config.emissionRate; }
    void setEmissionRate(float perSecond) { m_config.emissionRate = std::max(0.0f, perSecond); }
    // Stops emitting; living particles play out their life.
    void stopSystem();
    // Removes every particle and emits again from the start of the duration.
    void resetSystem();
    // True while emitting.
    bool isActive() const { return m_active; }
    std::size_t getParticleCount() const { return m_particles.size(); }
    // Stopped with no particle left: its updates change nothing until it is reset.
    bool isFinished() const { return !m_active && m_particles.empty(); }
    // Removes the emitter from its parent once it has stopped and its last particle is gone.
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }
    void setAutoRemoveOnFinish(bool autoRemove) { m_autoRemoveOnFinish = autoRemove; }

    // ---- Particle properties (new particles take them; living ones keep theirs) ----
    float getSpeed() const { return m_config.speed; }
    void setSpeed(float speed) { m_config.speed = speed; }
    float getSpeedVar() const { return m_config.speedVariance; }
    void setSpeedVar(float variance) { m_config.speedVariance = variance; }
    // Gravity mode: a constant acceleration in points per second squared (applies to living
    // particles too).
    const Vec2& getGravity() const { return m_config.gravity; }
    void setGravity(const Vec2& gravity) { m_config.gravity = gravity; }
    // Seconds a particle lives, plus or minus the variance.
    float getLife() const { return m_config.particleLifespan; }
    void setLife(float seconds) { m_config.particleLifespan = seconds; }
    float getLifeVar() const { return m_config.particleLifespanVariance; }
    void setLifeVar(float seconds) { m_config.particleLifespanVariance = seconds; }

    PositionType getPositionType() const { return m_positionType; }
    void setPositionType(PositionType type) { m_positionType = type; }

    // ---- Drawing ----
    // Each particle shows the whole texture; without one it is a square of its colour.
    Texture* getTexture() const { return m_texture.get(); }
    void setTexture(Texture* texture) { m_texture = texture; }
    // Additive when the file's destination blend factor is one.
    BlendMode getBlendMode() const { return m_blend; }
    void setBlendMode(BlendMode blend) { m_blend = blend; }

    void update(float dt) override;
    // Finished: its update runs on but moves nothing until the system is reset.
    bool isIdle() const override { return isFinished(); }
    void onEnter() override;

protected:
    ~ParticleSystem() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
              const Color3B& color) override;

private:
    // An emitter file as read: its bytes, its description and whether it carries a picture
    // inline.
    struct ReadEmitter {
        std::string text;
        ParticleConfig config;
        bool inlineImage = false;
    };
    // Nothing (the file's fault already logged) when the file gives no emitter.
    static std::optional<ReadEmitter> readEmitter(const std::string& plistFile,
                                                  const std::string& fullPath);

    // Colour channels 0..1.
    struct Rgba {
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        float a = 0.0f;
    };
    struct Particle {
        // In the emitter's space, relative to where the emitter stood at the particle's birth.
        Vec2 position;
        // Where the emitter's origin was at birth: in the world (free) or in the emitter's
        // parent (relative); unused when grouped.
        Vec2 birthOrigin;
        Rgba color;
        Rgba colorPerSecond;
        float size = 0.0f;
        float sizePerSecond = 0.0f;
        float rotation = 0.0f; // degrees, clockwise
        float rotationPerSecond = 0.0f;
        float timeToLive = 0.0f;
        // Gravity mode.
        Vec2 velocity;
        float radialAcceleration = 0.0f;
        float tangentialAcceleration = 0.0f;
        // Radial mode: the circle's centre, the angle (radians, counter-clockwise from +x) and
        // the radius.
        Vec2 centre;
        float angle = 0.0f;
        float anglePerSecond = 0.0f;
        float radius = 0.0f;
        float radiusPerSecond = 0.0f;
    };

    void loadTexture();
    void emitParticle();
    void advanceParticle(Particle& particle, float dt) const;
    void emitOverTime(float dt);

    ParticleConfig m_config;
    std::vector<Particle> m_particles;
    RefPtr<Texture> m_texture;
    BlendMode m_blend = BlendMode::eAlpha;
    PositionType m_positionType = PositionType::eFree;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
    // Seconds of emission so far and the particles owed by the emission rate.
    double m_elapsed = 0.0;
    double m_emitCounter = 0.0;
    // Kept between frames so drawing reuses its buffers.
    QuadBatch m_batch;
};

} // namespace engine
