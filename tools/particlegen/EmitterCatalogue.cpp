// The emitters. Every effect the game adds per event is a short burst (a finite duration and a
// rate high enough to fill the system at once), so no emitter keeps running after its moment.
#include "EmitterCatalogue.h"

namespace particlegen {

namespace {

// The burst on line, M, golden and piece clears. The game changes it after loading: speed
// x 2/3, total particles / 3, gravity / 3, life x 0.5. So the file is written for a bigger,
// slower-falling burst; after the changes it is 60 violet stars flying about 140 points
// (a block and a half) in 0.65 s and slowing as they go. The variances are not scaled by the
// game, so they are kept well below the scaled values (speed 260 +- 110, life 0.65 +- 0.2).
Emitter purpleFireworks() {
    Emitter e;
    e.fileName = "yanhua_zi.plist";
    e.textureName = "particle_spark.png";
    e.moment = "line, M, golden and piece clears (game scales it down)";
    e.maxParticles = 180;
    e.duration = 0.1;
    e.emissionRate = 1800.0;
    e.angleVariance = 180.0;
    e.sourceVarianceX = 8.0;
    e.sourceVarianceY = 8.0;
    e.speed = 390.0;
    e.speedVariance = 110.0;
    e.gravityY = -450.0;
    e.radialAcceleration = -150.0;
    e.radialAccelerationVariance = 50.0;
    e.life = 1.3;
    e.lifeVariance = 0.2;
    e.startSize = 38.0;
    e.startSizeVariance = 12.0;
    e.finishSize = 10.0;
    e.finishSizeVariance = 4.0;
    e.rotationStartVariance = 180.0;
    e.rotationEndVariance = 180.0;
    e.startColor = {0.93, 0.62, 1.0, 1.0};
    e.startColorVariance = {0.07, 0.2, 0.0, 0.0};
    e.finishColor = {0.55, 0.25, 0.95, 0.0};
    e.finishColorVariance = {0.1, 0.1, 0.05, 0.0};
    return e;
}

// A block shaken off the board leaves a small puff of smoke where it jumped from: soft grey
// clouds that swell, drift up and fade.
Emitter gasPuff() {
    Emitter e;
    e.fileName = "gas_disappear.plist";
    e.textureName = "particle_smoke.png";
    e.moment = "block shaken off the board";
    e.maxParticles = 18;
    e.duration = 0.12;
    e.emissionRate = 150.0;
    e.sourceVarianceX = 20.0;
    e.sourceVarianceY = 20.0;
    e.speed = 70.0;
    e.speedVariance = 35.0;
    e.gravityY = 40.0;
    e.radialAcceleration = -40.0;
    e.life = 0.75;
    e.lifeVariance = 0.2;
    e.startSize = 56.0;
    e.startSizeVariance = 16.0;
    e.finishSize = 120.0;
    e.finishSizeVariance = 24.0;
    e.rotationStartVariance = 180.0;
    e.rotationEndVariance = 90.0;
    // Mid grey with a touch of blue: lighter than a dark board, darker than a light one.
    e.startColor = {0.8, 0.82, 0.9, 0.8};
    e.startColorVariance = {0.0, 0.0, 0.0, 0.1};
    e.finishColor = {0.7, 0.72, 0.8, 0.0};
    return e;
}

// Confetti thrown up by the new-best celebrations. The game replaces the texture with one of
// five coloured pieces per system and scales the node by 0.5, so the colour stays white (the
// pieces keep their own colours) and sizes and speeds are twice what shows: pieces of about 22
// points, thrown up to 200-380 points and across most of the screen, tumbling as they fall.
Emitter confettiBlowout() {
    Emitter e;
    e.fileName = "bigwin_blowout_1.plist";
    e.textureName = "particle_confetti.png";
    e.moment = "new-best confetti (game sets a coloured piece, scale 0.5)";
    e.maxParticles = 28;
    e.duration = 0.2;
    e.emissionRate = 160.0;
    e.angleVariance = 40.0;
    e.sourceVarianceX = 30.0;
    e.sourceVarianceY = 10.0;
    e.speed = 1050.0;
    e.speedVariance = 350.0;
    e.gravityY = -1300.0;
    e.tangentialAccelerationVariance = 120.0;
    e.life = 1.8;
    e.lifeVariance = 0.4;
    e.startSize = 44.0;
    e.startSizeVariance = 12.0;
    e.finishSize = 36.0;
    e.finishSizeVariance = 10.0;
    e.rotationStartVariance = 180.0;
    e.rotationEndVariance = 900.0;
    e.startColor = {1.0, 1.0, 1.0, 1.0};
    // Paper stays mostly opaque while it falls; the life variance spreads the moments the
    // pieces go.
    e.finishColor = {1.0, 1.0, 1.0, 0.35};
    return e;
}

// Golden twinkles around the trophy of the result screen while it stands in the middle
// (about 1.5 s before it flies to its place).
Emitter trophyTwinkles() {
    Emitter e;
    e.fileName = "bombparticle_shanshuolizi.plist";
    e.textureName = "particle_twinkle.png";
    e.moment = "twinkles behind the trophy";
    e.maxParticles = 45;
    e.duration = 1.4;
    e.emissionRate = 30.0;
    e.sourceVarianceX = 120.0;
    e.sourceVarianceY = 110.0;
    e.speed = 25.0;
    e.speedVariance = 20.0;
    e.gravityY = 15.0;
    e.life = 0.8;
    e.lifeVariance = 0.3;
    e.startSize = 46.0;
    e.startSizeVariance = 22.0;
    e.finishSize = 4.0;
    e.finishSizeVariance = 4.0;
    e.rotationStartVariance = 30.0;
    e.rotationEnd = 90.0;
    e.rotationEndVariance = 45.0;
    e.startColor = {1.0, 0.9, 0.55, 1.0};
    e.startColorVariance = {0.0, 0.08, 0.3, 0.0};
    e.finishColor = {1.0, 0.72, 0.25, 0.0};
    e.blendDestination = Emitter::kBlendOne;
    return e;
}

// Warm motes of light rising slowly over the whole result screen, behind its panel, for the
// first seconds of the celebration.
Emitter screenGlitter() {
    Emitter e;
    e.fileName = "quanpin.plist";
    e.textureName = "particle_softdot.png";
    e.moment = "full-screen glitter behind the result panel";
    e.maxParticles = 110;
    e.duration = 4.0;
    e.emissionRate = 28.0;
    e.angleVariance = 25.0;
    e.sourceVarianceX = 340.0;
    e.sourceVarianceY = 600.0;
    e.speed = 45.0;
    e.speedVariance = 25.0;
    e.gravityY = 10.0;
    e.life = 3.2;
    e.lifeVariance = 1.0;
    e.startSize = 26.0;
    e.startSizeVariance = 14.0;
    e.finishSize = 6.0;
    e.finishSizeVariance = 4.0;
    e.startColor = {1.0, 0.85, 0.55, 0.85};
    e.startColorVariance = {0.0, 0.15, 0.45, 0.15};
    e.finishColor = {1.0, 0.8, 0.6, 0.0};
    e.finishColorVariance = {0.0, 0.2, 0.4, 0.0};
    e.blendDestination = Emitter::kBlendOne;
    return e;
}

// A small firework popping at a random point of the result screen, once a second for as long
// as the celebration lasts: sparks that fly out, slow down, droop and cool from gold to red.
Emitter randomFirework() {
    Emitter e;
    e.fileName = "qiaoya1.plist";
    e.textureName = "particle_spark.png";
    e.moment = "firework at a random point, every second";
    e.maxParticles = 70;
    e.duration = 0.08;
    e.emissionRate = 1000.0;
    e.angleVariance = 180.0;
    e.sourceVarianceX = 4.0;
    e.sourceVarianceY = 4.0;
    e.speed = 240.0;
    e.speedVariance = 80.0;
    e.gravityY = -140.0;
    e.radialAcceleration = -90.0;
    e.radialAccelerationVariance = 20.0;
    e.life = 1.2;
    e.lifeVariance = 0.3;
    e.startSize = 32.0;
    e.startSizeVariance = 8.0;
    e.finishSize = 10.0;
    e.finishSizeVariance = 3.0;
    e.rotationStartVariance = 180.0;
    e.rotationEndVariance = 180.0;
    e.startColor = {1.0, 0.82, 0.45, 1.0};
    e.startColorVariance = {0.0, 0.18, 0.55, 0.0};
    e.finishColor = {1.0, 0.45, 0.35, 0.0};
    e.finishColorVariance = {0.0, 0.2, 0.3, 0.0};
    e.blendDestination = Emitter::kBlendOne;
    return e;
}

} // namespace

const std::vector<Emitter>& EmitterCatalogue::all() {
    static const std::vector<Emitter> emitters = {purpleFireworks(), gasPuff(),
                                                  confettiBlowout(), trophyTwinkles(),
                                                  screenGlitter(),   randomFirework()};
    return emitters;
}

} // namespace particlegen
