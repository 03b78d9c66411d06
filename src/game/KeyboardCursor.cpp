// Keyboard play: keys to highlight steps and to the touches a finger makes.
#include "game/KeyboardCursor.h"

#include "common/CSBHelper.h"
#include "engine/base/CreateObject.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerMouse.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "game/FocusMap.h"
#include "game/GameLayer.h"
#include "game/KeyboardHighlight.h"
#include "popups/BasePopup.h"
#include "views/BoardCellGeometry.h"
#include "views/UIBoard.h"
#include "views/UIBonusBlockArea.h"
#include "views/UIGroup.h"
#include "views/UIWaitingCardArea.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns key presses into moves of a highlighted place or popup button, and into the touches of a
// single finger sent through the event dispatcher. A press is mapped by commandOf(), handled by
// popupCommand() when a popup is on top and by gameCommand() otherwise, and ends in
// refreshHighlight(). A carry begins in pickUp(), is steered by aim() and ends in drop() or
// putBack(); these share m_carrying, m_piece, m_source, m_place and m_finger. Between presses
// follow() repeats the aiming and framing, and isTimerIdle() reports when that would change
// nothing.
constexpr int kFinger = engine::EventDispatcher::kMouseTouchId;
// The first move of a pick-up: far enough past the drag threshold to lift the piece.
constexpr float kLiftMove = 2.0f * GameLayer::kDragThreshold;
// A move of the finger smaller than this is not worth a touch report.
constexpr float kAimSlack = 0.01f;
// The gift's frame, in board cell pitches.
constexpr float kGiftFrameCells = 1.1f;
// Buttons whose centres are this close in height read as one row.
constexpr float kButtonRowTolerance = 30.0f;
// The button a popup's focus starts on, first found first.
const char* const kFirstButtons[] = {"BtnResume", "BtnReplay", "BtnPlayOn", "BtnWatchAds",
                                     "BtnTryIt"};
// Indexed by place 0 to 2 in placeRect(), so the order has to match the order of the holds.
const char* const kHoldFrames[] = {"SprHoldLeft", "SprHoldCenter", "SprHoldRight"};

engine::EventDispatcher& input() {
    return engine::Director::shared().getEventDispatcher();
}

engine::Rect worldRectOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
}

engine::Vec2 centreOf(const engine::Rect& rect) {
    return {rect.getMidX(), rect.getMidY()};
}

engine::Rect squareAround(const engine::Vec2& centre, float side) {
    return {centre.x - side * 0.5f, centre.y - side * 0.5f, side, side};
}

// A node's own visible flag says nothing of its ancestors, so the walk goes up to the root and one
// hidden parent is enough to fail.
bool shownWithItsParents(const engine::Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

// Walks the tree depth first. A pressable widget is not searched further, while a disabled one is
// treated as a plain container and its children are still visited. The result follows child order,
// not screen position, so callers sort by centre where position matters.
void collectButtons(engine::Node* node, std::vector<engine::Widget*>& out) {
    for (engine::Node* child : node->getChildren()) {
        auto* widget = dynamic_cast<engine::Widget*>(child);
        const bool pressable = widget != nullptr &&
                               (dynamic_cast<engine::Button*>(child) != nullptr ||
                                dynamic_cast<engine::CheckBox*>(child) != nullptr) &&
                               widget->isEnabled() && widget->isTouchEnabled();
        if (pressable) {
            if (shownWithItsParents(widget)) {
                out.push_back(widget);
            }
            continue;
        }
        collectButtons(child, out);
    }
}

// Everything but left, right and up falls to eDown, so callers test isStep() first.
FocusMap::Direction directionOf(KeyboardCursor::Command command) {
    switch (command) {
    case KeyboardCursor::Command::eLeft:
        return FocusMap::Direction::eLeft;
    case KeyboardCursor::Command::eRight:
        return FocusMap::Direction::eRight;
    case KeyboardCursor::Command::eUp:
        return FocusMap::Direction::eUp;
    default:
        return FocusMap::Direction::eDown;
    }
}

bool isStep(KeyboardCursor::Command command) {
    return command == KeyboardCursor::Command::eLeft ||
           command == KeyboardCursor::Command::eRight || command == KeyboardCursor::Command::eUp ||
           command == KeyboardCursor::Command::eDown;
}

} // namespace

