// The committed sprite sheets, bitmap fonts and the flare picture under res/: they load through
// the engine's loaders the way start-up loads them, hold every frame the game and its screens
// name, and keep the sizes the game's geometry is built on.
#include "NodeTestSupport.h"
#include "engine/formats/BitmapFont.h"
#include "engine/formats/ImageInfo.h"
#include "engine/formats/SpriteAtlas.h"
#include "engine/nodes/FontAtlasCache.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/TextureCache.h"
#include "engine/services/FileUtils.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// Found from the path this source had when it was compiled: the three steps up lead from the file
// to tests/engine, to tests and to the root. Moving the file to another depth needs a different
// number of steps, and the checkout must still be in place when the tests run.
const std::filesystem::path kRoot =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
const std::filesystem::path kResources = kRoot / "res";

// In the order start-up loads them.
const char* const kSheets[] = {"res/block.plist", "res/common.plist", "res/playon.plist",
                               "res/pause.plist", "res/gameplay.plist"};

// Frames the game's code creates sprites from by name.
std::vector<std::string> gameFrames() {
    // The ten card names are built from their number, 1 to 10; the other names are fixed. The
    // names must match the sheets letter for letter, including the spaces in "board 2.png" and
    // "giftbox_watch ads.png".
    std::vector<std::string> names;
    for (int number = 1; number <= 10; ++number) {
        names.push_back("Block-Front-" + std::to_string(number) + ".png");
    }
    for (const char* name :
         {"blockwhite.png", "board1.png", "board 2.png", "rotateblock.png", "icon_gift.png",
          "giftbox_watch ads.png", "hand.png", "ic_gift2.png", "cup.png", "cup2.png", "ribbon.png",
          "Ellipse.png", "giftbox_top.png", "giftbox_bot.png"}) {
        names.push_back(name);
    }
    return names;
}

// Frames the five screens' layout files are drawn from, as docs/assets.md lists them.
const char* const kScreenFrames[] = {"bg_game.png",
                                     "board_frame.png",
                                     "board_plate.png",
                                     "hold_left.png",
                                     "hold_center.png",
                                     "hold_right.png",
                                     "top_bar.png",
                                     "btn_pause.png",
                                     "btn_pause_down.png",
                                     "hud_score_bg.png",
                                     "hud_best_bg.png",
                                     "hud_new_best.png",
                                     "gift_gauge_bg.png",
                                     "tutorial_bg.png",
                                     "label_new_best.png",
                                     "chance_rays.png",
                                     "chance_gold_demo.png",
                                     "chance_line_demo.png",
                                     "popup_dim.png",
                                     "popup_panel.png",
                                     "popup_inset.png",
                                     "popup_title.png",
                                     "btn_replay.png",
                                     "btn_rate.png",
                                     "btn_share.png",
                                     "btn_leaderboard.png",
                                     "btn_no.png",
                                     "btn_resume.png",
                                     "btn_google_play.png",
                                     "cbox_music_off.png",
                                     "cbox_music_on.png",
                                     "cbox_sound_off.png",
                                     "cbox_sound_on.png",
                                     "cbox_vibrate_off.png",
                                     "cbox_vibrate_on.png",
                                     "timer_ring.png",
                                     "timer_track.png",
                                     "btn_playon.png",
                                     "btn_playon_disabled.png",
                                     "btn_watchads.png",
                                     "btn_watchads_disabled.png",
                                     "btn_tryit.png"};

// Points the engine's file search at the checkout, so that the tests can name files the way the
// game does. No sheet is loaded here: tests that need cached frames call loadAllSheets first.
class AssetFilesTest : public nodetest::NodeTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, so the search paths set below are the ones in force
        // when the test body runs.
        NodeTest::SetUp();
        // The checkout's root (for "res/block.plist") and the game's own search paths.
        std::vector<std::string> paths = {kRoot.string()};
        // The empty entry stands for res itself. The other folders let a file be found by its bare
        // name, as the fonts and the flare are below.
        for (const char* folder :
             {"", "Block", "Common", "Font", "GamePlay", "Pause", "PlayOn", "Particle"}) {
            paths.push_back((kResources / folder).string());
        }
        engine::FileUtils::shared().setSearchPaths(paths);
    }

    // A missing frame gives a default size in place of a null pointer, so the comparison in the
    // calling test fails with a message and the run goes on. Two missing frames would compare
    // equal, so a caller should first check one size against real numbers, as the card test does.
    static engine::Size frameSize(const std::string& name) {
        const engine::SpriteFrame* frame =
            engine::SpriteFrameCache::shared().getSpriteFrameByName(name);
        return frame != nullptr ? frame->getOriginalSize() : engine::Size();
    }

    // ASSERT_TRUE can only be used in a function that returns nothing, and it leaves only that
    // function: after a failed sheet the remaining ones are not loaded, but the calling test
    // continues.
    static void loadAllSheets() {
        for (const char* sheet : kSheets) {
            ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) << sheet;
        }
    }
};

