// Block view: the face per number, the raised holder, the card width on every screen, the
// depth rule with its halves, the copy, the cascades and the gray look.
#include "views/UIBlock.h"

#include "ViewTestSupport.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/Texture.h"
#include "support/LogCapture.h"

#include <string>

namespace {

// Number 4 gives "Block-Front-4.png", the name under which the width test below registers its own
// picture.
std::string frameNameOf(int number) {
    return "Block-Front-" + std::to_string(number) + ".png";
}

// The holder is the block's only child.
engine::Node* faceHolderOf(const UIBlock* block) {
    // Any other number of children gives null, so a leftover second holder also fails the tests
    // that use this.
    return block->getChildrenCount() == 1 ? block->getChildren().front() : nullptr;
}

// The face's width in world points, measured along its bottom edge.
float worldFaceWidth(const engine::Sprite* face) {
    // Taking the difference of two converted corners includes the scale of every node above the
    // face. Only x is compared, so the face must not be rotated.
    const float width = face->getContentSize().width;
    return face->convertToWorldSpace({width, 0.0f}).x - face->convertToWorldSpace({0.0f, 0.0f}).x;
}

// Tests that need real faces call loadBlockSheet() themselves; the others work with the frames
// they register, or with none.
class UIBlockTest : public viewtest::ViewTest {};

// A missing number or a missing type is each enough to leave out the face. The sheet is loaded, so
// a face cannot be absent merely for want of its frame.
TEST_F(UIBlockTest, EmptyOrHalfEmptyBlocksHaveARaisedHolderButNoFace) {
    loadBlockSheet();
    const Block blocks[] = {Block(), Block(eBlockTypeNormal, eBlockNumNone),
                            Block(eBlockTypeNone, eBlockNum3)};
    for (const Block& block : blocks) {
        UIBlock* view = UIBlock::create(block);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getSpriteFace(), nullptr) << block.type << " " << block.num;
        EXPECT_EQ(view->getBlockInfo(), block);
        engine::Node* holder = faceHolderOf(view);
        ASSERT_NE(holder, nullptr);
        // The holder is raised by ten points even when there is nothing to show in it.
        EXPECT_EQ(holder->getPosition(), engine::Vec2(0.0f, 10.0f));
        EXPECT_EQ(holder->getLocalZOrder(), 1);
        EXPECT_EQ(holder->getChildrenCount(), 0u);
    }
}

TEST_F(UIBlockTest, EveryNumberShowsItsOwnFrameWhateverTheType) {
    loadBlockSheet();
    struct Case {
        EBlockType type;
        EBlockNum num;
    };
    // The last two rows pair a line block with 3 and a golden block with 5: the frame must follow
    // the number and not the type.
    const Case cases[] = {
        {eBlockTypeNormal, eBlockNum1},      {eBlockTypeNormal, eBlockNum2},
        {eBlockTypeNormal, eBlockNum3},      {eBlockTypeNormal, eBlockNum4},
        {eBlockTypeNormal, eBlockNum5},      {eBlockTypeNormal, eBlockNum6},
        {eBlockTypeNormal, eBlockNumM},      {eBlockTypeLine, eBlockNumLine},
        {eBlockTypeGolden, eBlockNumGolden}, {eBlockTypeHint, eBlockNumHint},
        {eBlockTypeLine, eBlockNum3},        {eBlockTypeGolden, eBlockNum5},
    };
    const engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    for (const Case& c : cases) {
        UIBlock* view = UIBlock::create(Block(c.type, c.num));
        ASSERT_NE(view, nullptr);
        const engine::Sprite* face = view->getSpriteFace();
        ASSERT_NE(face, nullptr) << c.type << " " << c.num;
        // Compares frame pointers, so the face must use the very frame in the cache and not an
        // equal one.
        EXPECT_EQ(face->getSpriteFrame(), frames.getSpriteFrameByName(frameNameOf(c.num)))
            << c.type << " " << c.num;
        EXPECT_EQ(face->getParent(), faceHolderOf(view));
        EXPECT_EQ(face->getLocalZOrder(), 1);
        EXPECT_EQ(face->getPosition(), engine::Vec2(0.0f, 0.0f));
    }
}

