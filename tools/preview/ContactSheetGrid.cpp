// ContactSheetGrid: row heights from the cells' contents, then the page size and cell places.
#include "ContactSheetGrid.h"

#include <algorithm>
#include <cmath>

namespace preview {

// Works in two passes because y runs upwards: the rows are measured first, which gives the page
// height, and only then are the cells placed from the top edge down. Both passes put content i
// into row i / columns and must keep to the same rule. The constructor does all the work, and the
// grid is only read afterwards.
ContactSheetGrid::ContactSheetGrid(const Metrics& metrics, const std::vector<Content>& contents)
    : m_metrics(metrics) {
    // measureRows() divides by the column count, so it must not be zero.
    m_metrics.columns = std::max<std::size_t>(m_metrics.columns, 1);
    const std::vector<Row> rows = measureRows(contents);
    // A page with fewer cells than columns shrinks to them: 3 cells of 150 with margins of 10 are
    // 470 wide.
    const std::size_t usedColumns = std::min(contents.size(), m_metrics.columns);
    float contentHeight = 0.0f;
    for (const Row& row : rows) {
        contentHeight += rowHeight(row);
    }
    // Without rows, the unsigned rows.size() - 1 would wrap round to a huge number.
    if (!rows.empty()) {
        contentHeight += m_metrics.rowGap * static_cast<float>(rows.size() - 1);
    }
    m_width = static_cast<int>(
        std::ceil(2.0f * m_metrics.margin + m_metrics.cellWidth * static_cast<float>(usedColumns)));
    m_height = static_cast<int>(std::ceil(2.0f * m_metrics.margin + contentHeight));
    placeCells(rows, contents.size());
}

std::vector<ContactSheetGrid::Row>
ContactSheetGrid::measureRows(const std::vector<Content>& contents) const {
    // Rounds up so that a part-filled last row counts: 17 contents in 8 columns give (17 + 7) / 8
    // = 3 rows.
    std::vector<Row> rows((contents.size() + m_metrics.columns - 1) / m_metrics.columns);
    for (std::size_t i = 0; i < contents.size(); ++i) {
        Row& row = rows[i / m_metrics.columns];
        row.pictureBand = std::max(row.pictureBand, contents[i].pictureHeight);
        row.labelLines = std::max(row.labelLines, contents[i].labelLines);
    }
    return rows;
}

float ContactSheetGrid::rowHeight(const Row& row) const {
    if (row.labelLines == 0) {
        return row.pictureBand;
    }
    return row.pictureBand + m_metrics.labelGap +
           m_metrics.lineHeight * static_cast<float>(row.labelLines);
}

void ContactSheetGrid::placeCells(const std::vector<Row>& rows, std::size_t count) {
    m_cells.resize(count);
    // Needs m_height, so the constructor sets it before calling this.
    float rowTop = static_cast<float>(m_height) - m_metrics.margin;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const float pictureBottom = rowTop - rows[r].pictureBand;
        for (std::size_t column = 0; column < m_metrics.columns; ++column) {
            const std::size_t index = r * m_metrics.columns + column;
            if (index >= count) {
                break;
            }
            Cell& cell = m_cells[index];
            cell.centreX =
                m_metrics.margin + m_metrics.cellWidth * (static_cast<float>(column) + 0.5f);
            cell.pictureCentreY = rowTop - rows[r].pictureBand / 2.0f;
            cell.labelTop = pictureBottom - m_metrics.labelGap;
        }
        rowTop -= rowHeight(rows[r]) + m_metrics.rowGap;
    }
}

} // namespace preview
