// Bonus slot view: rest scales and the gift's look, its visibility with the videos, the hit
// test, replacing and removing the slot's piece, and the gift opening with its message.
#include "views/UIBonusBlockArea.h"

#include "PieceAreaTest.h"
#include "common/GameManager.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "views/UIBlock.h"
#include "views/UIWaitingCardArea.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using pieceareatest::numbersOf;
using pieceareatest::pieceOf;

// Holds the recorder's full entry, "msg " prefix included, because countOf, timeOf and eventNames
// compare whole entries.
constexpr const char* kRewarded = "msg gift_rewarded_msg";
// The hit tests probe from this point, and the bonus callback must report it as the place the
// piece comes from.
const engine::Vec2 kSlotOrigin(520.0f, 960.0f);
const engine::Vec2 kQueueOrigin(320.0f, 200.0f);

// An empty Group gives a record without a piece, which is how the tests build an empty slot.
BonusBlockArea slotOf(const Group& group) {
    BonusBlockArea area;
    area.setBonusGroup(group);
    return area;
}

// Puts a real waiting queue beside the slot under test, so an opened gift can travel the whole
// way: slot, callback, queue hold, opening effect, message. The members below the helpers keep
// what the callback saw.
class UIBonusBlockAreaTest : public pieceareatest::PieceAreaTest {
protected:
    void SetUp() override {
        // The scene and the effects node used below are inherited, so the base set-up has to run
        // first.
        PieceAreaTest::SetUp();
        GameManager::getInstance()->tutorialDone = true;
        // Holds 0 and 1 are filled and hold 2 stays empty, so a revealed piece has exactly one
        // free place to land. The tests that look up getGroupAt(2) depend on this.
        queue = UIWaitingCardArea::create([] {
            WaitingQueueArea area;
            area.setGroup(0, pieceOf({1}));
            area.setGroup(1, pieceOf({2}));
            return area;
        }());
        // A fatal failure here makes gtest skip the test body, so no test runs with a null queue.
        ASSERT_NE(queue, nullptr);
        queue->setPosition(kQueueOrigin);
        queue->setEffectNode(effects);
        scene->addChild(queue);
    }

    // Adds the slot to the scene, which keeps it alive until removeFromParent; table tests call
    // that at the end of each row. A failed creation is recorded with EXPECT, since ASSERT cannot
    // be used in a function that returns a value, and the caller then gets null.
    UIBonusBlockArea* makeSlot(const Group& group, bool withEffects = true) {
        UIBonusBlockArea* slot = UIBonusBlockArea::create(slotOf(group));
        EXPECT_NE(slot, nullptr);
        if (slot != nullptr) {
            slot->setPosition(kSlotOrigin);
            scene->addChild(slot);
            if (withEffects) {
                slot->setEffectNode(effects);
            }
        }
        return slot;
    }

    // The game layer's bonus callback: the revealed piece goes into the queue.
    void handToQueue(UIBonusBlockArea* slot) {
        // The returned view is the one the opening hides and later shows, so the queue's answer
        // must be passed back. The call is also recorded as an event, which lets a test prove that
        // no hand-over took place.
        slot->setOnAddBonusGroup([this](const Group& group, const engine::Vec2& from) {
            record("onAddBonusGroup");
            handedOver.push_back(group);
            handedFrom = from;
            received = queue->replaceWithBonusGroup(group);
            return received;
        });
    }

    UIBonusBlockArea* giftSlot() {
        // The video is made ready before the slot exists, so the gift starts out visible; without
        // one it would start hidden.
        setVideoReady(true);
        UIBonusBlockArea* slot = makeSlot(pieceOf({4, 4}, true));
        handToQueue(slot);
        return slot;
    }

    UIWaitingCardArea* queue = nullptr;
    // Collects each hand-over, so an empty list means the callback never ran and a size of one
    // means it ran once.
    std::vector<Group> handedOver;
    engine::Vec2 handedFrom;
    // A plain pointer that owns nothing. Once the queue drops or replaces the view it must not be
    // dereferenced, so the tests that do so check only messages or ask the queue again.
    UIGroup* received = nullptr;
};

// ---- The slot's piece -------------------------------------------------------------------------