// Several keys share one command. An unmapped key gives eNone, on which onKeyPressed() returns
// before it shows the highlight.
KeyboardCursor::Command KeyboardCursor::commandOf(engine::KeyCode key) {
    using engine::KeyCode;
    switch (key) {
    case KeyCode::eLeft:
    case KeyCode::eA:
        return Command::eLeft;
    case KeyCode::eRight:
    case KeyCode::eD:
        return Command::eRight;
    case KeyCode::eUp:
    case KeyCode::eW:
        return Command::eUp;
    case KeyCode::eDown:
    case KeyCode::eS:
        return Command::eDown;
    case KeyCode::eEnter:
    case KeyCode::eSpace:
        return Command::eChoose;
    case KeyCode::eR:
    case KeyCode::eTab:
        return Command::eRotate;
    case KeyCode::eBack:
        return Command::eBack;
    default:
        return Command::eNone;
    }
}

KeyboardCursor::KeyboardCursor() = default;

KeyboardCursor::~KeyboardCursor() = default;

KeyboardCursor* KeyboardCursor::create(GameLayer* game) {
    return engine::createObject<KeyboardCursor>(game);
}

// The game and the highlight are set before the listeners and the timer are installed, because
// those callbacks use both without a null check.
bool KeyboardCursor::init(GameLayer* game) {
    if (!engine::Node::init() || game == nullptr) {
        return false;
    }
    m_game = game;
    m_highlight = KeyboardHighlight::create();
    if (m_highlight == nullptr) {
        return false;
    }
    m_highlight->setVisible(false);
    addChild(m_highlight);
    installListeners();
    // Scheduled under the same key that isTimerIdle() answers for; with another key the idle
    // answer would no longer describe this callback.
    schedule([this](float) { follow(); }, kFollowKey);
    return true;
}

void KeyboardCursor::installListeners() {
    engine::EventListenerKeyboard* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::KeyCode key) { onKeyPressed(key); };
    input().addEventListenerWithSceneGraphPriority(keys, this);
    engine::EventListenerMouse* mouse = engine::EventListenerMouse::create();
    mouse->onMouseUsed = [this] { onMouseUsed(); };
    input().addEventListenerWithSceneGraphPriority(mouse, this);
}

// ---- Keys ----

void KeyboardCursor::onKeyPressed(engine::KeyCode key) {
    if (key == engine::KeyCode::ePause) {
        // The window's pause, not a player's key: the game decides, the highlight stays as it is.
        m_game->onKeyPressed(key);
        return;
    }
    const Command command = commandOf(key);
    if (command == Command::eNone) {
        return;
    }
    // Retained: a press may end the scene this cursor belongs to.
    const engine::RefPtr<KeyboardCursor> keepAlive(this);
    // Set before the command runs, so a key that moves nothing still brings the highlight back
    // after the mouse hid it.
    m_shown = true;
    // Decided once per press: a key that closes a popup is not also played on the game screen
    // beneath it.
    if (m_game->getTopPopup() != nullptr) {
        popupCommand(command);
    } else {
        gameCommand(command);
    }
    refreshHighlight();
}

void KeyboardCursor::onMouseUsed() {
    // Only what is shown changes: a mouse button that ends the touch the keys were holding ends
    // it through the dispatcher, which isCarrying() sees.
    m_shown = false;
    refreshHighlight();
}

bool KeyboardCursor::isCarrying() const {
    // m_carrying alone is only what the cursor believes. The drag can end without a key, so the
    // game must still be dragging this very piece and the dispatcher must still have a touch in
    // progress.
    return m_carrying && m_piece && m_game->getIsDragging() &&
           m_game->getTouchedGroup() == m_piece.get() && input().hasTouchInProgress();
}

// ---- The game screen ----

void KeyboardCursor::gameCommand(Command command) {
    // Clears a carry that ended behind the cursor's back before the command is chosen. Otherwise
    // Escape would go to putBack() for a piece no longer held, instead of reaching the game as the
    // back key.
    if (!isCarrying()) {
        m_carrying = false;
    }
    if (isStep(command)) {
        movePlace(command);
    } else if (command == Command::eChoose) {
        choose();
    } else if (command == Command::eRotate) {
        rotate();
    } else if (command == Command::eBack) {
        if (m_carrying) {
            putBack();
        } else {
            m_game->onKeyPressed(engine::KeyCode::eBack);
        }
    }
}

