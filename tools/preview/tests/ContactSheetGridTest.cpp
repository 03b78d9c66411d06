// ContactSheetGrid: the page is as wide as the columns in use and as tall as its rows, each row
// as tall as its tallest picture and label, with only the margin around them.
#include "ContactSheetGrid.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using preview::ContactSheetGrid;
using Content = ContactSheetGrid::Content;

ContactSheetGrid::Metrics roundMetrics() {
    ContactSheetGrid::Metrics metrics;
    metrics.columns = 4;
    metrics.cellWidth = 100.0f;
    metrics.labelGap = 4.0f;
    metrics.rowGap = 10.0f;
    metrics.lineHeight = 20.0f;
    metrics.margin = 8.0f;
    return metrics;
}

TEST(ContactSheetGridTest, OneCellPageIsTheCellAndTheMargin) {
    const ContactSheetGrid grid(roundMetrics(), {{50.0f, 2}});
    EXPECT_EQ(grid.width(), 8 + 100 + 8);
    EXPECT_EQ(grid.height(), 8 + 50 + 4 + 2 * 20 + 8);
    ASSERT_EQ(grid.cells().size(), 1u);
    EXPECT_FLOAT_EQ(grid.cells()[0].centreX, 58.0f);
    EXPECT_FLOAT_EQ(grid.cells()[0].pictureCentreY, 110.0f - 8.0f - 25.0f);
    EXPECT_FLOAT_EQ(grid.cells()[0].labelTop, 110.0f - 8.0f - 50.0f - 4.0f);
}

TEST(ContactSheetGridTest, FewerCellsThanColumnsMakeANarrowerPage) {
    const ContactSheetGrid grid(roundMetrics(), {{10.0f, 1}, {10.0f, 1}, {10.0f, 1}});
    EXPECT_EQ(grid.width(), 8 + 3 * 100 + 8);
    EXPECT_EQ(grid.height(), 8 + 10 + 4 + 20 + 8);
}

TEST(ContactSheetGridTest, EachRowTakesItsTallestPictureAndLabel) {
    // Row one: pictures up to 90 high, labels up to 3 lines; row two: 40 high, 1 line.
    const std::vector<Content> contents = {{90.0f, 1}, {30.0f, 3}, {20.0f, 1},
                                           {60.0f, 2}, {40.0f, 1}, {10.0f, 1}};
    const ContactSheetGrid grid(roundMetrics(), contents);
    const int rowOne = 90 + 4 + 3 * 20;
    const int rowTwo = 40 + 4 + 20;
    EXPECT_EQ(grid.width(), 8 + 4 * 100 + 8);
    EXPECT_EQ(grid.height(), 8 + rowOne + 10 + rowTwo + 8);
    ASSERT_EQ(grid.cells().size(), contents.size());

    const auto top = static_cast<float>(grid.height() - 8);
    // Pictures of a row share one centre line and their labels one top line.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(grid.cells()[i].pictureCentreY, top - 45.0f) << i;
        EXPECT_FLOAT_EQ(grid.cells()[i].labelTop, top - 94.0f) << i;
        EXPECT_FLOAT_EQ(grid.cells()[i].centreX, 8.0f + 100.0f * static_cast<float>(i) + 50.0f);
    }
    const float rowTwoTop = top - static_cast<float>(rowOne) - 10.0f;
    EXPECT_FLOAT_EQ(grid.cells()[4].centreX, 58.0f);
    EXPECT_FLOAT_EQ(grid.cells()[4].pictureCentreY, rowTwoTop - 20.0f);
    EXPECT_FLOAT_EQ(grid.cells()[5].labelTop, rowTwoTop - 44.0f);
    // The last label ends exactly on the bottom margin.
    EXPECT_FLOAT_EQ(grid.cells()[5].labelTop - 20.0f, 8.0f);
}

TEST(ContactSheetGridTest, RowWithoutLabelsLeavesNoLabelGap) {
    const ContactSheetGrid grid(roundMetrics(), {{30.0f, 0}});
    EXPECT_EQ(grid.height(), 8 + 30 + 8);
}

TEST(ContactSheetGridTest, FractionalSizesRoundUpSoNothingIsCut) {
    ContactSheetGrid::Metrics metrics = roundMetrics();
    metrics.lineHeight = 19.74f;
    const ContactSheetGrid grid(metrics, {{50.0f, 1}});
    EXPECT_EQ(grid.height(), 90); // 8 + 50 + 4 + 19.74 + 8 = 89.74
}

} // namespace