// The sheet is not loaded here, so a valid block finds no frame. It must still be created, with
// its holder but no face.
TEST_F(UIBlockTest, MissingFrameLeavesTheHolderEmpty) {
    testsupport::LogCapture log;
    UIBlock* view = UIBlock::create(Block(eBlockTypeNormal, eBlockNum2));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getSpriteFace(), nullptr);
    ASSERT_NE(faceHolderOf(view), nullptr);
    EXPECT_EQ(faceHolderOf(view)->getChildrenCount(), 0u);
}

// Two scales work together: the face's brings any picture to 97.5 points, the holder's applies the
// screen ratio. A 195 pixel picture needs a face scale of 0.5, a 40 pixel one 2.4375.
TEST_F(UIBlockTest, FaceIsOneCardWideTimesTheScreenRatio) {
    for (const viewtest::Screen& screen :
         {viewtest::kStandardScreen, viewtest::kTallPhone, viewtest::kNarrowWindow}) {
        // Set before the block is created, so that its holder is built for this screen.
        viewtest::useScreen(screen.pixelWidth, screen.pixelHeight);
        for (int pixelWidth : {98, 195, 40}) {
            // A picture of that pixel width in place of the sheet's.
            engine::RefPtr<engine::Texture> texture(
                engine::Texture::create("card.png", pixelWidth, 117, 0));
            engine::SpriteFrame* frame = engine::SpriteFrame::createWithTexture(texture.get());
            // The same name is registered again for each width, so every new block must pick up
            // the latest picture.
            engine::SpriteFrameCache::shared().addSpriteFrame(frame, "Block-Front-4.png");

            UIBlock* view = UIBlock::create(Block(eBlockTypeNormal, eBlockNum4));
            ASSERT_NE(view, nullptr);
            const engine::Sprite* face = view->getSpriteFace();
            ASSERT_NE(face, nullptr);
            EXPECT_FLOAT_EQ(face->getScale() * static_cast<float>(pixelWidth), 97.5f)
                << screen.name << " " << pixelWidth;
            // The ratio belongs on the holder alone. If the face carried it as well, the world
            // width checked next would be off by the ratio squared.
            EXPECT_NEAR(faceHolderOf(view)->getScale(), screen.scaleRatio, 1e-4f) << screen.name;
            EXPECT_NEAR(worldFaceWidth(face), 97.5f * screen.scaleRatio, 1e-2f)
                << screen.name << " " << pixelWidth;
        }
    }
}

// Follows from the holder's raise: 300 + 10 = 310 in y, while x stays at 200.
TEST_F(UIBlockTest, CardCentreStandsTenPointsAboveTheOrigin) {
    loadBlockSheet();
    UIBlock* view = UIBlock::create(Block(eBlockTypeNormal, eBlockNum1));
    ASSERT_NE(view, nullptr);
    scene->addChild(view);
    view->setPosition(200.0f, 300.0f);
    const engine::Sprite* face = view->getSpriteFace();
    ASSERT_NE(face, nullptr);
    const engine::Size size = face->getContentSize();
    const engine::Vec2 centre = face->convertToWorldSpace({size.width / 2, size.height / 2});
    EXPECT_NEAR(centre.x, 200.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 310.0f, 1e-3f);
}

// z = 100 - round(y / 10), so blocks lower on screen get a higher order. 254 gives 25.4, then 25
// and 75; 255 gives 25.5, then 26 and 74. The rule for halves shows at 245, where rounding to even
// would give 76, and at -25, where rounding halves up would give 102 instead of 103. The result is
// not clamped: 1136 gives -14.
TEST_F(UIBlockTest, ZOrderIsHundredMinusATenthOfWorldHeightHalvesAwayFromZero) {
    struct Case {
        float y;
        int z;
    };
    const Case cases[] = {
        {250.0f, 75},  {254.0f, 75}, {255.0f, 74}, {-40.0f, 104},  {245.0f, 75},   {-25.0f, 103},
        {-24.0f, 102}, {-5.0f, 101}, {0.0f, 100},  {1136.0f, -14}, {-245.0f, 125}, {4.9f, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIBlock::getZOrderByPosition({123.0f, c.y}), c.z) << c.y;
    }
}

