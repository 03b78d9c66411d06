// The speech bubble of the tutorials: what the current step asks the player to do, and in the
// ads tutorial why the other pieces do not move.
#pragma once

#include "engine/base/RefPtr.h"

#include <string>

namespace engine {
class Node;
}

// Wraps the bubble of the main layout ("SprBgTutorial" with its text "TxtTutorial"); a layout
// without them makes every call do nothing.
class TutorialBubble {
public:
    static constexpr const char* kBubbleName = "SprBgTutorial";
    static constexpr const char* kTextName = "TxtTutorial";
    // While the ads-tutorial piece waits in the queue, only it takes a touch.
    static constexpr const char* kAdsTutorialText = "Tap the video piece first!";

    // The text of a step of the first tutorial; empty for a step it does not play.
    static std::string textForStep(int step);

    void attach(engine::Node* layoutRoot);
    // Shows the bubble with the text of the step (hidden for a step without one).
    void showStep(int step);
    void showAdsTutorial();
    void hide();
    // The text shown now; empty while the bubble is hidden.
    std::string getShownText() const;

private:
    void show(const std::string& text);

    engine::RefPtr<engine::Node> bubble;
    engine::RefPtr<engine::Node> text;
};