void KeyboardCursor::movePlace(Command command) {
    if (m_carrying) {
        // While carrying, only cells are candidates, so the highlight cannot step onto a hold or
        // the gift. This list starts at the first cell, hence the shift by kFirstCellPlace: place
        // 17 is index 13, and a step to index 14 gives place 18.
        const std::vector<engine::Vec2> cells = placeCentres(true);
        const int from = m_place - kFirstCellPlace;
        m_place = kFirstCellPlace + FocusMap::step(cells, from, directionOf(command));
        m_lastCell = m_place;
        aim();
        return;
    }
    // The full list includes the holds and the gift, so here an index is the place itself and
    // needs no shift.
    m_place = FocusMap::step(placeCentres(false), m_place, directionOf(command));
    if (m_place >= kFirstCellPlace) {
        m_lastCell = m_place;
    }
}

void KeyboardCursor::choose() {
    if (m_carrying) {
        drop();
    } else if (m_place < kFirstCellPlace) {
        // Reached only from a hold or the gift; choosing a board cell with nothing lifted does
        // nothing.
        pickUp(m_place);
    }
}

void KeyboardCursor::rotate() {
    if (m_carrying) {
        // A finger cannot turn a piece it holds: the piece goes home, is tapped and is lifted
        // again over the same cell.
        const int cell = m_place;
        // Both places are copied first because putBack() moves m_place back to the source, which
        // would lose the cell to return to.
        const int source = m_source;
        putBack();
        tapAt(placeCentre(source));
        pickUp(source);
        // The second pick-up can be refused, for instance while the turn is still running. The
        // highlight then stays on the hold instead of jumping to a cell with no piece under it.
        if (m_carrying) {
            m_place = cell;
            aim();
        }
    } else if (m_place < kFirstCellPlace) {
        tapAt(placeCentre(m_place));
    }
}

void KeyboardCursor::pickUp(int place) {
    const engine::Vec2 at = placeCentre(place);
    // The touch has to begin before the game is asked what was touched: getTouchedGroup() is read
    // as the result of this very touch.
    touchBegan(at);
    UIGroup* piece = m_game->getTouchedGroup();
    if (!input().hasTouchInProgress() || piece == nullptr) {
        // Nothing to lift (an empty hold, a locked piece that opened its offer, a turn still
        // running): the touch is a tap there, as a click would be.
        touchEnded(at);
        return;
    }
    m_start = at;
    // Straight up by twice the drag threshold, so that this one move is enough for the game to
    // start dragging.
    m_finger = at + engine::Vec2(0.0f, kLiftMove);
    touchMoved(m_finger);
    // The move started no drag, so the finger is released where it is and the cursor's carry state
    // is left unchanged.
    if (!m_game->getIsDragging()) {
        touchEnded(m_finger);
        return;
    }
    // Flag, piece and cell are all set before aim(), which returns at once unless isCarrying()
    // holds and m_place is a cell.
    m_carrying = true;
    m_piece = piece;
    m_source = place;
    m_place = startCellFor(place);
    m_lastCell = m_place;
    aim();
}

int KeyboardCursor::startCellFor(int place) const {
    // A remembered cell wins over the geometry, so pieces lifted one after another start where the
    // last one was aimed.
    if (m_lastCell >= kFirstCellPlace) {
        return m_lastCell;
    }
    // The bottom-row cell above the hold (the top-row one below the gift).
    std::vector<engine::Vec2> centres = placeCentres(true);
    // The start is appended after the 36 cells, so it has index 36 and the cells keep 0 to 35. A
    // step that lands on index 2 gives place 6; a step that finds nothing returns 36 itself, and
    // the lower left cell, place 4, is used.
    centres.push_back(placeCentre(place));
    const int from = static_cast<int>(centres.size()) - 1;
    const FocusMap::Direction toBoard =
        place == kGiftPlace ? FocusMap::Direction::eDown : FocusMap::Direction::eUp;
    const int cell = FocusMap::step(centres, from, toBoard);
    return cell == from ? cellPlace(0, 0) : kFirstCellPlace + cell;
}

