// The note at the bottom of the screen while the game is not being saved.
#include "app/SaveNoticeBanner.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/OverlayText.h"

namespace {

const engine::Color4B kStripColor{120, 24, 24, 220};
// The font's line is about 60 points high; the note stays small.
constexpr float kTextScale = 0.36f;

} // namespace

SaveNoticeBanner::SaveNoticeBanner() = default;

SaveNoticeBanner::~SaveNoticeBanner() {
    takeDown();
}

void SaveNoticeBanner::show(const std::string& text) {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (text.empty() || scene == nullptr) {
        takeDown();
        return;
    }
    if (m_node && m_node->getParent() == scene && text == m_text) {
        return;
    }
    takeDown();
    const float width = engine::Director::shared().getVisibleSize().width;
    engine::LayerColor* strip = engine::LayerColor::create(kStripColor, width, kHeight);
    if (strip == nullptr) {
        return;
    }
    strip->setName(kName);
    // Without the font the red strip alone still says that something is wrong, and the
    // terminal line says what.
    if (engine::Label* label = host::OverlayText::create(text, kTextScale)) {
        label->setPosition(width / 2.0f, kHeight / 2.0f);
        strip->addChild(label);
    }
    scene->addChild(strip, kZOrder);
    m_node = strip;
    m_text = text;
}

engine::Node* SaveNoticeBanner::node() const {
    return m_node && m_node->getParent() != nullptr ? m_node.get() : nullptr;
}

void SaveNoticeBanner::takeDown() {
    if (m_node) {
        if (m_node->getParent() != nullptr) {
            m_node->removeFromParent();
        }
        m_node.reset();
    }
    m_text.clear();
}
