// The contact sheets: every frame of every sprite sheet with its name under it, on pages sized
// to what they hold.
#pragma once

#include "ContactSheetGrid.h"

#include <cstddef>
#include <string>
#include <vector>

namespace preview {

class LabelMeasurer;

class ContactSheets {
public:
    // A label's room in its cell, leaving a gap to the neighbours' labels, and its look.
    static constexpr float kCellWidth = 150.0f;
    static constexpr float kLabelWidth = kCellWidth - 8.0f;
    static constexpr float kLabelScale = 0.42f;
    static constexpr std::size_t kLabelLines = 3;

    explicit ContactSheets(std::string outputDirectory);

    // Writes "<sheet>-frames.png" (and "-2", "-3" ... when a sheet needs more pages) for every
    // sprite sheet. False when a sheet cannot be read or a page cannot be written.
    bool writeAll();

private:
    struct Entry {
        std::string frame;
        float scale = 1.0f;
        float pictureHeight = 0.0f;
        std::vector<std::string> lines;
    };
    struct Page {
        std::string file;
        std::vector<Entry> entries;
        ContactSheetGrid grid;
    };

    // Pages are planned before any target is open: their sizes decide the targets' sizes.
    bool planSheet(const char* sheet, const LabelMeasurer& measurer,
                   std::vector<Page>& pages) const;
    Page planPage(std::vector<Entry> entries, const std::string& file,
                  const LabelMeasurer& measurer) const;
    bool writePage(const Page& page) const;

    std::string m_outputDirectory;
};

} // namespace preview
