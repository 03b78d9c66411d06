// Particle systems: emission counts over time, the gravity and radial motions, position types,
// stopping, resetting and removal when finished, the quads drawn, and emitter files that
// cannot be used.
#include "engine/nodes/ParticleSystem.h"

#include "NodeTestSupport.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/services/Random.h"
#include "support/LogCapture.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::ParticleConfig;
using engine::ParticleSystem;
using engine::RefPtr;
using engine::Vec2;

using Entries = std::map<std::string, std::string>;

// An emitter file: one exact-fraction setting per key, so that every count and position below
// is reached without rounding. Keys given in `changes` replace or add to the defaults.
std::string emitterPlist(const Entries& changes) {
    // The map orders the keys by name, so the same settings always give the same bytes in the
    // file.
    Entries entries = {
        {"maxParticles", "<integer>100</integer>"},
        {"duration", "<real>0.5</real>"},
        {"emissionRate", "<real>8</real>"},
        {"particleLifespan", "<real>1</real>"},
        {"particleLifespanVariance", "<real>0</real>"},
        {"emitterType", "<integer>0</integer>"},
        {"speed", "<real>0</real>"},
        {"angle", "<real>90</real>"},
        {"startParticleSize", "<real>10</real>"},
        {"finishParticleSize", "<real>-1</real>"},
        {"startColorRed", "<real>1</real>"},
        {"startColorGreen", "<real>0.5</real>"},
        {"startColorBlue", "<real>0</real>"},
        {"startColorAlpha", "<real>1</real>"},
        {"finishColorRed", "<real>1</real>"},
        {"finishColorGreen", "<real>0.5</real>"},
        {"finishColorBlue", "<real>0</real>"},
        {"finishColorAlpha", "<real>1</real>"},
        {"blendFuncSource", "<integer>770</integer>"},
        {"blendFuncDestination", "<integer>1</integer>"},
        {"textureFileName", "<string>spark.png</string>"},
    };
    for (const auto& change : changes) {
        // An existing key gets the new value and an unknown one is added, so a test names only the
        // settings that matter to it.
        entries[change.first] = change.second;
    }
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& entry : entries) {
        // An empty value leaves the key out of the file. This is how a test gets an emitter
        // without maxParticles.
        if (!entry.second.empty()) {
            text += "<key>" + entry.first + "</key>" + entry.second + "\n";
        }
    }
    return text + "</dict>\n</plist>\n";
}

// A quad has four vertices in a row, and its vertices 0 and 2 are opposite corners. Their mean is
// the centre, also when the quad is turned.
Vec2 quadCentre(const engine::RecordingRenderer::Recorded& command, std::size_t quad) {
    const Vec2& bottomLeft = command.vertices[quad * 4].position;
    const Vec2& topRight = command.vertices[quad * 4 + 2].position;
    return (bottomLeft + topRight) * 0.5f;
}

class ParticleSystemTest : public nodetest::NodeTest {
protected:
    void SetUp() override {
        // The base set-up comes first, because it points the search paths at the temporary folder
        // where the picture and the emitter files are written.
        NodeTest::SetUp();
        // A fixed seed makes every value drawn with a variance the same in each run.
        engine::Random::shared().seed(1234);
        writePicture("spark.png", 16, 16);
    }

    // Each call overwrites the file of that name and then loads it, so two calls with the default
    // name read two different contents through one path.
    ParticleSystem* load(const Entries& changes = {}, const std::string& name = "fx.plist") {
        nodetest::writeFile(temp.file(name), emitterPlist(changes));
        ParticleSystem* system = ParticleSystem::createWithFile(name);
        // EXPECT is used because ASSERT can only stand in a function that returns void. A failed
        // load is therefore reported here but still returns null to the caller.
        EXPECT_NE(system, nullptr);
        return system;
    }