TEST_F(UIBlockTest, ResetZOrderUsesTheWorldHeightThroughItsParent) {
    loadBlockSheet();
    engine::Node* piece = engine::Node::create();
    piece->setPosition(40.0f, 200.0f);
    // The scale and offset make local and world height differ. Using the local 27.5 below would
    // give 97 instead of 74.
    piece->setScale(2.0f);
    scene->addChild(piece);
    UIBlock* view = UIBlock::create(Block(eBlockTypeNormal, eBlockNum1));
    ASSERT_NE(view, nullptr);
    piece->addChild(view);
    // World y = 200 + 2 x 27.5 = 255, which rounds up to 26.
    view->setPosition(0.0f, 27.5f);
    view->resetZOrder();
    EXPECT_EQ(view->getLocalZOrder(), 74);
    // World y = 200 - 2 x 120 = -40, so the order is 100 + 4.
    view->setPosition(0.0f, -120.0f);
    view->resetZOrder();
    EXPECT_EQ(view->getLocalZOrder(), 104);

    // Without a parent its own position is all there is.
    UIBlock* loose = UIBlock::create(Block());
    ASSERT_NE(loose, nullptr);
    // 25.4 rounds to 25, which leaves 75.
    loose->setPosition(0.0f, 254.0f);
    loose->resetZOrder();
    EXPECT_EQ(loose->getLocalZOrder(), 75);
}

// The original is faded, tinted and moved first, so a copy that took over more than the block's
// data would be caught.
TEST_F(UIBlockTest, CopyIsOpaqueUnmovedAndShowsTheSameFace) {
    loadBlockSheet();
    UIBlock* original = UIBlock::create(Block(eBlockTypeGolden, eBlockNumGolden));
    ASSERT_NE(original, nullptr);
    original->setOpacity(128);
    original->setColor({90, 90, 90});
    original->setPosition(55.0f, -20.0f);

    UIBlock* copy = UIBlock::create(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getBlockInfo(), original->getBlockInfo());
    EXPECT_EQ(copy->getOpacity(), 255);
    EXPECT_EQ(copy->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(copy->getPosition(), engine::Vec2(0.0f, 0.0f));
    ASSERT_NE(copy->getSpriteFace(), nullptr);
    // The copy needs a face sprite of its own, since a node has one parent; the two sprites share
    // the frame.
    EXPECT_NE(copy->getSpriteFace(), original->getSpriteFace());
    EXPECT_EQ(copy->getSpriteFace()->getSpriteFrame(), original->getSpriteFace()->getSpriteFrame());
    EXPECT_EQ(copy->getSpriteFace()->getDisplayedOpacity(), 255);
}

TEST_F(UIBlockTest, CopyOfNoViewIsNull) {
    testsupport::LogCapture log;
    // The cast selects the overload that copies a view. It must return null and leave at least one
    // line in the log.
    EXPECT_EQ(UIBlock::create(static_cast<UIBlock*>(nullptr)), nullptr);
    EXPECT_FALSE(log.lines().empty());
}

// Opacity and colour are set on the block but read as displayed values on the face, two levels
// below. They arrive only if the block and the holder both cascade.
TEST_F(UIBlockTest, OpacityAndColourOfTheBlockReachTheFace) {
    loadBlockSheet();
    UIBlock* view = UIBlock::create(Block(eBlockTypeNormal, eBlockNum6));
    ASSERT_NE(view, nullptr);
    scene->addChild(view);
    const engine::Sprite* face = view->getSpriteFace();
    ASSERT_NE(face, nullptr);

    view->setOpacity(100);
    view->setColor({128, 64, 32});
    EXPECT_EQ(face->getDisplayedOpacity(), 100);
    EXPECT_EQ(face->getDisplayedColor(), engine::Color3B(128, 64, 32));

    // The end of a drag sets the block white again.
    view->setColor({255, 255, 255});
    EXPECT_EQ(face->getDisplayedColor(), engine::Color3B(255, 255, 255));
}

TEST_F(UIBlockTest, InitBlockRebuildsOneFaceAndTheCascades) {
    loadBlockSheet();
    UIBlock* view = UIBlock::create(Block(eBlockTypeLine, eBlockNumLine));
    ASSERT_NE(view, nullptr);
    // Taken before the rebuild, because the face it is read from is replaced.
    const engine::SpriteFrame* frame = view->getSpriteFace()->getSpriteFrame();
    // Switched off on purpose, so the checks at the end show that initBlock() turns both cascades
    // on again.
    view->setCascadeOpacityEnabled(false);
    view->setCascadeColorEnabled(false);

    view->initBlock();
    // A second child would mean that the old holder had stayed behind the new one.
    EXPECT_EQ(view->getChildrenCount(), 1u);
    ASSERT_NE(view->getSpriteFace(), nullptr);
    EXPECT_EQ(view->getSpriteFace()->getParent(), faceHolderOf(view));
    EXPECT_EQ(view->getSpriteFace()->getSpriteFrame(), frame);
    EXPECT_TRUE(view->isCascadeOpacityEnabled());
    EXPECT_TRUE(view->isCascadeColorEnabled());
}

// After a failed rebuild getSpriteFace() must give null, not a pointer to the sprite that went
// with the old holder.
TEST_F(UIBlockTest, RebuildWithoutTheFrameForgetsTheOldFace) {
    loadBlockSheet();
    UIBlock* view = UIBlock::create(Block(eBlockTypeNormal, eBlockNum3));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->getSpriteFace(), nullptr);
    // Emptied only after the first face exists, so the lookup succeeds on creation and fails in
    // initBlock().
    engine::SpriteFrameCache::shared().removeAll();

    testsupport::LogCapture log;
    view->initBlock();
    EXPECT_EQ(view->getSpriteFace(), nullptr);
    ASSERT_NE(faceHolderOf(view), nullptr);
    EXPECT_EQ(faceHolderOf(view)->getChildrenCount(), 0u);
}

