// A short note from the desktop host along the bottom of the screen that fades by itself.
#include "host/ToastNote.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/base/CreateObject.h"
#include "engine/nodes/LayerColor.h"
#include "host/OverlayText.h"

namespace host {
namespace {

using engine::Color4B;

constexpr float kLineHeight = 34.0f;
constexpr float kPadding = 14.0f;
constexpr float kInset = 20.0f;
// Along the bottom, over the waiting pieces: clear of the result screen's panel and of the
// save notice's strip at the very edge.
constexpr float kBottomGap = 40.0f;
constexpr float kTextScale = 0.45f;

const Color4B kDoneColor{20, 110, 60, 235};
const Color4B kFailedColor{140, 40, 30, 235};
const Color4B kLineColor{230, 240, 255, 255};

} // namespace

ToastNote::ToastNote() = default;

ToastNote::~ToastNote() = default;

ToastNote* ToastNote::create(const std::vector<std::string>& lines, bool isFailure) {
    return engine::createObject<ToastNote>(lines, isFailure);
}

bool ToastNote::init(const std::vector<std::string>& lines, bool isFailure) {
    if (!Layer::init()) {
        return false;
    }
    setName(kName);
    m_lines = lines;
    const engine::Size visible = getContentSize();
    const float width = visible.width - 2.0f * kInset;
    const float height = static_cast<float>(lines.size()) * kLineHeight + 2.0f * kPadding;
    engine::LayerColor* strip =
        engine::LayerColor::create(isFailure ? kFailedColor : kDoneColor, width, height);
    strip->setPosition(kInset, kBottomGap);
    strip->setCascadeOpacityEnabled(true);
    addChild(strip);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const float y = height - kPadding - kLineHeight * (static_cast<float>(index) + 0.5f);
        engine::Node* line = engine::Node::create();
        line->setName(kLineNamePrefix + std::to_string(index + 1));
        line->setPosition(width / 2.0f, y);
        line->setCascadeOpacityEnabled(true);
        strip->addChild(line);
        if (engine::Label* label =
                OverlayText::createFitting(lines[index], kTextScale, width - 2.0f * kInset)) {
            line->addChild(label);
        } else {
            // Without the font a pale bar per line; the terminal says the words.
            engine::LayerColor* bar =
                engine::LayerColor::create(kLineColor, width - 4.0f * kInset, kLineHeight / 3.0f);
            bar->setPosition(-(width - 4.0f * kInset) / 2.0f, -kLineHeight / 6.0f);
            line->addChild(bar);
        }
    }
    strip->runAction(engine::Sequence::create(engine::DelayTime::create(kSeconds - kFadeSeconds),
                                              engine::FadeOut::create(kFadeSeconds)));
    runAction(engine::Sequence::create(engine::DelayTime::create(kSeconds),
                                       engine::RemoveSelf::create()));
    return true;
}

} // namespace host