    // The centres of the drawn particle quads.
    std::vector<Vec2> particleCentres() {
        std::vector<Vec2> centres;
        for (const auto& command : drawFrame()) {
            // Four vertices make one quad, so twelve vertices give quads 0, 1 and 2. A frame that
            // draws nothing gives an empty list.
            for (std::size_t quad = 0; quad * 4 < command.vertices.size(); ++quad) {
                centres.push_back(quadCentre(command, quad));
            }
        }
        return centres;
    }
};

TEST_F(ParticleSystemTest, ReadsItsSettingsFromTheEmitterFile) {
    ParticleSystem* system = load();
    ASSERT_NE(system, nullptr);

    EXPECT_EQ(system->getTotalParticles(), 100);
    EXPECT_EQ(system->getDuration(), 0.5f);
    EXPECT_EQ(system->getLife(), 1.0f);
    EXPECT_EQ(system->getEmissionRate(), 8.0f);
    EXPECT_EQ(system->getBlendMode(), engine::BlendMode::eAdditive);
    ASSERT_NE(system->getTexture(), nullptr);
    // The cache must hand out the very texture the system holds, so the pointers are compared
    // rather than the file names.
    EXPECT_EQ(system->getTexture(), engine::TextureCache::shared().addImage("spark.png"));
    EXPECT_TRUE(system->isActive());
    // Loading alone emits nothing; the first particle needs a tick.
    EXPECT_EQ(system->getParticleCount(), 0u);

    // The source factor is the same in both files, so the destination factor decides here between
    // additive and alpha blending.
    ParticleSystem* plain = load({{"blendFuncSource", "<integer>770</integer>"},
                                  {"blendFuncDestination", "<integer>771</integer>"}},
                                 "plain.plist");
    EXPECT_EQ(plain->getBlendMode(), engine::BlendMode::eAlpha);
}

TEST_F(ParticleSystemTest, EmitsOverItsDurationAndParticlesDieAfterTheirLife) {
    ParticleSystem* system = load();
    scene->addChild(system);

    // 8 per second in ticks of 1/8 s: one particle a tick for the 0.5 s of emission; each lives
    // 1 s, so the first one goes 8 ticks after its birth.
    const std::size_t expected[] = {1, 2, 3, 4, 4, 4, 4, 4, 3, 2, 1, 0, 0};
    std::vector<std::size_t> counts;
    std::vector<bool> active;
    // The whole course is recorded before it is compared, so a failure shows both sequences in
    // full instead of a single wrong tick.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        tick(0.125f);
        counts.push_back(system->getParticleCount());
        active.push_back(system->isActive());
    }

    EXPECT_EQ(counts, std::vector<std::size_t>(std::begin(expected), std::end(expected)));
    // Four ticks of 0.125 s reach the duration of 0.5 s, so the system is inactive from the fourth
    // tick on, although its particles live for longer.
    EXPECT_EQ(active, (std::vector<bool>{true, true, true, false, false, false, false, false, false,
                                         false, false, false, false}));
    EXPECT_EQ(system->getParent(), scene) << "stays without auto-remove";
}

TEST_F(ParticleSystemTest, CountFollowsEmittedTimeWhateverTheTickLength) {
    // With ticks of 0.3 s the second one runs past the end of emission. Only the 0.2 s left may
    // count, giving 3 + 2 = 5 particles; counting the full tick would give 6.
    for (float dt : {0.5f, 0.3f, 0.125f}) {
        SCOPED_TRACE(dt);
        // The system of the previous round is removed, so only the new one is ticked with the
        // scene.
        scene->removeAllChildren();
        // A life of 100 s outlasts the loop, so no particle dies and the count equals the number
        // emitted.
        ParticleSystem* system = load({{"emissionRate", "<integer>10</integer>"},
                                       {"particleLifespan", "<integer>100</integer>"}});
        scene->addChild(system);
        for (float t = 0.0f; t < 2.0f; t += dt) {
            tick(dt);
        }
        EXPECT_EQ(system->getParticleCount(), 5u) << "10 per second over 0.5 s";
    }
}