TEST_F(UIBonusBlockAreaTest, PiecesRestAtTheirScaleAndAGiftAsABoxWithHiddenBlocks) {
    // Without a ready video the gift row would fail its visibility check.
    setVideoReady(true);
    struct Case {
        const char* what;
        Group piece;
        float restScale;
        bool gift;
    };
    // One block rests at 0.7 and two or three at 0.35, while a gift rests at 1.0 whatever it
    // contains: the box is drawn, not its three blocks.
    const Case cases[] = {
        {"single", pieceOf({3}), 0.7f, false},
        {"domino", pieceOf({3, 4}), 0.35f, false},
        {"triple", pieceOf({3, 4, 5}), 0.35f, false},
        {"gift", pieceOf({2, 3, 4}, true), 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIBonusBlockArea* slot = makeSlot(c.piece);
        advance(0.6); // the appear animation
        UIGroup* view = slot->getGroup();
        ASSERT_NE(view, nullptr);

        EXPECT_EQ(view->getParent(), slot);
        EXPECT_EQ(view->getLocalZOrder(), 2);
        EXPECT_EQ(view->getPosition(), engine::Vec2());
        EXPECT_EQ(view->getSourceArea(), eSourceBonusArea);
        EXPECT_FLOAT_EQ(view->getInitScale(), c.restScale);
        // getInitScale is the stored rest scale, while getScale is the live value the appear
        // animation has to reach, hence the wait above and the tolerance here.
        EXPECT_NEAR(view->getScale(), c.restScale, 1e-5f);
        EXPECT_EQ(view->getIsTouchable(), !c.gift);
        EXPECT_EQ(view->IsAds(), c.gift);
        EXPECT_EQ(view->getBlock(0)->isVisible(), !c.gift);
        EXPECT_EQ(badgeOf(view)->isVisible(), c.gift);
        EXPECT_TRUE(view->isVisible());
        // The record keeps the real numbers even while a gift hides its blocks.
        EXPECT_EQ(numbersOf(slot->getAreaData().getBonusGroup()), numbersOf(c.piece));
        if (c.gift) {
            EXPECT_FLOAT_EQ(view->getAdsSprSize(), 40.0f);
            EXPECT_EQ(
                badgeOf(view)->getSpriteFrame(),
                engine::SpriteFrameCache::shared().getSpriteFrameByName("giftbox_watch ads.png"));
        }
        slot->removeFromParent();
    }
}

TEST_F(UIBonusBlockAreaTest, AnEmptyAreaShowsNothingAndAddGroupRefusesAnEmptyPiece) {
    UIBonusBlockArea* slot = makeSlot(Group());

    EXPECT_TRUE(slot->isEmpty());
    EXPECT_EQ(slot->addGroup(Group()), nullptr);
    EXPECT_EQ(slot->getChildrenCount(), 0u);
    EXPECT_EQ(slot->getGroupBlockType(), -1);
}

TEST_F(UIBonusBlockAreaTest, StateQueriesTellEmptyGiftAndOpenPieceApart) {
    setVideoReady(true);
    struct Case {
        const char* what;
        Group piece;
        bool empty;
        bool emptyOrGift;
        bool opened;
    };
    // An open piece counts as an opened gift even if it was never locked: the last row is built
    // unlocked and still answers true.
    const Case cases[] = {
        {"empty", Group(), true, true, false},
        {"gift", pieceOf({1}, true), false, true, false},
        {"open piece", pieceOf({1}), false, false, true},
    };
    for (const Case& c : cases) {
        UIBonusBlockArea* slot = makeSlot(c.piece);
        EXPECT_EQ(slot->isEmpty(), c.empty) << c.what;
        EXPECT_EQ(slot->isEmptyOrIsGift(), c.emptyOrGift) << c.what;
        EXPECT_EQ(slot->isGiftOpened(), c.opened) << c.what;
        slot->removeFromParent();
    }
}

TEST_F(UIBonusBlockAreaTest, GetGroupBlockTypeIsTheNumberOfTheFirstBlock) {
    struct Case {
        Group piece;
        int expected;
    };
    // A gift answers with its first number while still locked, so {3, 5} gives 3; a slot without a
    // piece gives -1.
    const Case cases[] = {
        {pieceOf({6}), 6},
        {pieceOf({9}), 9}, // golden: the number, not the type (2)
        {pieceOf({3, 5}, true), 3},
        {Group(), -1},
    };
    for (const Case& c : cases) {
        UIBonusBlockArea* slot = makeSlot(c.piece);
        EXPECT_EQ(slot->getGroupBlockType(), c.expected) << c.expected;
        slot->removeFromParent();
    }
}

// ---- Visibility with the videos and the hit test ----------------------------------------------

TEST_F(UIBonusBlockAreaTest, AGiftWithoutAVideoIsHiddenUnsearchableAndShowsWhenOneIsReady) {
    // Relies on the fixture starting without a ready video.
    UIBonusBlockArea* slot = makeSlot(pieceOf({2}, true));
    UIGroup* view = slot->getGroup();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(slot->search(kSlotOrigin), nullptr);
    advance(1.0);
    EXPECT_FALSE(view->isVisible());

    setVideoReady(true);
    // Asked before any time passes, so the hit test has to follow the video's state by itself and
    // cannot wait for the periodic check that updates visibility.
    EXPECT_EQ(slot->search(kSlotOrigin), view);
    advance(0.5);
    EXPECT_TRUE(view->isVisible());

    setVideoReady(false);
    advance(0.5);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(slot->search(kSlotOrigin), nullptr);
}

TEST_F(UIBonusBlockAreaTest, AGiftUnderAnOpenPopupIsLeftAsItIs) {
    UIBonusBlockArea* slot = giftSlot();
    UIGroup* view = slot->getGroup();
    slot->setIsShowingPopup(true);

    setVideoReady(false);
    // One second is longer than the check's half-second period, so only the popup flag can have
    // kept the gift on screen.
    advance(1.0);
    EXPECT_TRUE(view->isVisible());

    slot->setIsShowingPopup(false);
    advance(0.5);
    EXPECT_FALSE(view->isVisible());
}

// A still window sleeps until the director's next due time: the gift's check wakes it only while
// the gift shows otherwise than the video says and no popup is about it.
TEST_F(UIBonusBlockAreaTest, TheGiftsCheckCountsOnlyWhileItWouldChangeTheGift) {
    struct Case {
        const char* what;
        bool gift;
        bool popup;
        bool shown;
        bool video;
        bool idle;
    };
    // A row is idle when the piece is no gift, when a popup is open, or when shown equals video.
    // The third row, hidden with a video ready, meets none of these, so the timer must count.
    const Case cases[] = {
        {"a hidden gift and no video", true, false, false, false, true},
        {"a shown gift and a video", true, false, true, true, true},
        {"a hidden gift and a video", true, false, false, true, false},
        {"a shown gift and no video", true, false, true, false, false},
        {"a shown gift under a popup, no video", true, true, true, false, true},
        {"an open piece, no video", false, false, true, false, true},
    };
    for (const Case& c : cases) {
        setVideoReady(c.video);
        UIBonusBlockArea* slot = makeSlot(c.gift ? pieceOf({4, 4}, true) : pieceOf({4}));
        slot->setIsShowingPopup(c.popup);
        // Visibility is forced by hand and no time passes before the query, so the check itself
        // cannot change the row's state.
        slot->getGroup()->setVisible(c.shown);
        EXPECT_EQ(slot->isTimerIdle("updateAds"), c.idle) << c.what;
        // Callbacks under another name are not reported idle, even in rows where the gift's check
        // is.
        EXPECT_FALSE(slot->isTimerIdle("another callback")) << c.what;
        slot->removeFromParent();
    }
}

TEST_F(UIBonusBlockAreaTest, AVideoReadyWhileNothingIsDrawnShowsTheGiftWithinHalfASecond) {
    UIBonusBlockArea* slot = makeSlot(pieceOf({2}, true));
    // Takes the queue out of the scene so that no timed work of its own can count in the
    // director's due time. The second that follows lets the slot's appear animation finish.
    queue->removeFromParent();
    advance(1.0);
    const auto due = [] { return engine::Director::shared().secondsUntilNextTimedCallback(); };
    // Infinity is the director's answer when no timed callback is due at all.
    EXPECT_TRUE(std::isinf(due())) << "a hidden gift without a video: nothing to do, no frame";

    setVideoReady(true);
    const double wait = due();
    EXPECT_LE(wait, 0.5 + 1e-6);
    // Advances by exactly the reported wait: if the director named a time before the check was
    // due, the gift would still be hidden.
    advance(wait);
    EXPECT_TRUE(slot->getGroup()->isVisible());
}

TEST_F(UIBonusBlockAreaTest, AnOpenPieceIsFoundOverItsUnscaledContentSize) {
    struct Case {
        const char* what;
        Group piece;
        engine::Vec2 offset;
        bool hits;
    };
    // The triple is hit 97 units out and missed at 98. Drawn at its rest scale of 0.35, that edge
    // lies only about 34 units from the centre, so a scaled hit area would fail the 97 row.
    const Case cases[] = {
        {"single, 40 right", pieceOf({5}), {40.0f, 0.0f}, true},
        {"single, 49 right", pieceOf({5}), {49.0f, 0.0f}, false},
        {"single, 58 down", pieceOf({5}), {0.0f, -58.0f}, true},
        {"triple, 97 right and 116 up", pieceOf({5, 5, 5}), {97.0f, 116.0f}, true},
        {"triple, 98 left", pieceOf({5, 5, 5}), {-98.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        UIBonusBlockArea* slot = makeSlot(c.piece);
        advance(0.6);
        EXPECT_EQ(slot->search(kSlotOrigin + c.offset), c.hits ? slot->getGroup() : nullptr)
            << c.what;
        slot->removeFromParent();
    }
}

// Dragging moves the view out of the slot's node, but the slot goes on holding it as its piece.
// Only the hit test stops finding it.
TEST_F(UIBonusBlockAreaTest, ADraggedPieceIsNotFoundInTheSlot) {
    UIBonusBlockArea* slot = makeSlot(pieceOf({5}));
    UIGroup* view = slot->getGroup();
    drag(view);

    EXPECT_EQ(slot->search(kSlotOrigin), nullptr);
    EXPECT_EQ(slot->getGroup(), view);
}

// ---- Replacing and removing -------------------------------------------------------------------

TEST_F(UIBonusBlockAreaTest, ReplaceGroupKeepsAnOpenPieceAndTheSameGiftAndSwapsAnotherGift) {
    setVideoReady(true);
    struct Case {
        const char* what;
        Group current;
        Group incoming;
        bool replaced;
    };
    // The swap goes through only into an empty slot or over a gift whose first number differs. {4,
    // 1} and {4, 6, 6} count as the same gift because only the leading 4 is compared, not the
    // length or the other blocks.
    const Case cases[] = {
        {"a new gift over an open piece", pieceOf({3}), pieceOf({5}, true), false},
        {"an open piece over an open piece", pieceOf({3}), pieceOf({5}), false},
        {"a gift with the same first number", pieceOf({4, 1}, true), pieceOf({4, 6, 6}, true),
         false},
        {"a gift with another first number", pieceOf({4, 1}, true), pieceOf({2, 1}, true), true},
        {"into the empty slot", Group(), pieceOf({2, 1}, true), true},
        {"a piece without blocks over a gift", pieceOf({4, 1}, true), Group(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIBonusBlockArea* slot = makeSlot(c.current);
        handToQueue(slot);
        // Null for the empty slot, so the comparison below also covers that row.
        UIGroup* before = slot->getGroup();

        slot->replaceGroup(c.incoming);

        EXPECT_EQ(slot->getGroup() != before, c.replaced);
        EXPECT_EQ(numbersOf(slot->getAreaData().getBonusGroup()),
                  numbersOf(c.replaced ? c.incoming : c.current));
        // A single child shows that a swap removed the old view and that a refusal left no stray
        // new one.
        EXPECT_EQ(slot->getChildrenCount(), 1u);
        EXPECT_TRUE(handedOver.empty());
        slot->removeFromParent();
    }
    // Checked once after the loop, since events add up over all rows: no replacement may post the
    // reward message.
    EXPECT_EQ(countOf(kRewarded), 0);
}

TEST_F(UIBonusBlockAreaTest, RemoveGroupTakesOnlyTheSlotsOwnView) {
    UIBonusBlockArea* slot = makeSlot(pieceOf({5}));
    UIGroup* view = slot->getGroup();
    drag(view); // the slot's piece lands from the drag layer

    // This view has the same numbers as the slot's piece, so the refusal shows that views are
    // compared by identity, not by content.
    slot->removeGroup(UIGroup::create(pieceOf({5})));
    slot->removeGroup(nullptr);
    EXPECT_EQ(slot->getGroup(), view);

    // The view's parent is the drag layer at this point, so removal has to detach it from wherever
    // it is, not just from the slot.
    slot->removeGroup(view);
    EXPECT_TRUE(slot->isEmpty());
    EXPECT_TRUE(slot->getAreaData().getBonusGroup().isEmpty());
    EXPECT_EQ(dragLayer->getChildrenCount(), 0u);
}

TEST_F(UIBonusBlockAreaTest, ClearingWithEffectDropsAGiftAtOnceAndBurstsAnOpenPiece) {
    setVideoReady(true);
    struct Case {
        const char* what;
        Group piece;
        bool burst;
    };
    const Case cases[] = {
        {"gift", pieceOf({2, 2}, true), false},
        {"open piece", pieceOf({2, 2}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIBonusBlockArea* slot = makeSlot(c.piece);
        UIGroup* view = slot->getGroup();
        // Keeps the view alive after the slot lets go of it, so that its parent can still be read;
        // the release below balances it.
        view->retain();

        slot->clearGroupWithEffect();

        EXPECT_TRUE(slot->isEmpty());
        EXPECT_EQ(view->getParent(), c.burst ? static_cast<engine::Node*>(effects) : nullptr);
        // The open piece stays in the record; a gift is gone from it.
        EXPECT_EQ(slot->getAreaData().getBonusGroup().isEmpty(), !c.burst);
        view->release();
        slot->removeFromParent();
    }
}

TEST_F(UIBonusBlockAreaTest, ClearEmptiesTheSlotAndItsRecordAtOnce) {
    UIBonusBlockArea* slot = makeSlot(pieceOf({2, 2}));

    slot->clear();
    // Must do nothing on an empty slot: a burst started here would leave children in the effects
    // node.
    slot->clearGroupWithEffect(); // nothing left to clear

    EXPECT_TRUE(slot->isEmpty());
    EXPECT_EQ(slot->getChildrenCount(), 0u);
    EXPECT_TRUE(slot->getAreaData().getBonusGroup().isEmpty());
    EXPECT_EQ(effects->getChildrenCount(), 0u);
}

// ---- The gift opening -------------------------------------------------------------------------

TEST_F(UIBonusBlockAreaTest, ArchieveGiftWithoutAGiftOnlyPostsTheMessageAtOnce) {
    for (bool openPiece : {false, true}) {
        SCOPED_TRACE(openPiece ? "open piece" : "empty slot");
        // Both rows share one event list, so it is emptied before each.
        clearEvents();
        UIBonusBlockArea* slot = makeSlot(openPiece ? pieceOf({3}) : Group());
        handToQueue(slot);
        UIGroup* before = slot->getGroup();

        slot->archieveGift();

        // The unfiltered list is compared, so this also proves that the bonus callback was not
        // recorded.
        EXPECT_EQ(eventNames(), std::vector<std::string>{kRewarded});
        EXPECT_EQ(slot->getGroup(), before);
        // Longer than a full opening of about 3.7 seconds, so a delayed second message would be
        // caught.
        advance(4.0);
        EXPECT_EQ(countOf(kRewarded), 1);
        EXPECT_TRUE(handedOver.empty());
        slot->removeFromParent();
    }
}

TEST_F(UIBonusBlockAreaTest, ArchieveGiftHandsTheOpenPieceToTheQueueAndFliesItThere) {
    UIBonusBlockArea* slot = giftSlot();
    advance(0.6);
    UIGroup* gift = slot->getGroup();
    // Opening the gift removes its view from the slot, and the parent is read afterwards, so the
    // test holds its own reference until then.
    gift->retain();
    clearEvents();
    const double start = now();

    slot->archieveGift();

    // The box leaves the slot at once, and the slot is empty until its next piece.
    EXPECT_EQ(gift->getParent(), nullptr);
    EXPECT_TRUE(slot->isEmpty());
    EXPECT_TRUE(slot->getAreaData().getBonusGroup().isEmpty());
    gift->release();
    // The queue received the revealed piece, unlocked, in its empty hold 2.
    ASSERT_EQ(handedOver.size(), 1u);
    EXPECT_FALSE(handedOver[0].isAds);
    EXPECT_EQ(numbersOf(handedOver[0]), (std::vector<int>{4, 4}));
    EXPECT_EQ(handedFrom, kSlotOrigin);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(queue->getGroupAt(2), received);
    EXPECT_TRUE(received->getIsTouchable());
    // The opening hides the receiving piece while the box flies and opens.
    EXPECT_FALSE(received->isVisible());
    EXPECT_GT(effects->getChildrenCount(), 0u);
    EXPECT_EQ(countOf(kRewarded), 0);

    // The opening ends about 3.7 seconds after the call. At 3.6 the piece is still hidden and no
    // message is out; at 3.8 both have happened. The exact time is then checked to within two
    // steps.
    advance(3.6);
    EXPECT_FALSE(received->isVisible());
    EXPECT_EQ(countOf(kRewarded), 0);
    advance(0.2);
    EXPECT_TRUE(received->isVisible());
    EXPECT_EQ(countOf(kRewarded), 1);
    EXPECT_NEAR(timeOf(kRewarded) - start, 3.7, 2.0 * kStep);
    // More time must not repeat the message.
    advance(3.0);
    EXPECT_EQ(countOf(kRewarded), 1);
}

TEST_F(UIBonusBlockAreaTest, TheQueueAndTheSlotFreedDuringTheOpeningAreNeverTouched) {
    UIBonusBlockArea* slot = giftSlot();
    slot->archieveGift();
    ASSERT_NE(received, nullptr);
    // Stops well inside the opening of about 3.7 seconds, while it still has the receiving view to
    // show.
    advance(1.0);

    // A restart empties the queue, and the slot goes with its screen.
    queue->clear();
    slot->removeFromParent();
    // Brings the total to 4.0 seconds, past the end of the opening.
    advance(3.0);

    // The run under the sanitizers is the check that nothing freed was reached; the reward
    // still ends, since the effects node lives on.
    EXPECT_EQ(countOf(kRewarded), 1);
}

TEST_F(UIBonusBlockAreaTest, AReceivingViewReplacedDuringTheOpeningIsNeverTouched) {
    UIBonusBlockArea* slot = giftSlot();
    slot->archieveGift();
    ASSERT_NE(received, nullptr);
    const int hold = 2;
    advance(0.5);

    // Drops the view the opening is waiting to show. The numbers {1, 1} differ from the gift's {4,
    // 4}, so the last check can tell that the new piece stayed in the hold.
    queue->replaceGroupAt(pieceOf({1, 1}), hold, false);
    advance(4.0);

    EXPECT_EQ(countOf(kRewarded), 1);
    EXPECT_EQ(numbersOf(queue->getGroupAt(hold)->getGroupData()), (std::vector<int>{1, 1}));
}

// Before the game layer hands over the effects node there is no opening to run: the piece
// shows in the queue at once and the reward ends at once.
TEST_F(UIBonusBlockAreaTest, WithoutTheEffectsNodeTheGiftOpensAtOnce) {
    setVideoReady(true);
    UIBonusBlockArea* slot = makeSlot(pieceOf({4, 4}, true), false);
    handToQueue(slot);

    slot->archieveGift();

    EXPECT_TRUE(slot->isEmpty());
    ASSERT_NE(received, nullptr);
    EXPECT_TRUE(received->isVisible());
    // The "msg " filter leaves out the callback's own record, which handToQueue adds before the
    // message.
    EXPECT_EQ(eventNames("msg "), std::vector<std::string>{kRewarded});
    advance(4.0);
    EXPECT_EQ(countOf(kRewarded), 1);
}

TEST_F(UIBonusBlockAreaTest, WithoutTheCallbackTheGiftIsOnlyRemoved) {
    setVideoReady(true);
    UIBonusBlockArea* slot = makeSlot(pieceOf({4, 4}, true));

    // With no callback set, nothing receives the piece and no reward message follows, unlike a
    // callback that is set but returns null.
    slot->archieveGift();
    advance(4.0);

    EXPECT_TRUE(slot->isEmpty());
    EXPECT_EQ(countOf(kRewarded), 0);
    EXPECT_EQ(queue->getGroupAt(2), nullptr);
}

// A queue that cannot take the piece leaves nothing to fly to; the reward still ends.
TEST_F(UIBonusBlockAreaTest, ACallbackWithoutAViewEndsTheRewardAtOnce) {
    setVideoReady(true);
    UIBonusBlockArea* slot = makeSlot(pieceOf({4, 4}, true));
    // Stands for a queue that refuses the piece. The gift still leaves the slot, and the message
    // comes without any time passing.
    slot->setOnAddBonusGroup([](const Group&, const engine::Vec2&) -> UIGroup* { return nullptr; });

    slot->archieveGift();

    EXPECT_TRUE(slot->isEmpty());
    EXPECT_EQ(eventNames("msg "), std::vector<std::string>{kRewarded});
}

} // namespace
