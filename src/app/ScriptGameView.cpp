// Looking at the running game for scripts.
#include "app/ScriptGameView.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutLoader.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "popups/PopupManager.h"
#include "views/UIBoard.h"
#include "views/UIBonusBlockArea.h"
#include "views/UIGroup.h"
#include "views/UIWaitingCardArea.h"

#include <cstdlib>

namespace {

// The words a script writes for its popup check. ePopupNone leaves the switch by its break, so it
// and a value without a case both come out as "none". There is no default, so compilers that check
// enum switches can point out a newly added popup type.
const char* popupName(ePopupType type) {
    switch (type) {
    case ePopupPause:
        return "pause";
    case ePopupPlayOn:
        return "playon";
    case ePopupGameover:
        return "gameover";
    case ePopupChance:
        return "chance";
    case ePopupNone:
        break;
    }
    return "none";
}

// Both sides are compared as text, so a script must write a value just as the game prints it: "07"
// does not match a score of 7. With "120" expected and "90" seen, the failure reads "the score is
// 90, not 120"; on a match `failure` is left alone.
bool compare(const std::string& what, const std::string& expected, const std::string& seen,
             std::string& failure) {
    if (seen == expected) {
        return true;
    }
    failure = what + " is " + seen + ", not " + expected;
    return false;
}

// The centre of a node's content, in design points.
engine::Vec2 centreOf(const engine::Node* node) {
    // Half the size is a point in the node's own space, (100, 40) for a node of 200 by 80, so it
    // still has to be converted to world space.
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

// The popup on top is searched before the game's root node, so a name found in both means the
// popup's node. A name the popup lacks is still found on the game screen behind it. Null when
// neither has it.
engine::Node* findOnScreen(GameLayer& game, const std::string& name) {
    if (BasePopup* top = PopupManager::getInstance()->getTheLastPopup()) {
        if (engine::Node* found = engine::LayoutLoader::findNodeByName(top, name)) {
            return found;
        }
    }
    return game.getRootNode() != nullptr
               ? engine::LayoutLoader::findNodeByName(game.getRootNode(), name)
               : nullptr;
}

} // namespace

// `location` is written only on success and `error` only on failure. Places are looked up at the
// moment of the call, so the same point can give another location once frames have run.
bool ScriptGameView::pointOf(const ScriptPoint& point, engine::Vec2& location, std::string& error) {
    using Kind = ScriptPoint::Kind;
    // Plain coordinates need no game layer, so a script can touch the screen even while no game is
    // running.
    if (point.kind == Kind::eAt) {
        location = engine::Vec2(point.x, point.y);
        return true;
    }
    GameLayer* game = GameScene::runningGameLayer();
    if (game == nullptr) {
        error = "the game screen is not running";
        return false;
    }
    switch (point.kind) {
    case Kind::eHold:
        if (UIWaitingCardArea* queue = game->getWaitingArea()) {
            location = queue->convertToWorldSpace(UIWaitingCardArea::holdPosition(point.index));
            return true;
        }
        error = "there is no queue";
        return false;
    case Kind::eGift:
        if (UIBonusBlockArea* gift = game->getBonusArea()) {
            location = gift->convertToWorldSpace(engine::Vec2());
            return true;
        }
        error = "there is no gift slot";
        return false;
    case Kind::eCell:
        if (UIBoard* board = game->getBoard()) {
            location =
                board->convertToWorldSpace(UIBoard::getPositionByColRow(point.column, point.row));
            return true;
        }
        error = "there is no board";
        return false;
    case Kind::eNode:
        if (engine::Node* node = findOnScreen(*game, point.name)) {
            location = centreOf(node);
            return true;
        }
        error = "nothing called " + point.name + " is on the screen";
        return false;
    // Answered before the switch; it is listed so that the switch names each Kind without a
    // default.
    case Kind::eAt:
        break;
    }
    return false;
}

// The words are indexed without a count check here, so the caller must pass as many as the subject
// needs: two for most, four for a cell. The order of the tests matters, as each group needs more
// of the game than the one before: nothing for popup, the layer for score, best and touch, the
// board for the rest.
bool ScriptGameView::check(const std::vector<std::string>& words, std::string& failure) {
    const std::string& subject = words[0];
    if (subject == "popup") {
        return compare("the popup on top", words[1],
                       popupName(PopupManager::getInstance()->getTheLastPopupType()), failure);
    }
    GameLayer* game = GameScene::runningGameLayer();
    if (game == nullptr) {
        failure = "the game screen is not running";
        return false;
    }
    const BlockDataManager& state = game->getDataManager();
    if (subject == "score") {
        return compare("the score", words[1], std::to_string(state.getCurrScore()), failure);
    }
    if (subject == "best") {
        return compare("the best score", words[1], std::to_string(state.getHiScore()), failure);
    }
    if (subject == "touch") {
        return compare("touch", words[1], game->getTouchEnabled() ? "on" : "off", failure);
    }
    UIBoard* board = game->getBoard();
    if (board == nullptr) {
        failure = "there is no board";
        return false;
    }
    const Board cells = board->getBoardData();
    if (subject == "free") {
        return compare("the free cell count", words[1], std::to_string(cells.getFreeBlockCount()),
                       failure);
    }
    // Whatever subject is left is taken as a cell: "cell 2 5 M" looks at column 2, row 5 and
    // expects the symbol "M".
    const int column = std::atoi(words[1].c_str());
    const int row = std::atoi(words[2].c_str());
    return compare("cell " + words[1] + " " + words[2], words[3],
                   ScriptGameView::cellSymbol(cells(column, row)), failure);
}

// Also used by ScriptRunner for saved boards, so a cell is written the same way in live and saved
// checks.
std::string ScriptGameView::cellSymbol(const Block& block) {
    // Tested first, so the number of an invalid block never reaches the switch.
    if (block.isInvalidBlock()) {
        return ".";
    }
    switch (block.num) {
    case eBlockNumM:
        return "M";
    case eBlockNumLine:
        return "L";
    case eBlockNumGolden:
        return "G";
    default:
        return std::to_string(static_cast<int>(block.num));
    }
}