TEST_F(ParticleSystemTest, EndlessEmitterStaysFullAtItsTotal) {
    // A duration of -1 means that emission does not end by itself. At 1000 per second a tick of
    // 0.125 s asks for 125 particles, far over the total of 5.
    ParticleSystem* system = load({{"duration", "<integer>-1</integer>"},
                                   {"emissionRate", "<integer>1000</integer>"},
                                   {"maxParticles", "<integer>5</integer>"}});
    scene->addChild(system);

    for (int i = 0; i < 100; ++i) {
        tick(0.125f);
        // The limit must hold after every tick, not just at the end, and ASSERT stops at the first
        // tick that breaks it.
        ASSERT_LE(system->getParticleCount(), 5u);
    }
    EXPECT_EQ(system->getParticleCount(), 5u);
    EXPECT_TRUE(system->isActive());

    // Lowering the total removes the surplus at once, without waiting for a tick.
    system->setTotalParticles(2);
    EXPECT_EQ(system->getParticleCount(), 2u);
}

TEST_F(ParticleSystemTest, RemovesItselfWhenFinishedIfAsked) {
    // The test keeps its own reference, because the system leaves the scene by itself and is still
    // examined after that.
    RefPtr<ParticleSystem> system = load({{"duration", "<real>0.25</real>"}});
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system.get());

    // Two particles, born 1/8 s apart, each living 1 s.
    for (int i = 0; i < 8; ++i) {
        tick(0.125f);
    }
    // Emission ended after 0.25 s, yet the system stays in the scene: finished means inactive and
    // without living particles.
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 2u);
    EXPECT_EQ(system->getParent(), scene);

    tick(0.125f); // the first particle dies: one left
    EXPECT_EQ(system->getParent(), scene);
    // The second particle, born in tick 2, dies in tick 10, and the system is removed within that
    // same tick.
    tick(0.125f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(system->getReferenceCount(), 1u) << "only this test holds it now";
}

TEST_F(ParticleSystemTest, StopAndResetControlEmission) {
    ParticleSystem* system = load({{"duration", "<integer>-1</integer>"}});
    scene->addChild(system);
    tick(0.125f);
    tick(0.125f);
    ASSERT_EQ(system->getParticleCount(), 2u);

    system->stopSystem();
    // A running emitter would have three particles after this tick; the stopped one keeps its two.
    tick(0.125f);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 2u) << "living particles play out";

    // A reset discards the living particles immediately and starts emission again, even after a
    // stop.
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0u);
    tick(0.125f);
    EXPECT_EQ(system->getParticleCount(), 1u);
}

TEST_F(ParticleSystemTest, GravityModeIntegratesVelocityAndGravity) {
    // With a total of one and one emission per half-second tick, a single particle can be followed
    // from its birth. Its life of 10 s outlasts the test.
    ParticleSystem* system = load({{"maxParticles", "<integer>1</integer>"},
                                   {"emissionRate", "<integer>2</integer>"},
                                   {"duration", "<integer>-1</integer>"},
                                   {"particleLifespan", "<integer>10</integer>"},
                                   {"speed", "<integer>40</integer>"},
                                   {"angle", "<integer>0</integer>"},
                                   {"gravityx", "<integer>0</integer>"},
                                   {"gravityy", "<integer>-100</integer>"}});
    system->setPosition(200, 300);
    scene->addChild(system);

    tick(0.5f); // born at the emitter, heading right at 40 per second
    // A particle does not move in the tick that creates it. Exact comparison works because all the
    // values here are whole numbers or halves.
    EXPECT_EQ(particleCentres(), (std::vector<Vec2>{{200, 300}}));
    // Gravity changes the velocity before the position is moved: y becomes 300 - 50 * 0.5 = 275.
    // Moving first would leave it at 300 in this tick.
    tick(0.5f); // velocity (40, -50), moved by half of it
    EXPECT_EQ(particleCentres(), (std::vector<Vec2>{{220, 275}}));
    // The fall is now 100 * 0.5 = 50, which takes y from 275 to 225, while x gains a steady 20.
    tick(0.5f); // velocity (40, -100)
    EXPECT_EQ(particleCentres(), (std::vector<Vec2>{{240, 225}}));
}