TEST_F(AssetFilesTest, EverySheetLoadsWithATextureOfItsStatedSize) {
    for (const char* sheet : kSheets) {
        SCOPED_TRACE(sheet);
        const std::optional<engine::SpriteAtlas> atlas = engine::SpriteAtlas::loadFile(sheet);
        // Has to be an ASSERT, because the lines that follow read through the optional.
        ASSERT_TRUE(atlas.has_value());
        EXPECT_EQ(atlas->getFormat(), 2);
        EXPECT_FALSE(atlas->getFrames().empty());
        // The picture is looked up by the path the sheet itself gives, so a sheet that names a
        // wrong or absent texture fails here.
        const std::optional<engine::ImageInfo> texture =
            engine::ImageInfo::loadFile(atlas->getTexturePath());
        ASSERT_TRUE(texture.has_value()) << atlas->getTexturePath();
        // The sheet states its texture size separately from the picture file, so exporting one
        // without the other can make them disagree. The picture's whole-number size is cast to
        // compare with the sheet's floats.
        EXPECT_EQ(static_cast<float>(texture->width), atlas->getTextureSize().width);
        EXPECT_EQ(static_cast<float>(texture->height), atlas->getTextureSize().height);
    }
}

TEST_F(AssetFilesTest, NoFrameNameIsInTwoSheets) {
    // The sheets share one frame cache, where a repeated name would replace another's frame.
    std::size_t framesInSheets = 0;
    // Counts the frames sheet by sheet, without the cache, to have a total that a repeated name
    // cannot lower.
    for (const char* sheet : kSheets) {
        const std::optional<engine::SpriteAtlas> atlas = engine::SpriteAtlas::loadFile(sheet);
        ASSERT_TRUE(atlas.has_value()) << sheet;
        framesInSheets += atlas->getFrames().size();
    }
    loadAllSheets();
    // Two sheets of 10 and 5 frames with one name in common would add up to 15 but leave 14 in the
    // cache. The comparison relies on the cache being empty before the sheets are loaded.
    EXPECT_EQ(engine::SpriteFrameCache::shared().size(), framesInSheets);
}

TEST_F(AssetFilesTest, EveryNamedFrameIsCachedAfterStartUpLoading) {
    loadAllSheets();
    std::vector<std::string> names = gameFrames();
    // Joins the names used in code with those used by the screen layouts, so both get the same
    // checks. A name that appears in both lists would merely be checked twice.
    names.insert(names.end(), std::begin(kScreenFrames), std::end(kScreenFrames));
    for (const std::string& name : names) {
        const engine::SpriteFrame* frame =
            engine::SpriteFrameCache::shared().getSpriteFrameByName(name);
        // Stops at the first missing name, since the checks below read through the pointer. The
        // name is printed because the loop has no trace of its own.
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_NE(frame->getTexture(), nullptr) << name;
        EXPECT_GT(frame->getOriginalSize().width, 0.0f) << name;
        EXPECT_GT(frame->getOriginalSize().height, 0.0f) << name;
    }
}

TEST_F(AssetFilesTest, CardsShareOneSizeInTheCardsProportions) {
    loadAllSheets();
    // The first card is the measure for everything else in this test, so its own size is checked
    // against numbers before other frames are compared with it.
    const engine::Size card = frameSize("Block-Front-1.png");
    // A card is 97.5 x 117 points, drawn one pixel per point with the width rounded up.
    EXPECT_GE(card.width, 97.5f);
    // For a width in whole pixels the two limits leave only 98.
    EXPECT_LT(card.width, 98.5f);
    // The height follows from the rounded width: 98 x 117 / 97.5 is 117.6, so a height of 117 or
    // 118 passes.
    EXPECT_NEAR(card.height, card.width * 117.0f / 97.5f, 1.0f);
    for (int number = 2; number <= 10; ++number) {
        const std::string name = "Block-Front-" + std::to_string(number) + ".png";
        // Exact equality, so a single card exported one pixel larger than the first is caught and
        // named.
        EXPECT_EQ(frameSize(name), card) << name;
    }
    // The M flash covers a card exactly, at the screen scale only.
    EXPECT_EQ(frameSize("blockwhite.png"), card);
    for (const char* cell : {"board1.png", "board 2.png"}) {
        // Board cells are squares as wide as a card, 98 x 98 for a card 98 wide; the card's
        // greater height does not count here.
        EXPECT_EQ(frameSize(cell), engine::Size(card.width, card.width)) << cell;
    }
}

