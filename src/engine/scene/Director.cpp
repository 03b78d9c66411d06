// Director: scene switching, the tick, screen metrics and drawing the running scene.
#include "engine/scene/Director.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Renderer.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Scene.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <limits>

namespace engine {

// Owns the running scene and moves it through time, scene changes and drawing. tick() first makes
// a waiting scene change, then advances actions, schedules and a fade; drawScene() visits the
// running scene and lays the fade colour over it. The running, waiting and fading scene pointers
// each hold a reference of their own, given back when the pointer is cleared or replaced. Frame
// size, design size, policy and letterboxing all feed recomputeVisibleSize(), which derives the
// visible size and scale that drawing uses.
Director& Director::shared() {
    static Director director;
    return director;
}

Director::Director() = default;

void Director::setAnimationInterval(float seconds) {
    // Zero or a negative interval is ignored and the earlier one stays.
    if (seconds > 0.0f) {
        m_animationInterval = seconds;
    }
}

void Director::tick(float dt) {
    if (m_nextScene != nullptr) {
        switchToNextScene();
    }
    if (m_animating) {
        // A negative step counts as zero, so time never runs backwards, but the frame is still
        // counted.
        const float step = std::max(0.0f, dt);
        m_actionManager.update(step);
        m_scheduler.update(step);
        advanceFade(step);
        ++m_totalFrames;
    }
    AutoreleasePool::shared().drain();
}

bool Director::needsEveryTick() const {
    // Checked before m_animating, so a waiting scene or a held touch asks for ticks even while the
    // animation is stopped.
    if (m_nextScene != nullptr || m_eventDispatcher.hasTouchInProgress()) {
        return true;
    }
    if (!m_animating) {
        return false;
    }
    // A node may keep a per-tick callback that has nothing left to move (a finished emitter).
    const auto stillMoves = [](const Node* target) {
        // A callback without a node cannot be asked whether it is idle, so it counts as moving.
        return target == nullptr || !target->isIdle();
    };
    return isInTransition() || m_actionManager.secondsUntilNextFrame() <= 0.0 ||
           m_scheduler.hasEveryTickCallback(stillMoves);
}

double Director::secondsUntilNextTimedCallback() const {
    if (!m_animating) {
        return std::numeric_limits<double>::infinity();
    }
    // A polling callback with nothing to change lets the loop sleep through its time.
    const auto changesSomething = [](const Node* target, const std::string& key) {
        return target == nullptr || !target->isTimerIdle(key);
    };
    return std::min(m_scheduler.secondsUntilNextTimedCallback(changesSomething),
                    m_actionManager.secondsUntilNextFrame());
}

// ---- Scenes ----

void Director::runWithScene(Scene* scene) {
    // A running scene may be the caller, so its replacement waits for the next tick; with none
    // running, the new scene enters at once.
    if (m_runningScene != nullptr) {
        Log::print("Director: runWithScene while a scene runs; replacing it");
        replaceScene(scene);
        return;
    }
    if (scene == nullptr) {
        return;
    }
    scene->retain();
    m_runningScene = scene;
    m_runningScene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) {
        return;
    }
    if (m_runningScene == nullptr) {
        runWithScene(scene);
        return;
    }
    // Retained before the waiting scene is released, because both may be the same scene and its
    // last reference could go in between.
    scene->retain();
    if (m_nextScene != nullptr) {
        m_nextScene->release();
    }
    m_nextScene = scene;
}

void Director::replaceSceneWithFade(Scene* scene, float duration, const Color3B& color) {
    if (scene == nullptr) {
        return;
    }
    // The duration must be positive, since drawFadeOverlay() divides by half of it.
    if (m_runningScene == nullptr || duration <= 0.0f || m_fadeScene != nullptr) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    m_fadeScene = scene;
    m_fadeDuration = duration;
    m_fadeElapsed = 0.0;
    m_fadeSwitched = false;
    m_fadeColor = color;
}

void Director::switchToNextScene() {
    // The waiting scene's reference passes to m_runningScene without another retain. The pointer
    // is cleared first, so that a replaceScene() call made from onExit() or onEnter() is kept for
    // the next tick. Callers make sure a scene is waiting.
    Scene* next = m_nextScene;
    m_nextScene = nullptr;
    if (m_runningScene != nullptr) {
        m_runningScene->onExit();
        m_runningScene->cleanup();
        m_runningScene->release();
    }
    m_runningScene = next;
    m_runningScene->onEnter();
}

void Director::advanceFade(float dt) {
    if (m_fadeScene == nullptr) {
        return;
    }
    m_fadeElapsed += dt;
    // With a duration of 1 and steps of 0.25, the switch comes on the second step and the end on
    // the fourth. Testing the switch first means that one long step still changes the scene before
    // the fade ends.
    if (!m_fadeSwitched && m_fadeElapsed * 2.0 >= m_fadeDuration) {
        finishFadeSwitch();
    }
    if (m_fadeElapsed >= m_fadeDuration) {
        m_fadeScene->release();
        m_fadeScene = nullptr;
    }
}

void Director::finishFadeSwitch() {
    m_fadeSwitched = true;
    // m_nextScene needs its own reference, as the fade keeps the first one until advanceFade()
    // ends it.
    m_fadeScene->retain();
    if (m_nextScene != nullptr) {
        m_nextScene->release();
    }
    m_nextScene = m_fadeScene;
    switchToNextScene();
}

// ---- The view ----