TEST_F(ParticleSystemTest, RadialModeCirclesFromMaxToMinRadius) {
    // The radius goes from 100 to 0 over a life of one second, and the angle grows by 90 degrees a
    // second. Half a second after birth that makes radius 50 at 45 degrees.
    ParticleSystem* system = load({{"maxParticles", "<integer>1</integer>"},
                                   {"emissionRate", "<integer>2</integer>"},
                                   {"duration", "<integer>-1</integer>"},
                                   {"emitterType", "<integer>1</integer>"},
                                   {"angle", "<integer>0</integer>"},
                                   {"maxRadius", "<integer>100</integer>"},
                                   {"minRadius", "<integer>0</integer>"},
                                   {"rotatePerSecond", "<integer>90</integer>"}});
    scene->addChild(system);

    tick(0.5f);
    std::vector<Vec2> centres = particleCentres();
    ASSERT_EQ(centres.size(), 1u);
    // The newborn particle sits at the largest radius, at angle 0, which is straight to the right
    // of the emitter.
    EXPECT_NEAR(centres[0].x, 100.0f, 1e-3f);
    EXPECT_NEAR(centres[0].y, 0.0f, 1e-3f);

    tick(0.5f); // a quarter of its life later: 45 degrees on, radius 50
    centres = particleCentres();
    ASSERT_EQ(centres.size(), 1u);
    // Sine and cosine of 45 degrees are both the square root of one half, so each coordinate is
    // about 35.36. The rounding in them is why this test compares with a tolerance.
    EXPECT_NEAR(centres[0].x, 50.0f * std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(centres[0].y, 50.0f * std::sqrt(0.5f), 1e-3f);
}

TEST_F(ParticleSystemTest, PositionTypeDecidesWhetherParticlesFollowTheEmitter) {
    // Each case gives the particle's expected world position after the first move and after both
    // moves together.
    struct Case {
        ParticleSystem::PositionType type;
        Vec2 afterEmitterMove;
        Vec2 afterParentMove;
    };
    // The particle is born at (100, 100) in the world; then the emitter moves by (50, 0), then
    // its parent by (0, 30).
    const Case cases[] = {
        {ParticleSystem::PositionType::eFree, {100, 100}, {100, 100}},
        {ParticleSystem::PositionType::eRelative, {100, 100}, {100, 130}},
        {ParticleSystem::PositionType::eGrouped, {150, 100}, {150, 130}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        scene->removeAllChildren();
        engine::Node* parent = engine::Node::create();
        parent->setPosition(60, 40);
        scene->addChild(parent);
        ParticleSystem* system = load({{"maxParticles", "<integer>1</integer>"},
                                       {"duration", "<integer>-1</integer>"},
                                       {"particleLifespan", "<integer>10</integer>"}});
        system->setPositionType(c.type);
        // The parent at (60, 40) and the emitter at (40, 60) add up to the birth point (100, 100).
        system->setPosition(40, 60);
        parent->addChild(system);
        tick(0.125f);
        ASSERT_EQ(particleCentres(), (std::vector<Vec2>{{100, 100}}));

        system->setPosition(90, 60);
        // No tick lies between the move and the drawing, so any shift comes from the nodes'
        // positions and not from particle motion.
        EXPECT_EQ(particleCentres(), (std::vector<Vec2>{c.afterEmitterMove}));
        parent->setPosition(60, 70);
        EXPECT_EQ(particleCentres(), (std::vector<Vec2>{c.afterParentMove}));
    }
}

TEST_F(ParticleSystemTest, DrawsOneColouredQuadPerParticleInOneCommand) {
    // Emission goes on without end, so three ticks of one particle each leave three quads to draw.
    ParticleSystem* system = load({{"duration", "<integer>-1</integer>"}});
    system->setPosition(320, 568);
    system->setOpacity(102);
    scene->addChild(system);
    for (int i = 0; i < 3; ++i) {
        tick(0.125f);
    }

    const auto& commands = drawFrame();

    ASSERT_EQ(commands.size(), 1u);
    const auto& command = commands[0];
    EXPECT_EQ(command.texture, system->getTexture());
    EXPECT_EQ(command.blend, engine::BlendMode::eAdditive);
    // Three quads of four vertices each, and six indices each for their two triangles.
    ASSERT_EQ(command.vertices.size(), 12u);
    EXPECT_EQ(command.indices.size(), 18u);
    // The second quad's indices start at entry 6 and must be offset by the first quad's four
    // vertices.
    EXPECT_EQ(command.indices[6], 4u);
    for (const engine::Vertex& vertex : command.vertices) {
        // The file's colour 1, 0.5, 0 becomes 255, 128, 0, where 127.5 is rounded up. The alpha of
        // 1 is scaled by the node's opacity to 102.
        EXPECT_EQ(vertex.color, engine::Color4B(255, 128, 0, 102));
    }
    // Size 10 squares standing upright, showing the whole texture.
    EXPECT_EQ(command.vertices[2].position - command.vertices[0].position, Vec2(10, 10));
    // Texture coordinates run downwards, so the bottom left corner has 1 in its second value and
    // the top right corner has 0.
    EXPECT_EQ(command.vertices[0].texCoord, Vec2(0, 1));
    EXPECT_EQ(command.vertices[2].texCoord, Vec2(1, 0));
}

TEST_F(ParticleSystemTest, SettersTheEffectsUseAfterLoading) {
    ParticleSystem* system = load({{"duration", "<integer>-1</integer>"},
                                   {"speed", "<integer>300</integer>"},
                                   {"gravityx", "<integer>30</integer>"},
                                   {"gravityy", "<integer>-90</integer>"}});
    // As the explosion effect changes it.
    system->setSpeed(system->getSpeed() * 2.0f / 3.0f);
    system->setSpeedVar(0.0f);
    // This is an integer division: 100 / 3 gives 33.
    system->setTotalParticles(system->getTotalParticles() / 3);
    system->setGravity(Vec2(system->getGravity().x / 3.0f, system->getGravity().y / 3.0f));
    system->setLife(system->getLife() * 0.5f);
    system->setLifeVar(0.0f);

    EXPECT_EQ(system->getSpeed(), 200.0f);
    EXPECT_EQ(system->getTotalParticles(), 33);
    EXPECT_EQ(system->getGravity(), Vec2(10, -30));
    EXPECT_EQ(system->getLife(), 0.5f);

    scene->addChild(system);
    // The setters ran before this tick, so the one particle born here already has the shortened
    // life of 0.5 s.
    tick(0.125f);
    system->stopSystem();
    // These three ticks bring the particle to an age of 0.375 s. The fourth brings it to 0.5 s,
    // the end of its life.
    for (int i = 0; i < 3; ++i) {
        tick(0.125f);
    }
    EXPECT_EQ(system->getParticleCount(), 1u);
    tick(0.125f);
    EXPECT_EQ(system->getParticleCount(), 0u) << "half a second of life";

    engine::Texture* other = engine::Texture::create("other.png", 4, 4, 0);
    // The texture is exchanged when no particle is left. The reset is needed because the system
    // was stopped and would emit nothing more.
    system->setTexture(other);
    system->resetSystem();
    tick(0.125f);
    const auto& commands = drawFrame();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].texture, other);
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    // Speed, angle, life and birth position all get a spread, so a particle's place depends on
    // several random values.
    const Entries spread = {{"duration", "<integer>-1</integer>"},
                            {"speed", "<integer>100</integer>"},
                            {"speedVariance", "<integer>50</integer>"},
                            {"angleVariance", "<integer>180</integer>"},
                            {"particleLifespanVariance", "<real>0.5</real>"},
                            {"sourcePositionVariancex", "<integer>20</integer>"}};
    auto run = [&](uint32_t seed) {
        scene->removeAllChildren();
        // Seeding happens in each run, before the system is loaded, so that both runs begin from
        // the same point of the random sequence.
        engine::Random::shared().seed(seed);
        ParticleSystem* system = load(spread);
        scene->addChild(system);
        for (int i = 0; i < 6; ++i) {
            tick(0.125f);
        }
        return particleCentres();
    };

    const std::vector<Vec2> first = run(99);
    // The count is checked first, because two empty lists would also compare equal.
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(run(99), first);
    // Another seed must change the result; otherwise the spread would not be drawn from the shared
    // generator at all.
    EXPECT_NE(run(100), first);
}