void KeyboardCursor::aim() {
    // follow() calls this on the strength of m_carrying alone, so a drag that has ended in the
    // meantime is caught here, before a move is sent.
    if (!isCarrying() || m_place < kFirstCellPlace) {
        return;
    }
    const int cell = m_place - kFirstCellPlace;
    engine::Vec2 corrected;
    // Cells are numbered row by row: index 13 is column 13 % 6 = 1 and row 13 / 6 = 2. The game
    // works out the finger position from the present one; when it gives none, the finger stays
    // put.
    if (!m_game->fingerForDrop(cell % kBoardSide, cell / kBoardSide, m_finger, corrected)) {
        return;
    }
    // The finger stays on the screen; a piece that cannot reach the cell lands where it can.
    corrected.y = std::max(corrected.y, 0.0f);
    corrected.x = std::max(corrected.x, 0.0f);
    // With follow() aiming again and again, this keeps a finger already in position from sending
    // the same move each time.
    if (corrected.distance(m_finger) > kAimSlack) {
        m_finger = corrected;
        touchMoved(m_finger);
    }
}

void KeyboardCursor::drop() {
    // Aims once more, so the release uses the cell's present position and not the one from the
    // last tick.
    aim();
    // Cleared before the release, so whatever runs during it already sees isCarrying() as false.
    m_carrying = false;
    const int dropCell = m_place;
    touchEnded(m_finger);
    // The highlight returns to the hold the piece came from, while the cell is kept as the start
    // for the next pick-up.
    m_place = m_source;
    m_lastCell = dropCell;
    m_piece.reset();
}

void KeyboardCursor::putBack() {
    // Let go below the board, where no piece fits: the game sends it home.
    m_finger = engine::Vec2(m_start.x, 0.0f);
    // The move comes before the release so that the game has the piece at the bottom when the
    // touch ends. m_lastCell is left alone, so lifting the piece again returns to the same cell.
    touchMoved(m_finger);
    m_carrying = false;
    touchEnded(m_finger);
    m_place = m_source;
    m_piece.reset();
}

std::vector<engine::Vec2> KeyboardCursor::placeCentres(bool cellsOnly) const {
    std::vector<engine::Vec2> centres;
    // Order is what callers rely on: entry i is place i in the full list of 40, and place i + 4 in
    // the list of 36 cells.
    for (int place = cellsOnly ? kFirstCellPlace : 0; place < kPlaceCount; ++place) {
        centres.push_back(placeCentre(place));
    }
    return centres;
}

// Answers in world points, the space touches are sent in. A missing view gives a default point
// instead of a null access; the gift's centre is its node's own origin.
engine::Vec2 KeyboardCursor::placeCentre(int place) const {
    if (place < kGiftPlace) {
        const UIWaitingCardArea* queue = m_game->getWaitingArea();
        return queue != nullptr ? queue->convertToWorldSpace(UIWaitingCardArea::holdPosition(place))
                                : engine::Vec2();
    }
    if (place == kGiftPlace) {
        const UIBonusBlockArea* gift = m_game->getBonusArea();
        return gift != nullptr ? gift->convertToWorldSpace(engine::Vec2()) : engine::Vec2();
    }
    const UIBoard* board = m_game->getBoard();
    const int cell = place - kFirstCellPlace;
    return board != nullptr ? board->convertToWorldSpace(UIBoard::getPositionByColRow(
                                  cell % kBoardSide, cell / kBoardSide))
                            : engine::Vec2();
}

engine::Rect KeyboardCursor::placeRect(int place) const {
    const UIBoard* board = m_game->getBoard();
    const float pitch = BoardCellGeometry::cellPitch();
    // One cell is sent through the board's transform so that its scale counts: a board drawn at
    // half size gives half the pitch.
    const float cellSide =
        board != nullptr
            ? board->getNodeToWorldTransform().apply(engine::Rect(0, 0, pitch, pitch)).size.width
            : pitch;
    if (place < kGiftPlace) {
        const engine::Node* frame =
            CSBHelper::seekNodeByName(m_game->getRootNode(), kHoldFrames[place]);
        if (frame != nullptr) {
            return worldRectOf(frame);
        }
        // Without the named frame node the hold still gets a highlight, a square one and a half
        // cells wide.
        return squareAround(placeCentre(place), cellSide * 1.5f);
    }
    if (place == kGiftPlace) {
        return squareAround(placeCentre(place), cellSide * kGiftFrameCells);
    }
    return squareAround(placeCentre(place), cellSide);
}

