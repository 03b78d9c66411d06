// Waiting queue view: the holds and their record, the hit test, the hold a bonus piece takes,
// the swaps and removals, the video locks and the ads-tutorial piece.
#include "views/UIWaitingCardArea.h"

#include "PieceAreaTest.h"
#include "ViewTestSupport.h"
#include "common/GameManager.h"
#include "engine/scene/Director.h"
#include "views/UIBlock.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using pieceareatest::numbersOf;
using pieceareatest::pieceOf;

// Where the queue node sits in the scene, so that the hit test has a conversion to make.
const engine::Vec2 kQueueOrigin(320.0f, 200.0f);

// Passing an empty `Group()` for a hold is how the tests ask for that hold to start empty.
WaitingQueueArea queueOf(const Group& a, const Group& b, const Group& c) {
    WaitingQueueArea area;
    area.setGroup(0, a);
    area.setGroup(1, b);
    area.setGroup(2, c);
    return area;
}

// The tests check two things kept side by side for each hold: the view from `getGroupAt` and the
// recorded piece from `getAreaData`. The two can differ, for example after an empty piece is added
// or before `initQueues`, so many tests check both.
class UIWaitingCardAreaTest : public pieceareatest::PieceAreaTest {
protected:
    // The game manager is a singleton, so a flag changed by one test would still be set in the
    // next. Both flags are put back here, after the base set-up. With these values a flagged piece
    // arrives unlocked, and the ads tutorial may still mark a piece that is playable.
    void SetUp() override {
        PieceAreaTest::SetUp();
        GameManager::getInstance()->tutorialDone = true;
        GameManager::getInstance()->adsTutorialDone = false;
    }

    // The helper returns a pointer, and gtest's fatal `ASSERT_` macros work only in functions
    // returning void. That is why it uses `EXPECT_NE` with a null check of its own. Passing false
    // for `withEffects` gives a queue that was never handed the effects node.
    UIWaitingCardArea* makeQueue(const WaitingQueueArea& area, bool withEffects = true) {
        UIWaitingCardArea* queue = UIWaitingCardArea::create(area);
        EXPECT_NE(queue, nullptr);
        if (queue != nullptr) {
            queue->setPosition(kQueueOrigin);
            scene->addChild(queue);
            if (withEffects) {
                queue->setEffectNode(effects);
            }
        }
        return queue;
    }

    // Hold i carries the number i + 1, which later checks such as `hold + 1` rely on.
    UIWaitingCardArea* threeSingles() {
        return makeQueue(queueOf(pieceOf({1}), pieceOf({2}), pieceOf({3})));
    }

    // A touch at `offset` from the resting centre of hold i, in world space.
    static engine::Vec2 touchAt(int hold, const engine::Vec2& offset) {
        // `holdPosition` is relative to the queue node, so the node's place in the scene is added
        // by hand. Hold 0 rests at (-215, 0), which gives a touch at (105, 200) for a zero offset.
        // The sum uses the constant origin and does not follow a queue that is moved later.
        return kQueueOrigin + UIWaitingCardArea::holdPosition(hold) + offset;
    }

    // Gives one entry per hold, with null for an empty one, so a position in the vector is a hold
    // number. `getGroups` leaves empty holds out and cannot be used that way. The pointers are not
    // retained and serve to compare identity before and after a call.
    static std::vector<UIGroup*> viewsOf(const UIWaitingCardArea* queue) {
        return {queue->getGroupAt(0), queue->getGroupAt(1), queue->getGroupAt(2)};
    }
};

// ---- Holds and record -------------------------------------------------------------------------

TEST_F(UIWaitingCardAreaTest, CreateRestsEachPieceInItsHoldAtHalfScale) {
    UIWaitingCardArea* queue = makeQueue(queueOf(pieceOf({1}), Group(), pieceOf({4, 5})));
    advance(0.6); // the appear animation

    EXPECT_EQ(queue->getGroupAt(1), nullptr);
    // The empty hold adds no placeholder child, so two pieces make two children.
    EXPECT_EQ(queue->getChildrenCount(), 2u);
    const int holds[] = {0, 2};
    for (int hold : holds) {
        UIGroup* view = queue->getGroupAt(hold);
        // The fatal check stops the test before a null view is dereferenced below.
        ASSERT_NE(view, nullptr) << hold;
        EXPECT_EQ(view->getParent(), queue);
        EXPECT_EQ(view->getSourceArea(), eSourceWaitingQueue);
        EXPECT_FLOAT_EQ(view->getInitScale(), 0.5f);
        EXPECT_NEAR(view->getScale(), 0.5f, 1e-5f);
        EXPECT_EQ(view->getInitPosition(), view->getPosition());
        EXPECT_EQ(numbersOf(view->getGroupData()), numbersOf(queue->getAreaData()[hold]));
    }
    EXPECT_EQ(queue->getGroupAt(0)->getPosition(), engine::Vec2(-215.0f, 0.0f));
    // The piece keeps the place of its own hold: with hold 1 empty, hold 2 still rests at 215 and
    // does not move towards the centre.
    EXPECT_EQ(queue->getGroupAt(2)->getPosition(), engine::Vec2(215.0f, 0.0f));
    EXPECT_EQ(numbersOf(queue->getAreaData()[2]), (std::vector<int>{4, 5}));
    EXPECT_FALSE(queue->getHasTutAds());
    EXPECT_FALSE(queue->isEmpty());
}

