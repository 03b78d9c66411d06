// The tutorial's speech bubble and its text per step.
#include "game/TutorialBubble.h"

#include "common/CSBHelper.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextBMFont.h"

#include <iterator>

namespace {

// One line per step of the first tutorial, saying what that step asks for: the single 1 joins
// three 1s, the triple must be turned by taps before it fits, and the 6 makes an M block.
const char* const kStepTexts[] = {
    "Merge 3 of a kind!",
    "Tap the piece to turn it!",
    "Three 6s make an M block!",
};

} // namespace

std::string TutorialBubble::textForStep(int step) {
    if (step < 0 || step >= static_cast<int>(std::size(kStepTexts))) {
        return std::string();
    }
    return kStepTexts[step];
}

void TutorialBubble::attach(engine::Node* layoutRoot) {
    bubble = CSBHelper::seekNodeByName(layoutRoot, kBubbleName);
    text = bubble ? CSBHelper::seekNodeByName(bubble.get(), kTextName) : nullptr;
}

void TutorialBubble::showStep(int step) {
    const std::string line = textForStep(step);
    if (line.empty()) {
        hide();
        return;
    }
    show(line);
}

void TutorialBubble::showAdsTutorial() {
    show(kAdsTutorialText);
}

void TutorialBubble::hide() {
    if (bubble) {
        bubble->setVisible(false);
    }
}

std::string TutorialBubble::getShownText() const {
    if (!bubble || !bubble->isVisible()) {
        return std::string();
    }
    const auto* label = dynamic_cast<const engine::TextBMFont*>(text.get());
    return label != nullptr ? label->getString() : std::string();
}

void TutorialBubble::show(const std::string& line) {
    if (!bubble) {
        return;
    }
    if (auto* label = dynamic_cast<engine::TextBMFont*>(text.get())) {
        label->setString(line);
    }
    bubble->setVisible(true);
}
