// One frame of a busy scene: N sprites, each running a sequence of eased move, scale and
// fade actions; one director tick plus one visit into the recording renderer. Beside it, the
// floor: the same animation and the same vertices from a flat loop over plain structs, which
// is what the engine's tick and visit are measured against.
#include "engine/actions/EaseActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr float kCardWidth = 98.0f;
constexpr float kCardHeight = 117.0f;
constexpr float kFrame = 1.0f / 60.0f;

engine::ActionInterval* busyLoop(int index) {
    using namespace engine;
    const float offset = static_cast<float>(index % 7) * 3.0f;
    auto* sequence =
        Sequence::create(EaseSineInOut::create(MoveBy::create(0.6f, Vec2(40.0f + offset, 25.0f))),
                         EaseBackOut::create(ScaleTo::create(0.4f, 1.3f)),
                         EaseExponentialOut::create(FadeTo::create(0.5f, 90)),
                         EaseSineInOut::create(MoveBy::create(0.6f, Vec2(-40.0f - offset, -25.0f))),
                         EaseBackOut::create(ScaleTo::create(0.4f, 1.0f)),
                         EaseExponentialOut::create(FadeTo::create(0.5f, 255)));
    return sequence;
}

void BM_TickAndVisit(benchmark::State& state) {
    using namespace engine;
    Director& director = Director::shared();
    director.reset();
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    Texture* texture = Texture::create("bench-card", static_cast<int>(kCardWidth),
                                       static_cast<int>(kCardHeight), 0);
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(static_cast<float>(i % 40) * 16.0f, static_cast<float>(i / 40) * 6.0f);
        sprite->setLocalZOrder(i % 5);
        scene->addChild(sprite);
        sprite->runAction(RepeatForever::create(busyLoop(i)));
    }
    RecordingRenderer renderer;
    renderer.setCountOnly(true);
    director.tick(kFrame);

    for (auto _ : state) {
        director.tick(kFrame);
        director.drawScene(renderer);
        benchmark::DoNotOptimize(renderer.commandCount());
    }
    state.counters["sprites"] = static_cast<double>(count);
    // Draw commands of the last frame: one per sprite when the whole scene was visited.
    state.counters["draws"] = static_cast<double>(renderer.commandCount());
    state.counters["per_sprite_ns"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    director.reset();
}

// ---- The floor: the same loop with no engine objects ----

enum class Step : uint8_t { eMove, eScale, eFade };

// One step of busyLoop: what it changes, how long it takes and its curve.
struct FlatStep {
    Step kind;
    float duration;
    float (*curve)(float);
    // Move: the sign of the delta; scale and fade: the value reached.
    float value;
};

constexpr FlatStep kFlatSteps[] = {
    {Step::eMove, 0.6f, engine::Easing::sineInOut, 1.0f},
    {Step::eScale, 0.4f, engine::Easing::backOut, 1.3f},
    {Step::eFade, 0.5f, engine::Easing::exponentialOut, 90.0f},
    {Step::eMove, 0.6f, engine::Easing::sineInOut, -1.0f},
    {Step::eScale, 0.4f, engine::Easing::backOut, 1.0f},
    {Step::eFade, 0.5f, engine::Easing::exponentialOut, 255.0f},
};
constexpr int kFlatStepCount = static_cast<int>(std::size(kFlatSteps));

struct FlatSprite {
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;
    uint8_t opacity = 255;
    float moveX = 0.0f;
    float moveY = 0.0f;
    // The running step and the values it started from.
    int step = 0;
    double time = 0.0;
    double stepStart = 0.0;
    float startX = 0.0f;
    float startY = 0.0f;
    float startScale = 1.0f;
    float startOpacity = 255.0f;
};

double flatLoopDuration() {
    double total = 0.0;
    for (const FlatStep& step : kFlatSteps) {
        total += step.duration;
    }
    return static_cast<double>(static_cast<float>(total));
}

void startFlatStep(FlatSprite& sprite) {
    sprite.startX = sprite.x;
    sprite.startY = sprite.y;
    sprite.startScale = sprite.scale;
    sprite.startOpacity = static_cast<float>(sprite.opacity);
}

