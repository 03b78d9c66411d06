// One frame of a busy scene: N sprites, each running a sequence of eased move, scale and
// fade actions; one director tick plus one visit into the recording renderer.
#include "engine/actions/EaseActions.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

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
    Texture* texture = Texture::create("bench-card", 98, 117, 0);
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
    director.tick(1.0f / 60.0f);

    for (auto _ : state) {
        director.tick(1.0f / 60.0f);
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

} // namespace

BENCHMARK(BM_TickAndVisit)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