// ---- Popups ----

void KeyboardCursor::popupCommand(Command command) {
    const BasePopup* popup = m_game->getTopPopup();
    // Handled before the focus is looked at, so back works on a popup that has no button to press.
    if (command == Command::eBack) {
        m_game->onKeyPressed(engine::KeyCode::eBack);
        return;
    }
    // The focus is stale when it belongs to another popup or was never set. Enter and Tab carry on
    // with the button just focused, while an arrow stops there.
    if (popup != m_popup || !m_button) {
        focusFirstButton(popup);
        if (isStep(command) || !m_button) {
            // The first key on a new popup only shows where the focus is.
            return;
        }
    }
    // Collected afresh for each key, since buttons may have been hidden or disabled since the last
    // one. If the focused button is gone, the key only moves the focus to a first button and
    // presses nothing.
    const std::vector<engine::Widget*> buttons = popupButtons(popup);
    const auto found = std::find(buttons.begin(), buttons.end(), m_button.get());
    if (found == buttons.end()) {
        focusFirstButton(popup);
        return;
    }
    const int current = static_cast<int>(found - buttons.begin());
    if (isStep(command) || command == Command::eRotate) {
        // Built in the order of `buttons`, so an index from FocusMap is also an index into that
        // list.
        std::vector<engine::Vec2> centres;
        for (engine::Widget* button : buttons) {
            centres.push_back(centreOf(worldRectOf(button)));
        }
        int next = current;
        if (command == Command::eRotate) {
            // Tab walks the buttons in reading order, round.
            const std::vector<int> order = FocusMap::readingOrder(centres, kButtonRowTolerance);
            const auto at = std::find(order.begin(), order.end(), current);
            // Wraps round at the end: with order {2, 0, 1} and current 1, the position is 2, (2 +
            // 1) % 3 is 0, and button 2 comes next.
            next = order[static_cast<std::size_t>((at - order.begin() + 1) %
                                                  static_cast<long>(order.size()))];
        } else {
            next = FocusMap::step(centres, current, directionOf(command));
        }
        m_button = buttons[static_cast<std::size_t>(next)];
        return;
    }
    if (command == Command::eChoose) {
        // Holds its own reference, because the tap may close the popup or change m_button while
        // the widget is still handling the touch.
        const engine::RefPtr<engine::Widget> pressed = m_button;
        tapAt(centreOf(worldRectOf(pressed.get())));
    }
}

std::vector<engine::Widget*> KeyboardCursor::popupButtons(const BasePopup* popup) const {
    std::vector<engine::Widget*> buttons;
    // A popup that is not showing offers no buttons, so it can neither take the focus nor be
    // pressed.
    if (popup != nullptr && popup->isShowing()) {
        collectButtons(const_cast<BasePopup*>(popup), buttons);
    }
    return buttons;
}

void KeyboardCursor::focusFirstButton(const BasePopup* popup) {
    m_popup = popup;
    m_button.reset();
    const std::vector<engine::Widget*> buttons = popupButtons(popup);
    if (buttons.empty()) {
        // Forgetting the popup makes follow() see it as new on its next run, so the focus is set
        // once buttons appear.
        m_popup = nullptr;
        return;
    }
    // Names form the outer loop, so an earlier name wins wherever its button sits in the tree:
    // BtnResume is taken before BtnReplay.
    for (const char* name : kFirstButtons) {
        for (engine::Widget* button : buttons) {
            if (button->getName() == name) {
                m_button = button;
                return;
            }
        }
    }
    std::vector<engine::Vec2> centres;
    for (engine::Widget* button : buttons) {
        centres.push_back(centreOf(worldRectOf(button)));
    }
    // front() needs at least one button, which the early return above ensures.
    m_button = buttons[static_cast<std::size_t>(
        FocusMap::readingOrder(centres, kButtonRowTolerance).front())];
}