TEST_F(AssetFilesTest, BoardPicturesHaveTheWidthsTheirScaleRulesAssume) {
    loadAllSheets();
    // The board scales its frame by (s * 585 + 38) / 623 and its plate by (s * 585 + 18) / 603:
    // six cells of 97.5 plus a rim of 19 and of 9 points on each side.
    EXPECT_EQ(frameSize("board_frame.png").width, 623.0f);
    EXPECT_EQ(frameSize("board_plate.png").width, 603.0f);
}

// Each font is opened by its bare file name, then checked from its text data to its page picture
// and its glyphs, and last through the cache that labels use.
TEST_F(AssetFilesTest, FontsFoundByNameCoverPrintableAscii) {
    struct Case {
        const char* file;
        // A lower limit, not the exact value, so a font exported somewhat larger still passes.
        int minLineHeight;
    };
    const Case cases[] = {{"EurostileBold.fnt", 24}, {"FONT2-export.fnt", 48}};
    for (const Case& font : cases) {
        SCOPED_TRACE(font.file);
        const std::optional<engine::BitmapFont> parsed = engine::BitmapFont::loadFile(font.file);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_GE(parsed->getLineHeight(), font.minLineHeight);
        // One page holds all the glyphs, so checking the first page's picture is enough. It is an
        // ASSERT because the next lines index that page.
        ASSERT_EQ(parsed->getPages().size(), 1u);
        const std::optional<engine::ImageInfo> page =
            engine::ImageInfo::loadFile(parsed->getPages()[0].path);
        ASSERT_TRUE(page.has_value()) << parsed->getPages()[0].path;
        // The font states the size of its page separately from the picture, so the two must agree
        // for glyph positions to fall on the right pixels.
        EXPECT_EQ(page->width, parsed->getScaleW());
        EXPECT_EQ(page->height, parsed->getScaleH());
        // Runs from the space, 32, to the tilde, 126, both included: 95 code points.
        for (std::uint32_t code = 32; code <= 126; ++code) {
            const engine::BitmapFont::Glyph* glyph = parsed->findGlyph(code);
            ASSERT_NE(glyph, nullptr) << "code point " << code;
            // The space is held to this as well: with no advance, the words on either side of it
            // would run together.
            EXPECT_GT(glyph->xAdvance, 0) << "code point " << code;
            // A space has nothing to draw, so its glyph may be empty. For the others the product
            // is zero as soon as either the width or the height is.
            if (code != ' ') {
                EXPECT_GT(glyph->width * glyph->height, 0) << "code point " << code;
            }
        }
        // The label's own loading path: the font and its page texture.
        EXPECT_NE(engine::FontAtlasCache::shared().getFont(font.file), nullptr);
    }
}

TEST_F(AssetFilesTest, TheDisplayFontIsTheBiggerOne) {
    const std::optional<engine::BitmapFont> ui = engine::BitmapFont::loadFile("EurostileBold.fnt");
    const std::optional<engine::BitmapFont> display =
        engine::BitmapFont::loadFile("FONT2-export.fnt");
    ASSERT_TRUE(ui.has_value());
    ASSERT_TRUE(display.has_value());
    EXPECT_GT(display->getLineHeight(), ui->getLineHeight());
    // The line height alone could be larger just from extra spacing, so the drawn height of one
    // digit is compared as well.
    EXPECT_GT(display->findGlyph('8')->height, ui->findGlyph('8')->height);
}

TEST_F(AssetFilesTest, TheFlareIsAPictureFileOnTheSearchPaths) {
    // The flare belongs to no sheet, so it has to be found by its bare name through the search
    // paths.
    const std::optional<engine::ImageInfo> flare = engine::ImageInfo::loadFile("flare.png");
    ASSERT_TRUE(flare.has_value());
    EXPECT_GE(flare->width, 64);
    EXPECT_GE(flare->height, 64);
    // Reading the picture's size does not show that it can be used for drawing, so it is also
    // loaded as a texture.
    EXPECT_NE(engine::TextureCache::shared().addImage("flare.png"), nullptr);
}

} // namespace
