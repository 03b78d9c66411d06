// Keyboard play: arrows (or WASD) move a highlight over the queue holds, the gift and the board's
// cells, or over the buttons of the popup on top; Enter or Space picks a piece up, drops it or
// presses a button; R or Tab rotates; Escape puts a lifted piece back, else it is the back key.
// Every action is the touch a finger would make, sent through the engine's input dispatch, so
// the game's rules of dragging, dropping and rotating decide as they do for the mouse.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {
class Widget;
}
class BasePopup;
class GameLayer;
class KeyboardHighlight;
class UIGroup;

class KeyboardCursor : public engine::Node {
public:
    // What a key asks for, whichever key it was.
    enum class Command { eNone, eLeft, eRight, eUp, eDown, eChoose, eRotate, eBack };

    // The places of the game screen, by index: the three holds, the gift, then the board's
    // cells row by row from the bottom, each row from the left.
    static constexpr int kGiftPlace = 3;
    static constexpr int kFirstCellPlace = 4;
    static constexpr int kPlaceCount = kFirstCellPlace + 36;
    static constexpr int kBoardSide = 6;
    static int cellPlace(int column, int row) {
        return kFirstCellPlace + row * kBoardSide + column;
    }
    static constexpr const char* kFollowKey = "keyboardFollow";

    static Command commandOf(engine::KeyCode key);

    KeyboardCursor();
    // Listens to the keys and the mouse as a child of `game`, drawn over its popups.
    static KeyboardCursor* create(GameLayer* game);
    using engine::Node::init;
    bool init(GameLayer* game);

    void onKeyPressed(engine::KeyCode key);
    // The mouse was used: the highlight goes until the next key.
    void onMouseUsed();

    bool isHighlightShown() const { return m_shown; }
    // The place the highlight is on while no popup is up (while carrying, the cell under the
    // lifted piece's first block).
    int getPlace() const { return m_place; }
    // A piece the keys picked up is being carried over the board.
    bool isCarrying() const;
    // The popup button the highlight is on, or null.
    engine::Widget* getFocusedButton() const;
    // What the highlight frames now, in world points; false when it frames nothing.
    bool highlightTarget(engine::Rect& rect) const;

    bool isTimerIdle(const std::string& key) const override;
    // The follow callback runs every tick; the frame loop asks this of every-tick callbacks.
    bool isIdle() const override { return isTimerIdle(kFollowKey); }

protected:
    ~KeyboardCursor() override;

private:
    void installListeners();
    void follow();
    void refreshHighlight();

    // ---- The game screen ----
    void gameCommand(Command command);
    std::vector<engine::Vec2> placeCentres(bool cellsOnly) const;
    engine::Rect placeRect(int place) const;
    engine::Vec2 placeCentre(int place) const;
    void movePlace(Command command);
    void choose();
    void rotate();
    void pickUp(int place);
    void drop();
    void putBack();
    // Moves the finger so the carried piece's first block lies over the highlighted cell.
    void aim();
    int startCellFor(int place) const;

    // ---- Popups ----
    void popupCommand(Command command);
    std::vector<engine::Widget*> popupButtons(const BasePopup* popup) const;
    void focusFirstButton(const BasePopup* popup);

    // ---- Touches ----
    void touchBegan(const engine::Vec2& at);
    void touchMoved(const engine::Vec2& at);
    void touchEnded(const engine::Vec2& at);
    void tapAt(const engine::Vec2& at);

    // The parent; it outlives its children.
    GameLayer* m_game = nullptr;
    KeyboardHighlight* m_highlight = nullptr;
    bool m_shown = false;
    int m_place = 1;
    // The last board cell the highlight was on, where a lifted piece goes first; -1 for none.
    int m_lastCell = -1;
    bool m_carrying = false;
    engine::RefPtr<UIGroup> m_piece;
    int m_source = 1;
    engine::Vec2 m_start;
    engine::Vec2 m_finger;
    // The popup the focus belongs to (compared, never used through) and its focused button.
    const BasePopup* m_popup = nullptr;
    engine::RefPtr<engine::Widget> m_button;
};
