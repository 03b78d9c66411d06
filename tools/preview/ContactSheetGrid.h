// Where the cells of one contact-sheet page go and how big the page is: each row as tall as its
// tallest picture and label, and only a thin margin around what is drawn.
#pragma once

#include <cstddef>
#include <vector>

namespace preview {

class ContactSheetGrid {
public:
    struct Metrics {
        std::size_t columns = 8;
        float cellWidth = 150.0f;
        // Between a row's pictures and its labels, and between one row and the next.
        float labelGap = 4.0f;
        float rowGap = 14.0f;
        float lineHeight = 20.0f;
        float margin = 10.0f;
    };
    // What one cell shows: its picture's height as drawn and its label's number of lines.
    struct Content {
        float pictureHeight = 0.0f;
        std::size_t labelLines = 0;
    };
    // Page coordinates, origin bottom-left, y up.
    struct Cell {
        float centreX = 0.0f;
        float pictureCentreY = 0.0f;
        float labelTop = 0.0f;
    };

    ContactSheetGrid(const Metrics& metrics, const std::vector<Content>& contents);

    // Whole pixels, large enough for every cell and the margins.
    int width() const { return m_width; }
    int height() const { return m_height; }
    // One per content, in the same order: rows fill left to right, top to bottom.
    const std::vector<Cell>& cells() const { return m_cells; }

private:
    struct Row {
        float pictureBand = 0.0f;
        std::size_t labelLines = 0;
    };

    std::vector<Row> measureRows(const std::vector<Content>& contents) const;
    float rowHeight(const Row& row) const;
    void placeCells(const std::vector<Row>& rows, std::size_t count);

    Metrics m_metrics;
    int m_width = 0;
    int m_height = 0;
    std::vector<Cell> m_cells;
};

} // namespace preview