TEST_F(ParticleSystemTest, UnusableEmitterFilesGiveNoSystem) {
    nodetest::writeFile(temp.file("garbage.plist"), "not a property list");
    nodetest::writeFile(temp.file("nomax.plist"), emitterPlist({{"maxParticles", ""}}));
    // Three ways to fail: no file, a file that is no property list, and a proper list without the
    // particle total.
    const char* const files[] = {"absent.plist", "garbage.plist", "nomax.plist"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        // A new capture for each file ensures that a message about an earlier one cannot satisfy
        // the check.
        testsupport::LogCapture log;
        EXPECT_EQ(ParticleSystem::createWithFile(file), nullptr);
        EXPECT_TRUE(log.contains(std::string("ParticleSystem: cannot load emitter ") + file));
    }
}

TEST_F(ParticleSystemTest, AnEmitterFileIsReadAgainOnceItsBytesChange) {
    // Bursts read one file again and again; what is kept of it must follow the file.
    EXPECT_EQ(load({{"maxParticles", "<integer>5</integer>"}})->getConfig().maxParticles, 5);
    // The second load finds the same bytes and must give the same settings.
    EXPECT_EQ(load({{"maxParticles", "<integer>5</integer>"}})->getConfig().maxParticles, 5);
    // Only one digit differs, so the file keeps its length and a comparison by size alone would
    // miss the change.
    EXPECT_EQ(load({{"maxParticles", "<integer>7</integer>"}})->getConfig().maxParticles, 7);

    // Settings kept from the last good version must not stand in for a file that can no longer be
    // read as an emitter.
    nodetest::writeFile(temp.file("fx.plist"), "garbage");
    testsupport::LogCapture log;
    EXPECT_EQ(ParticleSystem::createWithFile("fx.plist"), nullptr);
    EXPECT_TRUE(log.contains("ParticleSystem: cannot load emitter fx.plist"));
}

