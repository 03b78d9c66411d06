// LabelWrapper: breaks only after a space, '_' or '-' (or before the extension of a word too
// long for a line), never inside a word; shortens with an ellipsis only what cannot fit; keeps
// every real frame name within its cell.
#include "LabelWrapper.h"

#include "ContactSheets.h"
#include "LabelMeasurer.h"
#include "PreviewResources.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/formats/SpriteAtlas.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using preview::LabelWrapper;
using Lines = std::vector<std::string>;

// Every character one unit wide, so that the expected lines can be counted by eye.
float characters(const std::string& line) {
    return static_cast<float>(line.size());
}

struct WrapCase {
    const char* text;
    Lines lines;
};

TEST(LabelWrapperTest, BreaksAtWordBoundariesAndShortensOnlyWhatCannotFit) {
    const LabelWrapper wrapper(characters, 10.0f, 3);
    const WrapCase cases[] = {
        {"cup.png", {"cup.png"}},
        {"0123456789", {"0123456789"}},
        {"btn_no_down.png", {"btn_no_", "down.png"}},
        {"Block-Front-10.png", {"Block-", "Front-", "10.png"}},
        {"chance_line_demo.png", {"chance_", "line_", "demo.png"}},
        {"hello world", {"hello", "world"}},
        {"giftbox_watch ads.png", {"giftbox_", "watch", "ads.png"}},
        {"abcdefghijklmnop", {"abcdefg..."}},
        {"abcdefghijklmn_x", {"abcdefg...", "x"}},
        {"abcdefgh_ijklmnopq.png", {"abcdefgh_", "ijklmnopq", ".png"}},
        {"abc_scoreboard.png", {"abc_", "scoreboard", ".png"}},
        {"abcdefghijklm.png", {"abcdefg...", ".png"}},
        {"aa_bb_cc_dd_ee_ff_gg_hh_ii_jj_kk", {"aa_bb_cc_", "dd_ee_ff_", "gg_hh_i..."}},
        {"", {}},
        {"   ", {}},
    };
    for (const WrapCase& each : cases) {
        EXPECT_EQ(wrapper.wrap(each.text), each.lines) << each.text;
    }
}

TEST(LabelWrapperTest, OneLineAllowedTakesTheWholeTextShortened) {
    const LabelWrapper wrapper(characters, 10.0f, 1);
    EXPECT_EQ(wrapper.wrap("btn_watchads_down.png"), Lines{"btn_wat..."});
    EXPECT_EQ(wrapper.wrap("btn_no.png"), Lines{"btn_no.png"});
}

TEST(LabelWrapperTest, SplitWordsKeepsTheBreakCharacterWithTheWordBeforeIt) {
    EXPECT_EQ(LabelWrapper::splitWords("board 2_a-b.png"), (Lines{"board ", "2_", "a-", "b.png"}));
    EXPECT_EQ(LabelWrapper::splitWords("cup.png"), Lines{"cup.png"});
    EXPECT_TRUE(LabelWrapper::splitWords("").empty());
}

TEST(LabelWrapperTest, SplitAtDotsKeepsTheDotWithTheExtension) {
    EXPECT_EQ(LabelWrapper::splitAtDots("leaderboard.png"), (Lines{"leaderboard", ".png"}));
    EXPECT_EQ(LabelWrapper::splitAtDots("a.b.c"), (Lines{"a", ".b", ".c"}));
    EXPECT_EQ(LabelWrapper::splitAtDots(".png"), Lines{".png"});
}

// The real sheets in the real label font, at the contact sheet's cell width: every line fits,
// and the lines are the name cut at break points only.
TEST(LabelWrapperTest, EveryFrameNameFitsItsCellAndIsCutOnlyAtBreakPoints) {
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setResourceRoot(FUSECELL_SOURCE_DIR);
    files.setSearchPaths({std::begin(preview::kSearchPaths), std::end(preview::kSearchPaths)});
    {
        const float cellWidth = preview::ContactSheets::kLabelWidth;
        const preview::LabelMeasurer measurer(preview::kLabelFont,
                                              preview::ContactSheets::kLabelScale);
        ASSERT_TRUE(measurer.ready());
        const LabelWrapper wrapper([&](const std::string& s) { return measurer.width(s); },
                                   cellWidth, preview::ContactSheets::kLabelLines);
        std::size_t names = 0;
        for (const char* sheet : preview::kSheets) {
            const auto atlas = engine::SpriteAtlas::loadFile(files.fullPathForFilename(sheet));
            ASSERT_TRUE(atlas) << sheet;
            for (const auto& frame : atlas->getFrames()) {
                ++names;
                const Lines lines = wrapper.wrap(frame.name);
                ASSERT_FALSE(lines.empty()) << frame.name;
                std::size_t at = 0;
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    EXPECT_LE(measurer.width(lines[i]), cellWidth) << lines[i];
                    while (i > 0 && at < frame.name.size() && frame.name[at] == ' ') {
                        ++at;
                    }
                    EXPECT_EQ(frame.name.compare(at, lines[i].size(), lines[i]), 0)
                        << frame.name << " line " << i << ": " << lines[i];
                    at += lines[i].size();
                    if (i + 1 < lines.size()) {
                        const char before = frame.name[at - 1];
                        const char after = at < frame.name.size() ? frame.name[at] : '\0';
                        EXPECT_TRUE(before == '_' || before == '-' || after == ' ' || after == '.')
                            << frame.name << " breaks inside a word after " << lines[i];
                    }
                }
                EXPECT_EQ(at, frame.name.size()) << frame.name;
            }
        }
        EXPECT_GT(names, 0u);
    }
    // No director ticks here, so the measurer's probe label waits in the pool until drained.
    engine::AutoreleasePool::shared().drain();
    files.setSearchPaths({});
    files.setResourceRoot("");
}

} // namespace