engine::Widget* KeyboardCursor::getFocusedButton() const {
    const BasePopup* popup = m_game->getTopPopup();
    if (popup == nullptr || popup != m_popup || !m_button) {
        return nullptr;
    }
    // The remembered button counts only while it is still among the pressable ones, so the frame
    // goes away when it is hidden or disabled.
    const std::vector<engine::Widget*> buttons = popupButtons(popup);
    return std::find(buttons.begin(), buttons.end(), m_button.get()) != buttons.end()
               ? m_button.get()
               : nullptr;
}

// ---- The highlight ----

bool KeyboardCursor::highlightTarget(engine::Rect& rect) const {
    if (!m_shown) {
        return false;
    }
    // With a popup up, a place behind it is never framed, even if the popup has no focused button.
    // `rect` is written only when the result is true.
    if (m_game->getTopPopup() != nullptr) {
        engine::Widget* button = getFocusedButton();
        if (button == nullptr) {
            return false;
        }
        rect = worldRectOf(button);
        return true;
    }
    rect = placeRect(m_place);
    return true;
}

void KeyboardCursor::follow() {
    const BasePopup* popup = m_game->getTopPopup();
    if (popup != nullptr && popup != m_popup && popup->isShowing()) {
        // A popup has its focus ready when it opens, shown or not, so a key does the same
        // whether or not the mouse was used before it.
        focusFirstButton(popup);
    }
    if (m_carrying) {
        aim();
    }
    refreshHighlight();
}

void KeyboardCursor::refreshHighlight() {
    engine::Rect rect;
    const bool framed = highlightTarget(rect);
    m_highlight->setVisible(framed);
    if (!framed) {
        return;
    }
    // Both corners are converted, not just the origin, so this node's scale also reaches the size.
    const engine::Vec2 low = convertToNodeSpace(rect.origin);
    const engine::Vec2 high =
        convertToNodeSpace(rect.origin + engine::Vec2(rect.size.width, rect.size.height));
    const engine::Rect local(low, engine::Size(high.x - low.x, high.y - low.y));
    // Runs on ticks as well as keys; the bars are laid out again only when the rectangle has
    // changed.
    if (local != m_highlight->getFramed()) {
        m_highlight->frame(local);
    }
}

// Idle means that follow() would do nothing now, so each test here mirrors one of its steps:
// aiming, focusing a new popup, showing or hiding, and moving the frame. A step added to follow()
// needs its test here too.
bool KeyboardCursor::isTimerIdle(const std::string& key) const {
    if (key != kFollowKey) {
        return false;
    }
    if (isCarrying()) {
        return false;
    }
    const BasePopup* popup = m_game->getTopPopup();
    if (popup != nullptr && popup != m_popup && popup->isShowing()) {
        return false;
    }
    engine::Rect rect;
    const bool framed = highlightTarget(rect);
    if (framed != m_highlight->isVisible()) {
        return false;
    }
    if (!framed) {
        return true;
    }
    const engine::Vec2 low = convertToNodeSpace(rect.origin);
    return std::fabs(low.x - m_highlight->getFramed().origin.x) < kAimSlack &&
           std::fabs(low.y - m_highlight->getFramed().origin.y) < kAimSlack;
}

// ---- Touches ----

// The keys are what a recording keeps; the touches made from them are made again when the
// keys are played back, so the recording must not hold them as well.
void KeyboardCursor::touchBegan(const engine::Vec2& at) {
    // Begin and end must enclose the dispatch, as in the two methods below, so that only this
    // touch is marked as derived.
    input().beginDerivedInput();
    input().dispatchTouchBegan(kFinger, at);
    input().endDerivedInput();
}

void KeyboardCursor::touchMoved(const engine::Vec2& at) {
    input().beginDerivedInput();
    input().dispatchTouchMoved(kFinger, at);
    input().endDerivedInput();
}

void KeyboardCursor::touchEnded(const engine::Vec2& at) {
    input().beginDerivedInput();
    input().dispatchTouchEnded(kFinger, at);
    input().endDerivedInput();
}

// Begins and ends at the same point with no move between, so the game takes it as a tap and not a
// drag.
void KeyboardCursor::tapAt(const engine::Vec2& at) {
    touchBegan(at);
    touchEnded(at);
}