bool Director::createView(const std::string& title) {
    if (!m_viewFactory) {
        Log::print("Director: no view factory, cannot create the view '%s'", title.c_str());
        return false;
    }
    if (!m_viewFactory(title)) {
        return false;
    }
    // Recorded only after the factory succeeds, so a failure leaves the earlier title and state
    // alone.
    m_viewTitle = title;
    m_hasView = true;
    return true;
}

// ---- Screen ----

void Director::setFrameSize(const Size& pixels) {
    // Both sides must be positive because recomputeVisibleSize() divides by values derived from
    // them.
    if (pixels.width <= 0.0f || pixels.height <= 0.0f) {
        return;
    }
    m_frameSize = pixels;
    recomputeVisibleSize();
}

void Director::setDesignResolutionSize(const Size& design, ResolutionPolicy policy) {
    if (design.width <= 0.0f || design.height <= 0.0f) {
        return;
    }
    m_designSize = design;
    m_policy = policy;
    recomputeVisibleSize();
}

void Director::setLetterboxed(bool letterboxed) {
    m_letterboxed = letterboxed;
    recomputeVisibleSize();
}

void Director::recomputeVisibleSize() {
    if (m_letterboxed) {
        m_visibleSize = m_designSize;
        m_letterbox = Letterbox::fit(m_frameSize, m_visibleSize);
        m_contentScale = m_letterbox.scale;
        return;
    }
    if (m_policy == ResolutionPolicy::eFixedHeight) {
        // The design height fills the frame and the width follows: a 1536 by 2272 frame with a 640
        // by 1136 design gives scale 2 and a visible size of 768 by 1136.
        m_contentScale = m_frameSize.height / m_designSize.height;
        m_visibleSize = {m_frameSize.width / m_contentScale, m_designSize.height};
    } else {
        // Here the design width is kept: a 1280 by 2000 frame with a width of 640 gives scale 2
        // and a visible height of 1000.
        m_contentScale = m_frameSize.width / m_designSize.width;
        m_visibleSize = {m_designSize.width, m_frameSize.height / m_contentScale};
    }
    m_letterbox = Letterbox::fit(m_frameSize, m_visibleSize);
}

Vec2 Director::convertFramePointToDesign(const Vec2& pixel) const {
    return m_letterbox.toDesign(pixel);
}

// ---- Drawing ----

void Director::drawScene(Renderer& renderer) {
    renderer.beginFrame(m_visibleSize, m_clearColor);
    if (m_runningScene != nullptr) {
        // One counter is shared by the whole visit through a pointer, so it must outlive the
        // visit() call.
        uint32_t drawOrder = 0;
        VisitState state;
        state.renderer = &renderer;
        state.drawOrder = &drawOrder;
        state.parentIsIdentity = true;
        m_runningScene->visit(state);
    }
    // Last before endFrame(), so that the colour covers the whole scene.
    drawFadeOverlay(renderer);
    renderer.endFrame();
}

void Director::updateDrawOrder() {
    if (m_runningScene == nullptr) {
        return;
    }
    uint32_t drawOrder = 0;
    // The same walk as in drawScene(), with no renderer set.
    VisitState state;
    state.drawOrder = &drawOrder;
    state.parentIsIdentity = true;
    m_runningScene->visit(state);
}

void Director::drawFadeOverlay(Renderer& renderer) const {
    if (m_fadeScene == nullptr) {
        return;
    }
    // Up to full colour at the switch, then back down.
    const double half = m_fadeDuration * 0.5;
    // With a duration of 1, both 0.25 and 0.75 elapsed give a fraction of 0.5, which rounds to
    // alpha 128.
    const double fraction =
        m_fadeSwitched ? 1.0 - (m_fadeElapsed - half) / half : m_fadeElapsed / half;
    const auto alpha = static_cast<uint8_t>(std::clamp(fraction, 0.0, 1.0) * 255.0 + 0.5);
    const Color4B color(m_fadeColor, alpha);
    // With no texture set, the vertex colours fill the triangles and the texture coordinates stay
    // at their defaults.
    const Vertex vertices[4] = {{{0.0f, 0.0f}, color, {}},
                                {{m_visibleSize.width, 0.0f}, color, {}},
                                {{m_visibleSize.width, m_visibleSize.height}, color, {}},
                                {{0.0f, m_visibleSize.height}, color, {}}};
    static const uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawCommand command;
    command.vertices = vertices;
    command.vertexCount = 4;
    command.indices = kIndices;
    command.indexCount = 6;
    renderer.draw(command);
}

void Director::reset() {
    // The fade's timing needs no reset, as replaceSceneWithFade() sets it afresh.
    if (m_nextScene != nullptr) {
        m_nextScene->release();
        m_nextScene = nullptr;
    }
    if (m_fadeScene != nullptr) {
        m_fadeScene->release();
        m_fadeScene = nullptr;
    }
    if (m_runningScene != nullptr) {
        m_runningScene->onExit();
        m_runningScene->cleanup();
        m_runningScene->release();
        m_runningScene = nullptr;
    }
    m_actionManager.removeAllActions();
    AutoreleasePool::shared().drain();
    m_eventDispatcher.removeAllEventListeners();
    m_animating = true;
    m_animationInterval = 1.0f / 60.0f;
    m_totalFrames = 0;
    m_frameSize = {640.0f, 1136.0f};
    m_designSize = {640.0f, 1136.0f};
    m_policy = ResolutionPolicy::eFixedHeight;
    m_letterboxed = false;
    // Has to follow the sizes, policy and letterbox flag above, from which it derives the visible
    // size, scale and letterbox.
    recomputeVisibleSize();
    m_clearColor = {0, 0, 0, 255};
    m_viewFactory = nullptr;
    m_viewTitle.clear();
    m_hasView = false;
}

} // namespace engine