void applyFlatStep(FlatSprite& sprite, const FlatStep& step, float t) {
    const float eased = step.curve(t);
    switch (step.kind) {
    case Step::eMove:
        sprite.x = sprite.startX + sprite.moveX * step.value * eased;
        sprite.y = sprite.startY + sprite.moveY * step.value * eased;
        break;
    case Step::eScale:
        sprite.scale = sprite.startScale * (1.0f - eased) + step.value * eased;
        break;
    case Step::eFade: {
        const float value = sprite.startOpacity * (1.0f - eased) + step.value * eased;
        sprite.opacity = static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
        break;
    }
    }
}

// The same timing as a repeated sequence: a step ends on the tick its time is reached and
// the time left over goes to the next step, and past the last one to the next round.
void advanceFlatSprite(FlatSprite& sprite, float dt, double loopDuration) {
    constexpr double kEpsilon = 1e-5;
    sprite.time += dt;
    for (;;) {
        const FlatStep& step = kFlatSteps[sprite.step];
        const double end = sprite.stepStart + step.duration;
        if (sprite.time + kEpsilon < end) {
            applyFlatStep(sprite, step,
                          static_cast<float>((sprite.time - sprite.stepStart) / step.duration));
            return;
        }
        applyFlatStep(sprite, step, 1.0f);
        sprite.stepStart = end;
        if (++sprite.step == kFlatStepCount) {
            sprite.step = 0;
            sprite.stepStart = 0.0;
            sprite.time -= loopDuration;
        }
        startFlatStep(sprite);
    }
}

// The four corners a sprite draws: anchor in the middle, no rotation, the whole texture.
void writeFlatQuad(const FlatSprite& sprite, engine::Vertex* out) {
    const float left = sprite.x - sprite.scale * kCardWidth * 0.5f;
    const float bottom = sprite.y - sprite.scale * kCardHeight * 0.5f;
    const float right = left + sprite.scale * kCardWidth;
    const float top = bottom + sprite.scale * kCardHeight;
    const engine::Color4B color(255, 255, 255, sprite.opacity);
    out[0] = {{left, bottom}, color, {0.0f, 1.0f}};
    out[1] = {{right, bottom}, color, {1.0f, 1.0f}};
    out[2] = {{right, top}, color, {1.0f, 0.0f}};
    out[3] = {{left, top}, color, {0.0f, 0.0f}};
}

void BM_FlatFloor(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    std::vector<FlatSprite> sprites(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        FlatSprite& sprite = sprites[static_cast<std::size_t>(i)];
        const float offset = static_cast<float>(i % 7) * 3.0f;
        sprite.x = static_cast<float>(i % 40) * 16.0f;
        sprite.y = static_cast<float>(i / 40) * 6.0f;
        sprite.moveX = 40.0f + offset;
        sprite.moveY = 25.0f;
        startFlatStep(sprite);
    }
    // Kept in drawing order, as the scene keeps its children sorted by z-order.
    std::vector<int> zOrder(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        zOrder[static_cast<std::size_t>(i)] = i % 5;
    }
    std::vector<FlatSprite> drawn;
    drawn.reserve(sprites.size());
    for (int z = 0; z < 5; ++z) {
        for (int i = 0; i < count; ++i) {
            if (zOrder[static_cast<std::size_t>(i)] == z) {
                drawn.push_back(sprites[static_cast<std::size_t>(i)]);
            }
        }
    }
    std::vector<engine::Vertex> vertices(drawn.size() * 4);
    const double loopDuration = flatLoopDuration();
    for (FlatSprite& sprite : drawn) {
        advanceFlatSprite(sprite, kFrame, loopDuration);
    }

    for (auto _ : state) {
        engine::Vertex* out = vertices.data();
        for (FlatSprite& sprite : drawn) {
            advanceFlatSprite(sprite, kFrame, loopDuration);
            writeFlatQuad(sprite, out);
            out += 4;
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.counters["sprites"] = static_cast<double>(count);
    state.counters["per_sprite_ns"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_TickAndVisit)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlatFloor)->Arg(500)->Arg(2000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