TEST_F(ParticleSystemTest, MissingTextureDrawsPlainSquares) {
    // The capture starts before the load, because the missing picture is reported while the system
    // is being created.
    testsupport::LogCapture log;
    ParticleSystem* system = load(
        {{"textureFileName", "<string>gone.png</string>"}, {"duration", "<integer>-1</integer>"}});
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTexture(), nullptr);
    EXPECT_TRUE(log.contains("TextureCache: image not found: gone.png"));
    scene->addChild(system);
    tick(0.125f);

    const auto& commands = drawFrame();

    ASSERT_EQ(commands.size(), 1u);
    // The system is still drawn, as one quad of four vertices for its single particle, with no
    // texture in the command.
    EXPECT_EQ(commands[0].texture, nullptr);
    EXPECT_EQ(commands[0].vertices.size(), 4u);
}

TEST_F(ParticleSystemTest, EmbeddedTextureDataIsNotedOncePerFile) {
    testsupport::LogCapture log;
    // The picture named here comes from the default textureFileName entry, which stays in the file
    // beside the embedded data.
    const std::string line =
        "ParticleSystem: inline.plist: embedded texture data ignored, using spark.png";

    load({{"textureImageData",
           "<string>H4sIAAAAAAAAA+3BMQEAAADCoPVPbQwfoAAAAAAAAAAAAHgaAAA=</string>"}},
         "inline.plist");
    // The embedded data differs this time, so the file's bytes have changed since the first load.
    // The note goes by the file's name and must still not be repeated.
    load({{"textureImageData", "<string>AAAA</string>"}}, "inline.plist");

    EXPECT_EQ(log.count(line), 1);
}

} // namespace
