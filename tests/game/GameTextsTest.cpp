// The floating combo and score texts on the game screen: at the board's corner cells every text
// stays whole inside the 640 x 1136 screen through its whole animation, and the combo-and-score
// text floats clear of the block the combo was made in.
#include "effects/UIEffect.h"
#include "engine/nodes/Label.h"
#include "game/GameLayer.h"
#include "support/GameScreenTest.h"
#include "views/UIBoard.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>

namespace {

using engine::Vec2;
using gametest::GameScreenTest;

constexpr float kScreenWidth = 640.0f;
constexpr float kScreenHeight = 1136.0f;

// A world-space rectangle by its edges.
struct Box {
    float left = std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float top = std::numeric_limits<float>::lowest();

    void add(const Box& other) {
        left = std::min(left, other.left);
        bottom = std::min(bottom, other.bottom);
        right = std::max(right, other.right);
        top = std::max(top, other.top);
    }
    bool empty() const { return left > right; }
    bool overlaps(const Box& other) const {
        return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
};

std::ostream& operator<<(std::ostream& os, const Box& box) {
    return os << "[" << box.left << ", " << box.bottom << " .. " << box.right << ", " << box.top
              << "]";
}

// Where the label's drawn text lies on screen now (scale and all).
Box worldBoxOf(const engine::Label& label) {
    const engine::Size size = label.getContentSize();
    const Vec2 a = label.convertToWorldSpace(Vec2(0.0f, 0.0f));
    const Vec2 b = label.convertToWorldSpace(Vec2(size.width, size.height));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

struct CornerCase {
    const char* name;
    int column;
    int row;
};

void PrintTo(const CornerCase& param, std::ostream* os) {
    *os << param.name;
}

class GameTextsTest : public GameScreenTest, public ::testing::WithParamInterface<CornerCase> {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        startGame();
        effect = layer->getEffect();
    }

    Vec2 cellCentre(int c, int r) const {
        return layer->getBoard()->convertToWorldSpace(UIBoard::getPositionByColRow(c, r));
    }

    Box cellBox(int c, int r) const {
        const Vec2 centre = cellCentre(c, r);
        const float half = UIBoard::getCellPitch() * 0.5f;
        return {centre.x - half, centre.y - half, centre.x + half, centre.y + half};
    }

    // Runs the text named `name` to its end and gives everything it covered, at every scale
    // it passed through.
    Box sweepOf(const std::string& name) {
        Box swept;
        for (int tick = 0; tick < 4 * 60; ++tick) {
            const auto* label = dynamic_cast<const engine::Label*>(effect->getChildByName(name));
            if (label == nullptr) {
                break;
            }
            if (label->getScaleX() > 0.0f && label->getScaleY() > 0.0f) {
                swept.add(worldBoxOf(*label));
            }
            step();
        }
        return swept;
    }

    static void expectOnScreen(const Box& box) {
        ASSERT_FALSE(box.empty());
        EXPECT_GE(box.left, 0.0f) << box;
        EXPECT_GE(box.bottom, 0.0f) << box;
        EXPECT_LE(box.right, kScreenWidth) << box;
        EXPECT_LE(box.top, kScreenHeight) << box;
    }

    UIEffect* effect = nullptr;
};

// A long combo is the widest and grows the most; its count text overshoots its end scale on
// the way there.
TEST_P(GameTextsTest, TheComboTextStaysOnScreenAndClearOfItsBlock) {
    const CornerCase& param = GetParam();
    for (int combo : {2, 10}) {
        SCOPED_TRACE(combo);
        effect->runTextEffectWithCombo(combo, cellCentre(param.column, param.row));
        const Box swept = sweepOf("lbcombo2");
        expectOnScreen(swept);
        EXPECT_FALSE(swept.overlaps(cellBox(param.column, param.row)))
            << swept << " over the cell " << cellBox(param.column, param.row);
    }
}

TEST_P(GameTextsTest, TheComboAndScoreTextStaysOnScreenAndClearOfItsBlock) {
    const CornerCase& param = GetParam();
    const struct {
        int combo;
        int score;
    } texts[] = {{2, 7}, {10, 9999}};
    for (const auto& text : texts) {
        SCOPED_TRACE(text.combo);
        effect->runTextEffectWithCombo(text.combo, cellCentre(param.column, param.row));
        effect->runTextEffectWithComboAndScore(text.score, text.combo);
        const Box swept = sweepOf("lbcombo");
        expectOnScreen(swept);
        EXPECT_FALSE(swept.overlaps(cellBox(param.column, param.row)))
            << swept << " over the cell " << cellBox(param.column, param.row);
    }
}

TEST_P(GameTextsTest, TheMBlockTextStaysOnScreen) {
    const CornerCase& param = GetParam();
    effect->runTextEffectWithM(cellCentre(param.column, param.row));
    expectOnScreen(sweepOf("lbcombo3"));
}

INSTANTIATE_TEST_SUITE_P(Corners, GameTextsTest,
                         ::testing::Values(CornerCase{"BottomLeft", 0, 0},
                                           CornerCase{"TopLeft", 0, 5},
                                           CornerCase{"BottomRight", 5, 0},
                                           CornerCase{"TopRight", 5, 5}),
                         [](const ::testing::TestParamInfo<CornerCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