TEST_F(UIWaitingCardAreaTest, HoldsSpreadWithTheScreenScaleRatio) {
    // The window is set before the queue is created, so the holds are laid out for the narrow
    // screen. The outer holds come in from 215 to 172, a factor of 0.8, while the middle one stays
    // at 0.
    viewtest::useScreen(viewtest::kNarrowWindow.pixelWidth, viewtest::kNarrowWindow.pixelHeight);
    UIWaitingCardArea* queue = threeSingles();

    const float expectedX[] = {-172.0f, 0.0f, 172.0f};
    for (int hold = 0; hold < 3; ++hold) {
        const engine::Vec2 position = queue->getGroupAt(hold)->getPosition();
        EXPECT_NEAR(position.x, expectedX[hold], 1e-3f) << hold;
        EXPECT_EQ(position.y, 0.0f) << hold;
    }
}

TEST_F(UIWaitingCardAreaTest, AddGroupAtOutsideTheHoldsGivesNullAndChangesNothing) {
    UIWaitingCardArea* queue = threeSingles();
    const std::vector<UIGroup*> before = viewsOf(queue);

    // These are the two values just outside the valid range of 0 to 2, one on either side.
    for (int index : {3, -1}) {
        EXPECT_EQ(queue->addGroupAt(pieceOf({6}), index), nullptr) << index;
    }
    EXPECT_EQ(viewsOf(queue), before);
    EXPECT_EQ(queue->getChildrenCount(), 3u);
    for (int hold = 0; hold < 3; ++hold) {
        EXPECT_EQ(numbersOf(queue->getAreaData()[hold]), std::vector<int>{hold + 1});
    }
}

TEST_F(UIWaitingCardAreaTest, AnEmptyPieceIsRecordedButLeavesTheHoldsViewInPlace) {
    UIWaitingCardArea* queue = threeSingles();
    UIGroup* resting = queue->getGroupAt(1);

    // Null comes back here as it does for a bad index, but this call does change the record. Hold
    // 1 is then empty in the record while its old view still rests there, so a null result does
    // not mean that nothing happened.
    EXPECT_EQ(queue->addGroupAt(Group(), 1), nullptr);
    EXPECT_EQ(queue->getGroupAt(1), resting);
    EXPECT_EQ(resting->getParent(), queue);
    EXPECT_TRUE(queue->getAreaData()[1].isEmpty());
}

// Callers empty a hold first; one that does not still leaves no stray view in the node.
TEST_F(UIWaitingCardAreaTest, APieceAddedToAnOccupiedHoldTakesThePlaceOfTheRestingOne) {
    UIWaitingCardArea* queue = threeSingles();
    UIGroup* resting = queue->getGroupAt(1);
    // The extra reference keeps the old view alive once the queue lets go of it, so that its
    // parent can still be read. The release at the end balances it.
    resting->retain();

    UIGroup* added = queue->addGroupAt(pieceOf({5, 5}), 1);

    EXPECT_EQ(queue->getGroupAt(1), added);
    EXPECT_EQ(resting->getParent(), nullptr);
    EXPECT_EQ(queue->getChildrenCount(), 3u);
    resting->release();
}

