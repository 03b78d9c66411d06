// The director: the running scene, the tick that advances time, screen metrics and drawing.
#pragma once

#include "engine/actions/ActionManager.h"
#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Letterbox.h"
#include "engine/scene/ResolutionPolicy.h"
#include "engine/scene/Scheduler.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace engine {

class Renderer;
class Scene;

class Director {
public:
    static Director& shared();

    // ---- Time ----
    // Advances actions, then schedules, then a running fade, then drains the autorelease
    // pool. A scene change asked for since the last tick happens first. While the
    // animation is stopped nothing advances (the pool is still drained).
    void tick(float dt);
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    float getAnimationInterval() const { return m_animationInterval; }
    void setAnimationInterval(float seconds);
    uint64_t getTotalFrames() const { return m_totalFrames; }

    // ---- What the frame loop asks ----
    // Whether every tick may change what is shown: an action that needs every frame (not one
    // in a wait, nor one that asks for fewer frames), a callback scheduled every tick (not that
    // of a node that says it is idle), a scene change or fade under way, or a touch held.
    // False while the animation is stopped, unless a scene change waits.
    bool needsEveryTick() const;
    // Seconds until a tick runs the earliest timed callback that could change something (not
    // that of a node that says the callback is idle) or an action next needs a frame (0: the
    // next one does); infinity when none waits or the animation is stopped.
    double secondsUntilNextTimedCallback() const;

    Scheduler& getScheduler() { return m_scheduler; }
    ActionManager& getActionManager() { return m_actionManager; }
    EventDispatcher& getEventDispatcher() { return m_eventDispatcher; }

    // ---- Scenes ----
    void runWithScene(Scene* scene);
    // Takes effect at the start of the next tick: the old scene exits and is cleaned up.
    void replaceScene(Scene* scene);
    // Fades the old scene to `color` over half of `duration`, switches, then fades the new
    // scene in; touches are not delivered meanwhile.
    void replaceSceneWithFade(Scene* scene, float duration, const Color3B& color);
    Scene* getRunningScene() const { return m_runningScene; }
    bool isInTransition() const { return m_fadeScene != nullptr; }

    // ---- The view ----
    // The platform says how a view (a window, or an offscreen target) is made; start-up asks
    // for one with its title when the director has none yet.
    using ViewFactory = std::function<bool(const std::string& title)>;
    void setViewFactory(ViewFactory factory) { m_viewFactory = std::move(factory); }
    bool hasView() const { return m_hasView; }
    // Makes the view through the factory; false when there is no factory or it fails.
    bool createView(const std::string& title);
    const std::string& getViewTitle() const { return m_viewTitle; }

    // ---- Screen ----
    // The window's drawable size in pixels.
    void setFrameSize(const Size& pixels);
    Size getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(const Size& design, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return m_designSize; }
    // The visible area in design points (under the fixed-height policy: window aspect
    // times the design height by the design height).
    Size getVisibleSize() const { return m_visibleSize; }
    Size getWinSize() const { return m_visibleSize; }
    Vec2 getVisibleOrigin() const { return {}; }
    // Pixels per design point.
    float getContentScale() const { return m_contentScale; }
    // A desktop window of any shape shows the whole design screen, centred at the largest
    // scale that fits, with bars beside it: the visible size stays the design size whatever
    // the window does, so the layout never moves. Off (a phone), the policy alone decides.
    void setLetterboxed(bool letterboxed);
    bool isLetterboxed() const { return m_letterboxed; }
    // Where the visible area sits in the frame's pixels.
    const Letterbox& getLetterbox() const { return m_letterbox; }
    // A window pixel (origin top-left, y down) as a design point (origin bottom-left, y up);
    // a pixel in a letterbox bar gives a point outside the visible area, which nothing claims.
    Vec2 convertFramePointToDesign(const Vec2& pixel) const;

    // ---- Drawing ----
    void setClearColor(const Color4B& color) { m_clearColor = color; }
    void drawScene(Renderer& renderer);
    // Recomputes every node's place in painter's order without drawing.
    void updateDrawOrder();

    // Ends the running scene, drops all actions and schedules, drains the pool and returns
    // the director to its start state (between tests, and at program end).
    void reset();

private:
    Director();
    void switchToNextScene();
    void advanceFade(float dt);
    void finishFadeSwitch();
    void recomputeVisibleSize();
    void drawFadeOverlay(Renderer& renderer) const;

    // First, so that it outlives the managers below, whose teardown may destroy nodes.
    EventDispatcher m_eventDispatcher;
    Scheduler m_scheduler;
    ActionManager m_actionManager;
    ViewFactory m_viewFactory;
    std::string m_viewTitle;
    bool m_hasView = false;
    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;
    // The incoming scene of a running fade, and the fade's timing.
    Scene* m_fadeScene = nullptr;
    float m_fadeDuration = 0.0f;
    double m_fadeElapsed = 0.0;
    bool m_fadeSwitched = false;
    Color3B m_fadeColor;

    bool m_animating = true;
    float m_animationInterval = 1.0f / 60.0f;
    uint64_t m_totalFrames = 0;

    Size m_frameSize{640.0f, 1136.0f};
    Size m_designSize{640.0f, 1136.0f};
    ResolutionPolicy m_policy = ResolutionPolicy::eFixedHeight;
    Size m_visibleSize{640.0f, 1136.0f};
    float m_contentScale = 1.0f;
    bool m_letterboxed = false;
    Letterbox m_letterbox;
    Color4B m_clearColor{0, 0, 0, 255};
};

} // namespace engine
