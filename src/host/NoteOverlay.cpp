// A small note from the desktop host over the game, closed by a tap or the back key.
#include "host/NoteOverlay.h"

#include "engine/base/CreateObject.h"
#include "engine/nodes/LayerColor.h"
#include "host/OverlayText.h"

#include <algorithm>

namespace host {
namespace {

using engine::Color4B;
using engine::LayerColor;

constexpr float kPanelMaxWidth = 560.0f;
// Also sets the size of the bar that stands in for a line's text: a third of this.
constexpr float kLineHeight = 46.0f;
constexpr float kHeaderHeight = 100.0f;
constexpr float kFooterHeight = 50.0f;
constexpr float kInset = 24.0f;
constexpr float kTextScale = 0.6f;

const Color4B kDimColor{0, 0, 0, 170};
const Color4B kPanelColor{24, 40, 72, 255};
const Color4B kHeaderColor{255, 196, 0, 255};
// Without the font each line is a pale bar, so the note still shows it has something to say.
const Color4B kLineColor{110, 200, 255, 255};

} // namespace

NoteOverlay::NoteOverlay() = default;

NoteOverlay::~NoteOverlay() = default;

// The lines are shown in the order given, one row each; a text too wide for its row is left to
// createFitting, not wrapped onto another row.
NoteOverlay* NoteOverlay::create(const std::string& title, const std::vector<std::string>& lines) {
    return engine::createObject<NoteOverlay>(title, lines);
}

// Sizes the panel from the number of lines, then places everything from its top down. With no
// lines it is just header and footer, 150 high.
bool NoteOverlay::init(const std::string& title, const std::vector<std::string>& lines) {
    if (!Layer::init()) {
        return false;
    }
    setName(kName);
    // A copy of its own, since `lines` is only a reference to the caller's vector.
    m_lines = lines;
    const engine::Size visible = getContentSize();
    addChild(LayerColor::create(kDimColor, visible.width, visible.height));

    const float width = std::min(kPanelMaxWidth, visible.width - 2.0f * kInset);
    // Three lines give 100 + 3 * 46 + 50 = 288.
    const float height =
        kHeaderHeight + static_cast<float>(lines.size()) * kLineHeight + kFooterHeight;
    LayerColor* panel = LayerColor::create(kPanelColor, width, height);
    panel->setPosition((visible.width - width) / 2.0f, (visible.height - height) / 2.0f);
    // Above the dim layer, which was added at the default order.
    addChild(panel, 1);

    LayerColor* header = LayerColor::create(kHeaderColor, width, 8.0f);
    header->setPosition(0.0f, height - 12.0f);
    panel->addChild(header);
    if (engine::Label* titleLabel =
            OverlayText::createFitting(title, 0.9f, width - 2.0f * kInset)) {
        titleLabel->setPosition(width / 2.0f, height - kHeaderHeight / 2.0f);
        panel->addChild(titleLabel, 1);
    }
    for (std::size_t index = 0; index < lines.size(); ++index) {
        // The bottom edge of the line. In a 288 high panel the first of three lines sits at 142
        // and the last at 50, right on top of the footer.
        const float y = height - kHeaderHeight - kLineHeight * static_cast<float>(index + 1);
        addLine(panel, index, lines[index], y, width);
    }
    if (engine::Label* hint = OverlayText::create(kCloseHint, 0.5f)) {
        hint->setPosition(width / 2.0f, kFooterHeight / 2.0f);
        panel->addChild(hint, 1);
    }
    // From here on a click or a closing key takes the note down, and other input stops at it.
    installCloseListeners();
    return true;
}

// The line's node is named and added before its content is chosen, so it exists under its number,
// counted from 1, with or without the font.
void NoteOverlay::addLine(engine::Node* panel, std::size_t index, const std::string& text, float y,
                          float width) {
    engine::Node* line = engine::Node::create();
    line->setName(kLineNamePrefix + std::to_string(index + 1));
    line->setPosition(0.0f, y);
    panel->addChild(line, 1);
    if (engine::Label* label =
            OverlayText::createFitting(text, kTextScale, width - 2.0f * kInset)) {
        label->setPosition(width / 2.0f, kLineHeight / 2.0f);
        line->addChild(label);
        return;
    }
    // A third of the line high and a third up from its bottom, so the bar is centered with equal
    // space above and below. All bars are equally long, 512 on a 560 wide panel, whatever the
    // text's length.
    LayerColor* bar = LayerColor::create(kLineColor, width - 2.0f * kInset, kLineHeight / 3.0f);
    bar->setPosition(kInset, kLineHeight / 3.0f);
    line->addChild(bar);
}

} // namespace host