TEST_F(UIWaitingCardAreaTest, SetAreaDataThenInitQueuesFillsTheEmptiedHolds) {
    UIWaitingCardArea* queue = threeSingles();
    queue->clear();
    const WaitingQueueArea refill = queueOf(pieceOf({2, 2}), pieceOf({3}), pieceOf({4, 4, 4}));
    queue->setAreaData(refill);
    // `setAreaData` writes the record and builds no views. `isEmpty` still answers true with three
    // pieces recorded, so it goes by the views.
    EXPECT_TRUE(queue->isEmpty());

    // This is the step that turns the recorded pieces into views. It comes after `clear` and
    // `setAreaData`, when the holds are free and the new record is in place.
    queue->initQueues();

    ASSERT_EQ(queue->getGroups().size(), 3u);
    EXPECT_EQ(numbersOf(queue->getGroupAt(2)->getGroupData()), (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(queue->getChildrenCount(), 3u);
}

// During the first-game tutorial a piece flagged for a video arrives locked; afterwards the
// flag alone does not lock it.
TEST_F(UIWaitingCardAreaTest, FlaggedPiecesArriveLockedOnlyDuringTheTutorial) {
    for (bool tutorialDone : {false, true}) {
        GameManager::getInstance()->tutorialDone = tutorialDone;
        // The second argument of `pieceOf` flags the piece for a video. The tutorial state is set
        // before the queue is made because the lock is decided as the piece arrives.
        UIWaitingCardArea* queue = makeQueue(queueOf(pieceOf({1}, true), Group(), Group()));
        UIGroup* view = queue->getGroupAt(0);
        ASSERT_NE(view, nullptr);

        // An arriving lock shows in three places that must agree: the ads state is on, touch is
        // off and the badge is visible. Once the tutorial is done, the same flagged piece has all
        // three the other way round.
        EXPECT_EQ(view->IsAds(), !tutorialDone) << tutorialDone;
        EXPECT_EQ(view->getIsTouchable(), tutorialDone) << tutorialDone;
        EXPECT_EQ(badgeOf(view)->isVisible(), !tutorialDone) << tutorialDone;
        queue->removeFromParent();
    }
}

// ---- Hit test ---------------------------------------------------------------------------------

TEST_F(UIWaitingCardAreaTest, TheTouchAreaIsTheUnscaledContentSizeAroundTheRestingPiece) {
    struct Case {
        const char* what;
        Group piece;
        engine::Vec2 offset;
        bool hits;
    };
    // A single block is drawn 48.75 wide at rest but touched over 97.5 x 117.
    const Case cases[] = {
        {"single, 40 right", pieceOf({1}), {40.0f, 0.0f}, true},
        {"single, on the right edge", pieceOf({1}), {48.75f, 0.0f}, true},
        {"single, 49 right", pieceOf({1}), {49.0f, 0.0f}, false},
        {"single, 48 left and 58 up", pieceOf({1}), {-48.0f, 58.0f}, true},
        {"single, 59 down", pieceOf({1}), {0.0f, -59.0f}, false},
        {"domino, 97 right", pieceOf({1, 2}), {97.0f, 0.0f}, true},
        {"domino, 59 up", pieceOf({1, 2}), {0.0f, 59.0f}, false},
        {"triple, 97 left and 116 down", pieceOf({1, 2, 3}), {-97.0f, -116.0f}, true},
        {"triple, 118 up", pieceOf({1, 2, 3}), {0.0f, 118.0f}, false},
    };
    for (const Case& c : cases) {
        // The piece sits alone in the middle hold, so a miss cannot turn into a hit on a
        // neighbour.
        UIWaitingCardArea* queue = makeQueue(queueOf(Group(), c.piece, Group()));
        advance(0.6);
        // The index and the view are two answers to the same hit test and must agree: a miss is -1
        // from one and null from the other.
        EXPECT_EQ(queue->getGroupIndexByPos(touchAt(1, c.offset)), c.hits ? 1 : -1) << c.what;
        EXPECT_EQ(queue->search(touchAt(1, c.offset)), c.hits ? queue->getGroupAt(1) : nullptr)
            << c.what;
        queue->removeFromParent();
    }
}

TEST_F(UIWaitingCardAreaTest, ARestingSingleBlockIsDrawnHalfItsTouchArea) {
    UIWaitingCardArea* queue = threeSingles();
    advance(0.6);
    UIGroup* view = queue->getGroupAt(0);

    // The content size ignores the resting scale. At scale 0.5 a block 97.5 wide is drawn 48.75
    // wide, yet the node still reports 97.5, and this is the size the hit test uses.
    EXPECT_EQ(view->getContentSize(), engine::Size(97.5f, 117.0f));
    EXPECT_NEAR(view->getScale() * UIBlock::getBlockSize().width, 48.75f, 1e-4f);
}

// Three different states must all miss at the resting spot: a hold with no view, a view still in
// its hold but without blocks, and a view that has been moved to the drag layer.
TEST_F(UIWaitingCardAreaTest, EmptyHoldsLandedAndDraggedPiecesAreNotFound) {
    UIWaitingCardArea* queue = threeSingles();
    queue->removeGroupAtId(0, false);
    queue->getGroupAt(1)->clear(); // landed: the board took its blocks
    drag(queue->getGroupAt(2));

    for (int hold = 0; hold < 3; ++hold) {
        EXPECT_EQ(queue->getGroupIndexByPos(touchAt(hold, {})), -1) << hold;
        EXPECT_EQ(queue->search(touchAt(hold, {})), nullptr) << hold;
    }
}

TEST_F(UIWaitingCardAreaTest, TheHitTestFollowsTheQueueNodeInTheWorld) {
    UIWaitingCardArea* queue = threeSingles();
    // Moving the node after creation shows that the hit test converts with its current position.
    // The first touch below is aimed at the old place, now 300 away and far outside the 58.5 reach
    // of a single block. The second adds the 300 and hits.
    queue->setPosition(kQueueOrigin + engine::Vec2(0.0f, 300.0f));

    EXPECT_EQ(queue->getGroupIndexByPos(touchAt(2, {})), -1);
    EXPECT_EQ(queue->getGroupIndexByPos(touchAt(2, {0.0f, 300.0f})), 2);
}

// ---- The bonus piece's hold -------------------------------------------------------------------

TEST_F(UIWaitingCardAreaTest, ABonusPieceTakesTheBestHoldAndNeverTheDraggedOne) {
    enum Kind { kNone, kOrdinary, kSpecial, kStuckSpecial, kLockedSpecial, kStuck };
    struct Case {
        const char* what;
        Kind holds[3];
        int dragged; // -1: none
        int expected;
    };
    const Case cases[] = {
        {"hold 1 empty", {kOrdinary, kNone, kOrdinary}, -1, 1},
        {"holds 0 and 1 empty", {kNone, kNone, kOrdinary}, -1, 1},
        {"hold 2 empty first", {kNone, kOrdinary, kNone}, -1, 2},
        {"three ordinary playable", {kOrdinary, kOrdinary, kOrdinary}, -1, 2},
        {"an ordinary piece that fits nowhere is still ordinary",
         {kStuck, kSpecial, kOrdinary},
         -1,
         2},
        {"a special piece that fits nowhere", {kStuckSpecial, kOrdinary, kOrdinary}, -1, 0},
        {"a stuck special before a locked one", {kStuckSpecial, kLockedSpecial, kOrdinary}, -1, 0},
        {"a locked special before an ordinary", {kOrdinary, kLockedSpecial, kOrdinary}, -1, 1},
        {"the last of two stuck specials", {kStuckSpecial, kStuckSpecial, kSpecial}, -1, 1},
        {"the last ordinary beside playable specials", {kOrdinary, kOrdinary, kSpecial}, -1, 1},
        {"all special and playable", {kSpecial, kSpecial, kSpecial}, -1, 2},
        {"all special, hold 2 dragged", {kSpecial, kSpecial, kSpecial}, 2, 1},
        {"all ordinary, hold 2 dragged", {kOrdinary, kOrdinary, kOrdinary}, 2, 1},
        {"the dragged ordinary is passed over", {kOrdinary, kOrdinary, kSpecial}, 1, 0},
        {"the dragged ordinary is the only one", {kSpecial, kOrdinary, kSpecial}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaitingQueueArea area;
        for (int hold = 0; hold < 3; ++hold) {
            switch (c.holds[hold]) {
            case kNone:
                break;
            case kOrdinary:
            case kStuck:
                // A stuck ordinary piece gets the same blocks as a playable one and differs only
                // in being untouchable, which is set on the view later. This lets the table show
                // that being stuck does not raise the rank of an ordinary piece.
                area.setGroup(hold, pieceOf({hold + 1, 2}));
                break;
            default:
                area.setGroup(hold, pieceOf({8}));
            }
        }
        UIWaitingCardArea* queue = makeQueue(area);
        for (int hold = 0; hold < 3; ++hold) {
            UIGroup* view = queue->getGroupAt(hold);
            const Kind kind = c.holds[hold];
            if (kind == kStuck || kind == kStuckSpecial || kind == kLockedSpecial) {
                view->setIsTouchable(false);
            }
            // Untouchable alone means stuck; untouchable together with the ads state means locked.
            // That second flag is what puts a special piece behind a stuck one.
            if (kind == kLockedSpecial) {
                view->setIsAds(true);
            }
        }
        UIGroup* dragged = c.dragged >= 0 ? queue->getGroupAt(c.dragged) : nullptr;
        if (dragged != nullptr) {
            // Dragging moves the view to the drag layer, but its hold still refers to it. The hold
            // therefore counts as occupied and must be skipped, not treated as empty.
            drag(dragged);
        }
        const std::vector<UIGroup*> before = viewsOf(queue);
        const Group bonus = pieceOf({5, 5, 5});

        UIGroup* received = queue->replaceWithBonusGroup(bonus);

        ASSERT_NE(received, nullptr);
        EXPECT_EQ(queue->getGroupAt(c.expected), received);
        EXPECT_EQ(received->getParent(), queue);
        EXPECT_EQ(numbersOf(queue->getAreaData()[c.expected]), (std::vector<int>{5, 5, 5}));
        for (int hold = 0; hold < 3; ++hold) {
            // A replacement must touch one hold only, so the other two have to keep the very same
            // view objects and not just equal pieces.
            if (hold != c.expected) {
                EXPECT_EQ(queue->getGroupAt(hold), before[static_cast<std::size_t>(hold)]) << hold;
            }
        }
        UIGroup* replaced = before[static_cast<std::size_t>(c.expected)];
        // There is no old view to check when the bonus piece went into an empty hold.
        if (replaced != nullptr) {
            EXPECT_NE(replaced->getParent(), queue);
        }
        if (dragged != nullptr) {
            EXPECT_EQ(dragged->getParent(), dragLayer);
        }
        queue->removeFromParent();
        // A dragged view is a child of the drag layer, so removing the queue does not remove it.
        // Without this it would stay on the layer into the next case.
        dragLayer->removeAllChildren();
    }
}

TEST_F(UIWaitingCardAreaTest, AReplacedPieceLeavesWithTheParticleEffect) {
    UIWaitingCardArea* queue = threeSingles();
    UIGroup* last = queue->getGroupAt(2);
    last->retain();

    // With three ordinary pieces the last hold is chosen, which is why hold 2 is the one watched
    // here.
    queue->replaceWithBonusGroup(pieceOf({6}));

    // Taken over by the effects node, which removes it once it has burst.
    EXPECT_EQ(last->getParent(), effects);
    advance(3.0);
    EXPECT_EQ(last->getParent(), nullptr);
    last->release();
}

// Before the game layer hands over the effects node, a replaced piece simply goes.
TEST_F(UIWaitingCardAreaTest, WithoutTheEffectsNodeReplacedPiecesGoAtOnce) {
    UIWaitingCardArea* queue = makeQueue(queueOf(pieceOf({1}), pieceOf({2}), pieceOf({3})), false);
    UIGroup* last = queue->getGroupAt(2);
    last->retain();

    UIGroup* received = queue->replaceWithBonusGroup(pieceOf({6}));
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(last->getParent(), nullptr);
    // The swap and the full clear run without an effects node too. `clearAllQueueWithEffect` asks
    // for an effect by name, yet must still empty the holds when there is no node to play it.
    queue->replaceGroupAt(pieceOf({4}), 1, false);
    queue->clearAllQueueWithEffect();
    step();

    EXPECT_TRUE(queue->isEmpty());
    EXPECT_EQ(queue->getChildrenCount(), 0u);
    EXPECT_EQ(effects->getChildrenCount(), 0u);
    last->release();
}

// ---- Swaps and removals -----------------------------------------------------------------------

TEST_F(UIWaitingCardAreaTest, ReplaceGroupSwapsThePieceInItsOwnHoldAtOnce) {
    UIWaitingCardArea* queue = threeSingles();
    UIGroup* old = queue->getGroupAt(1);
    old->retain();
    const Group golden = Group::getGoldenGroup(old->getGroupData());

    // The hold is found from the old view and not from an index. The golden piece is built from
    // the old piece's data before the swap, while that view is still in place.
    UIGroup* received = queue->replaceGroup(golden, old);

    ASSERT_NE(received, nullptr);
    EXPECT_EQ(queue->getGroupAt(1), received);
    // The effects node is set in this queue, but this kind of swap does not use it: the old view
    // ends with no parent at all.
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(numbersOf(queue->getAreaData()[1]), std::vector<int>{eBlockNumGolden});
    EXPECT_EQ(queue->getChildrenCount(), 3u);
    old->release();
}

TEST_F(UIWaitingCardAreaTest, ReplaceGroupWithAViewInNoHoldGivesNullAndChangesNothing) {
    UIWaitingCardArea* queue = threeSingles();
    const std::vector<UIGroup*> before = viewsOf(queue);
    UIGroup* stranger = UIGroup::create(pieceOf({4}));

    // A view that rests in no hold and a null view are both refused before the record is touched,
    // so hold 0 still holds the number 1 afterwards.
    EXPECT_EQ(queue->replaceGroup(pieceOf({9}), stranger), nullptr);
    EXPECT_EQ(queue->replaceGroup(pieceOf({9}), nullptr), nullptr);
    EXPECT_EQ(viewsOf(queue), before);
    EXPECT_EQ(queue->getChildrenCount(), 3u);
    EXPECT_EQ(numbersOf(queue->getAreaData()[0]), std::vector<int>{1});
}

TEST_F(UIWaitingCardAreaTest, ReplaceGroupAtSendsTheOldPieceThroughTheEffect) {
    UIWaitingCardArea* queue = threeSingles();
    UIGroup* old = queue->getGroupAt(0);

    // The last argument chooses how the old piece leaves: true hands it to the effects node, false
    // takes it away at once.
    UIGroup* received = queue->replaceGroupAt(pieceOf({7}), 0, true);

    ASSERT_NE(received, nullptr);
    EXPECT_EQ(queue->getGroupAt(0), received);
    EXPECT_EQ(old->getParent(), effects);
    EXPECT_EQ(numbersOf(queue->getAreaData()[0]), std::vector<int>{7});
    EXPECT_EQ(queue->replaceGroupAt(pieceOf({7}), 3, false), nullptr);
}

// Three is the answer for "not in any hold", one past the last valid index. The hit test uses -1
// for the same thing, so the two results must not be checked alike.
TEST_F(UIWaitingCardAreaTest, RemoveGroupAnswersTheHoldOrThree) {
    UIWaitingCardArea* queue = threeSingles();
    UIGroup* middle = queue->getGroupAt(1);
    // The view is passed to `removeGroup` again after it has been removed, so it has to outlive
    // the first removal.
    middle->retain();
    drag(middle); // a landed piece is removed from the drag layer
    UIGroup* stranger = UIGroup::create(pieceOf({4}));

    EXPECT_EQ(queue->removeGroup(stranger), 3);
    EXPECT_EQ(queue->removeGroup(nullptr), 3);
    EXPECT_EQ(dragLayer->getChildrenCount(), 1u);
    EXPECT_EQ(queue->removeGroup(middle), 1);

    EXPECT_EQ(queue->getGroupAt(1), nullptr);
    EXPECT_TRUE(queue->getAreaData()[1].isEmpty());
    // The piece is taken off whatever parent it has at the time, here the drag layer. Clearing
    // only the hold would leave the view on the screen.
    EXPECT_EQ(dragLayer->getChildrenCount(), 0u);
    EXPECT_EQ(queue->getChildrenCount(), 2u);
    // The hold forgot the view in the first call, so a repeated removal finds nothing and answers
    // 3.
    EXPECT_EQ(queue->removeGroup(middle), 3);
    middle->release();
}

TEST_F(UIWaitingCardAreaTest, RemoveGroupAtIdRemovesAtOnceOrWithTheEffect) {
    UIWaitingCardArea* queue = threeSingles();
    UIGroup* first = queue->getGroupAt(0);
    UIGroup* second = queue->getGroupAt(1);
    // Only the first view needs the extra reference. The second is handed to the effects node,
    // which keeps it alive for the check on its parent.
    first->retain();

    queue->removeGroupAtId(0, false);
    queue->removeGroupAtId(1, true);
    // An index outside the holds is ignored, which leaves hold 2 as the single piece counted at
    // the end.
    queue->removeGroupAtId(3, true);

    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), effects);
    EXPECT_EQ(queue->getGroupAt(0), nullptr);
    EXPECT_EQ(queue->getGroupAt(1), nullptr);
    EXPECT_TRUE(queue->getAreaData()[0].isEmpty());
    EXPECT_TRUE(queue->getAreaData()[1].isEmpty());
    EXPECT_EQ(queue->getGroups().size(), 1u);
    first->release();
}

TEST_F(UIWaitingCardAreaTest, GetGroupsLeavesOutEmptyHoldsAndLandedPieces) {
    UIWaitingCardArea* queue = makeQueue(queueOf(pieceOf({1}), Group(), pieceOf({3, 3})));
    UIGroup* last = queue->getGroupAt(2);
    // The list is packed: the piece from hold 2 is at position 1. A position in this list must not
    // be used as a hold number.
    EXPECT_EQ(queue->getGroups(), (std::vector<UIGroup*>{queue->getGroupAt(0), last}));

    // The board has taken the first piece's blocks; removeGroup has not come yet.
    queue->getGroupAt(0)->clear();

    // The emptied view is still in hold 0, but with no blocks it no longer counts as a piece,
    // either here or in `checkGroup`.
    EXPECT_EQ(queue->getGroups(), std::vector<UIGroup*>{last});
    EXPECT_FALSE(queue->isEmpty());
    EXPECT_FALSE(queue->checkGroup(0));
}

// The answer is true only for an index within range whose hold has a view that can be touched. A
// stuck piece, an empty hold and both out-of-range indexes give false without failing.
TEST_F(UIWaitingCardAreaTest, CheckGroupIsTrueForAPieceThatCanBePickedUp) {
    UIWaitingCardArea* queue = makeQueue(queueOf(pieceOf({1}), pieceOf({2}), Group()));
    queue->getGroupAt(1)->setIsTouchable(false);

    EXPECT_TRUE(queue->checkGroup(0));
    EXPECT_FALSE(queue->checkGroup(1));
    EXPECT_FALSE(queue->checkGroup(2));
    EXPECT_FALSE(queue->checkGroup(3));
    EXPECT_FALSE(queue->checkGroup(-1));
}

TEST_F(UIWaitingCardAreaTest, ClearForgetsTheAdsTutorialMarkAndClearingWithEffectKeepsIt) {
    // The order of the two rounds matters. The effects node is not emptied between them, so the
    // round that expects no bursting pieces has to run first.
    for (bool withEffect : {false, true}) {
        SCOPED_TRACE(withEffect ? "with effect" : "at once");
        UIWaitingCardArea* queue = threeSingles();
        queue->setHasTutAds(true);

        if (withEffect) {
            queue->clearAllQueueWithEffect();
        } else {
            queue->clear();
        }

        // This is the one lasting difference between the two ways of clearing. After clearing with
        // the effect the mark is still set although no piece remains, so the mark does not prove
        // that a marked piece is in a hold.
        EXPECT_EQ(queue->getHasTutAds(), withEffect);
        EXPECT_TRUE(queue->isEmpty());
        EXPECT_TRUE(queue->getGroups().empty());
        EXPECT_EQ(queue->getChildrenCount(), 0u);
        for (int hold = 0; hold < 3; ++hold) {
            EXPECT_TRUE(queue->getAreaData()[hold].isEmpty()) << hold;
        }
        // The old pieces burst on the effects node, or are gone at once.
        EXPECT_EQ(effects->getChildrenCount() >= 3u, withEffect);
        queue->removeFromParent();
    }
}

// ---- Video locks ------------------------------------------------------------------------------

TEST_F(UIWaitingCardAreaTest, ALockedPieceLosesItsBadgeWithinATenthWithoutAVideo) {
    UIWaitingCardArea* queue = threeSingles();
    UIGroup* view = queue->getGroupAt(1);
    view->setIsTouchable(false);
    view->setIsAds(true);
    setVideoReady(true);
    // The lock first has to outlast several checks with a video ready. Otherwise the loss further
    // down could not be put down to the missing video.
    advance(0.5);
    ASSERT_TRUE(view->IsAds());
    ASSERT_TRUE(badgeOf(view)->isVisible());

    setVideoReady(false);
    advance(0.1);

    EXPECT_FALSE(view->IsAds());
    EXPECT_FALSE(badgeOf(view)->isVisible());
    // Still dimmed and out of reach until the next move search.
    EXPECT_FALSE(view->getIsTouchable());
    EXPECT_EQ(view->getBlock(0)->getOpacity(), 155);
}

// A still window sleeps until the director's next due time: the lock's check wakes it only while
// it has something to take away, and then on its own tenth of a second.
TEST_F(UIWaitingCardAreaTest, AVideoLostWhileNothingIsDrawnTakesTheBadgeWithinATenth) {
    UIWaitingCardArea* queue = threeSingles();
    UIGroup* view = queue->getGroupAt(1);
    view->setIsTouchable(false);
    view->setIsAds(true);
    setVideoReady(true);
    advance(1.0);
    // The badge's hop asks for frames of its own; without it only the check is left.
    badgeOf(view)->stopAllActions();
    // Gives the seconds until the director's next timed callback. Infinity means that nothing is
    // scheduled and a still window would not be woken.
    const auto due = [] { return engine::Director::shared().secondsUntilNextTimedCallback(); };
    EXPECT_TRUE(std::isinf(due())) << "a locked piece with a video ready: nothing to check";

    setVideoReady(false);
    // Losing the video must make a check due without a frame being drawn. The small margin below
    // allows for rounding in the time sums.
    const double wait = due();
    EXPECT_LE(wait, 0.1 + 1e-6) << "the check wakes the window within its tenth";
    // The lock does not drop at the moment the video is lost. It goes when the scheduled check
    // runs, which advancing by exactly the reported wait brings about.
    EXPECT_TRUE(view->IsAds());
    advance(wait);
    EXPECT_FALSE(view->IsAds());
    EXPECT_FALSE(badgeOf(view)->isVisible());
    EXPECT_TRUE(std::isinf(due())) << "no lock left to check";
}

// ---- The ads-tutorial piece -------------------------------------------------------------------

TEST_F(UIWaitingCardAreaTest, TheAdsTutorialMarksPiecesThatFitNowhereOrElseTheFirst) {
    struct Case {
        const char* what;
        bool stuck[3];
        bool video;
        bool adsTutorialDone;
        bool marked[3];
    };
    const Case cases[] = {
        {"holds 0 and 1 stuck", {true, true, false}, true, false, {true, true, false}},
        {"hold 2 stuck with hold 0", {true, false, true}, false, false, {true, false, true}},
        {"stuck pieces are marked without a video",
         {false, true, false},
         false,
         true,
         {false, true, false}},
        {"none stuck, a video ready", {false, false, false}, true, false, {true, false, false}},
        {"none stuck, no video", {false, false, false}, false, false, {false, false, false}},
        {"none stuck, the ads tutorial done",
         {false, false, false},
         true,
         true,
         {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setVideoReady(c.video);
        GameManager::getInstance()->adsTutorialDone = c.adsTutorialDone;
        UIWaitingCardArea* queue = threeSingles();
        for (int hold = 0; hold < 3; ++hold) {
            if (c.stuck[hold]) {
                // An untouchable view stands for a piece that fits nowhere, so no board has to be
                // set up.
                queue->getGroupAt(hold)->setIsTouchable(false);
            }
        }

        queue->AdsTutMakeRandomAds();

        bool anyMarked = false;
        for (int hold = 0; hold < 3; ++hold) {
            const UIGroup* view = queue->getGroupAt(hold);
            const bool marked = c.marked[hold];
            anyMarked = anyMarked || marked;
            EXPECT_EQ(view->getIsAdsTut(), marked) << hold;
            // A mark brings the lock and the badge with it, and an unmarked piece has none of the
            // three.
            EXPECT_EQ(view->IsAds(), marked) << hold;
            EXPECT_EQ(badgeOf(view)->isVisible(), marked) << hold;
        }
        // The queue's own mark is true exactly when at least one piece was marked, so a call that
        // marks nothing leaves it false.
        EXPECT_EQ(queue->getHasTutAds(), anyMarked);
        queue->removeFromParent();
    }
}

TEST_F(UIWaitingCardAreaTest, TheFirstPieceMarkedSkipsEmptyHolds) {
    setVideoReady(true);
    UIWaitingCardArea* queue = makeQueue(queueOf(Group(), pieceOf({2}), pieceOf({3})));

    queue->AdsTutMakeRandomAds();

    // The first piece means the lowest hold that has a view. With hold 0 empty that is hold 1, and
    // the search stops there, leaving hold 2 unmarked.
    EXPECT_TRUE(queue->getGroupAt(1)->getIsAdsTut());
    EXPECT_FALSE(queue->getGroupAt(2)->getIsAdsTut());
}

TEST_F(UIWaitingCardAreaTest, AdsTutClearDropsTheMarksButKeepsTheLocks) {
    setVideoReady(true);
    UIWaitingCardArea* queue = threeSingles();
    // Holds 0 and 2 are made stuck, so both are marked and locked while hold 1 stays free. The
    // clearing below then has more than one mark to drop.
    queue->getGroupAt(0)->setIsTouchable(false);
    queue->getGroupAt(2)->setIsTouchable(false);
    queue->AdsTutMakeRandomAds();

    queue->AdsTutClear();

    for (int hold = 0; hold < 3; ++hold) {
        EXPECT_FALSE(queue->getGroupAt(hold)->getIsAdsTut()) << hold;
    }
    EXPECT_TRUE(queue->getGroupAt(0)->IsAds());
    EXPECT_TRUE(queue->getGroupAt(2)->IsAds());
    // The queue's mark also survives `AdsTutClear`, although no piece carries a mark any more.
    // `clear` is the call that resets it.
    EXPECT_TRUE(queue->getHasTutAds());
}

} // namespace