// The second block carries the same number and so the same frame, which shows that the gray look
// belongs to one sprite and not to the shared frame.
TEST_F(UIBlockTest, TintGrayDrawsTheFaceInGray) {
    loadBlockSheet();
    UIBlock* gray = UIBlock::create(Block(eBlockTypeNormal, eBlockNum3));
    UIBlock* plain = UIBlock::create(Block(eBlockTypeNormal, eBlockNum3));
    UIBlock* empty = UIBlock::create(Block());
    ASSERT_NE(gray, nullptr);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(empty, nullptr);
    scene->addChild(gray);
    scene->addChild(plain);
    scene->addChild(empty);

    EXPECT_FALSE(gray->getSpriteFace()->isGrayscale());
    gray->tintGray();
    // A block without a face must accept the call and do nothing.
    empty->tintGray();
    EXPECT_TRUE(gray->getSpriteFace()->isGrayscale());
    EXPECT_FALSE(plain->getSpriteFace()->isGrayscale());

    engine::RecordingRenderer renderer;
    engine::Director::shared().drawScene(renderer);
    int grayCommands = 0;
    int plainCommands = 0;
    // The counts add up to two commands for three blocks: the empty one draws nothing.
    for (const auto& command : renderer.commands()) {
        (command.grayscale ? grayCommands : plainCommands) += 1;
    }
    EXPECT_EQ(grayCommands, 1);
    EXPECT_EQ(plainCommands, 1);
}

TEST_F(UIBlockTest, ContainsPointsOfItsCellOnly) {
    loadBlockSheet();
    viewtest::useScreen(viewtest::kTallPhone.pixelWidth, viewtest::kTallPhone.pixelHeight);
    UIBlock* view = UIBlock::create(Block(eBlockTypeNormal, eBlockNum1));
    ASSERT_NE(view, nullptr);
    scene->addChild(view);
    view->setPosition(300.0f, 400.0f);
    // Half a card on the tall screen: 97.5 x 0.8192 / 2 = 39.936 points.
    const float half = 97.5f * 0.8192f / 2.0f;
    EXPECT_TRUE(view->containThePos({300.0f, 400.0f}));
    // The probes lie half a point inside or outside an edge. This one is at y = 360.564, inside a
    // cell centred on 400; were the area centred on the raised card at 410, its lower edge would
    // be near 370 and the point would miss.
    EXPECT_TRUE(view->containThePos({300.0f + half - 0.5f, 400.0f - half + 0.5f}));
    EXPECT_FALSE(view->containThePos({300.0f + half + 0.5f, 400.0f}));
    EXPECT_FALSE(view->containThePos({300.0f, 400.0f - half - 0.5f}));
}

} // namespace
