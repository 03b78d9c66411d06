// ContactSheets: frame names wrapped at word boundaries, pictures fitted into a square box, each
// page drawn on a target of exactly its size.
#include "ContactSheets.h"

#include "LabelMeasurer.h"
#include "LabelWrapper.h"
#include "PreviewResources.h"
#include "PreviewTarget.h"
#include "engine/formats/SpriteAtlas.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

namespace preview {

namespace {

// Turns each sprite sheet into PNG pages of captioned frames. Planning comes first: planSheet()
// reads the atlas, scales and wraps each frame, sorts by name and cuts the list into pages, and
// planPage() gives each page its grid. Only then does writePage() open one target per page and
// draw the entries into the grid's cells, matched by index. A failing sheet or page makes the
// result false without stopping the others, but a label font that does not load ends the run at
// once.
constexpr std::size_t kColumns = 8;
constexpr std::size_t kRowsPerPage = 9;
constexpr float kPictureBox = 128.0f;
constexpr engine::Color4B kBackground{46, 52, 64, 255};

// The 1.0f in the minimum keeps small frames from being enlarged. A 256 x 64 frame gets min(1,
// 0.5, 2) = 0.5. Sides below 1 count as 1, so an empty frame causes no division by zero.
float fitScale(const engine::Size& size) {
    return std::min({1.0f, kPictureBox / std::max(size.width, 1.0f),
                     kPictureBox / std::max(size.height, 1.0f)});
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        // wrap() returns no empty lines, so an empty text here means that this is the first line.
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

} // namespace

ContactSheets::ContactSheets(std::string outputDirectory)
    : m_outputDirectory(std::move(outputDirectory)) {}

bool ContactSheets::writeAll() {
    std::vector<Page> pages;
    bool good = true;
    {
        // The inner block ends the measurer's life before the first target opens, because its
        // destructor empties the caches that the pages load their font through.
        const LabelMeasurer measurer(kLabelFont, kLabelScale);
        if (!measurer.ready()) {
            std::fprintf(stderr, "fusecell-preview: cannot load the label font %s\n", kLabelFont);
            return false;
        }
        for (const char* sheet : kSheets) {
            // The call stands to the left of && so that a sheet is still planned after an earlier
            // one has failed.
            good = planSheet(sheet, measurer, pages) && good;
        }
    }
    for (const Page& page : pages) {
        good = writePage(page) && good;
    }
    return good;
}

bool ContactSheets::planSheet(const char* sheet, const LabelMeasurer& measurer,
                              std::vector<Page>& pages) const {
    const auto atlas =
        engine::SpriteAtlas::loadFile(engine::FileUtils::shared().fullPathForFilename(sheet));
    if (!atlas) {
        std::fprintf(stderr, "fusecell-preview: cannot read %s\n", sheet);
        return false;
    }
    const LabelWrapper wrapper([&](const std::string& line) { return measurer.width(line); },
                               kLabelWidth, kLabelLines);
    std::vector<Entry> entries;
    for (const auto& frame : atlas->getFrames()) {
        const float scale = fitScale(frame.originalSize);
        // The height is stored as drawn, after scaling, because the grid sizes its rows from it.
        entries.push_back(
            {frame.name, scale, frame.originalSize.height * scale, wrapper.wrap(frame.name)});
    }
    // Sorted before the cut into pages, so that the names run on from one page to the next.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.frame < b.frame; });

    const std::string stem = std::filesystem::path(sheet).stem().string();
    const std::size_t perPage = kColumns * kRowsPerPage;
    // With 72 frames to a page, 100 entries give 0 to 71 and 72 to 99, the second file ending in
    // "-frames-2.png". An atlas without frames adds no page and still counts as read.
    for (std::size_t first = 0, number = 1; first < entries.size(); first += perPage, ++number) {
        const std::size_t last = std::min(entries.size(), first + perPage);
        const std::string file = m_outputDirectory + "/" + stem + "-frames" +
                                 (number > 1 ? "-" + std::to_string(number) : "") + ".png";
        pages.push_back(planPage({entries.begin() + static_cast<std::ptrdiff_t>(first),
                                  entries.begin() + static_cast<std::ptrdiff_t>(last)},
                                 file, measurer));
    }
    return true;
}

ContactSheets::Page ContactSheets::planPage(std::vector<Entry> entries, const std::string& file,
                                            const LabelMeasurer& measurer) const {
    std::vector<ContactSheetGrid::Content> contents;
    for (const Entry& entry : entries) {
        contents.push_back({entry.pictureHeight, entry.lines.size()});
    }
    ContactSheetGrid::Metrics metrics;
    metrics.columns = kColumns;
    metrics.cellWidth = kCellWidth;
    metrics.lineHeight = measurer.lineHeight();
    // The contents were collected above, before entries is moved away, and in the same order, so
    // cell i belongs to entry i.
    return {file, std::move(entries), ContactSheetGrid(metrics, contents)};
}

bool ContactSheets::writePage(const Page& page) const {
    PreviewTarget target(page.grid.width(), page.grid.height());
    if (!target.ready()) {
        return false;
    }
    return target.shoot(page.file, [&](engine::Scene* scene) {
        scene->addChild(engine::LayerColor::create(kBackground));
        for (std::size_t i = 0; i < page.entries.size(); ++i) {
            const Entry& entry = page.entries[i];
            const ContactSheetGrid::Cell& cell = page.grid.cells()[i];
            if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(entry.frame)) {
                sprite->setScale(entry.scale);
                sprite->setPosition(cell.centreX, cell.pictureCentreY);
                scene->addChild(sprite);
            }
            if (engine::Label* label = engine::Label::createWithBMFont(
                    kLabelFont, joinLines(entry.lines), engine::TextHAlignment::eCenter)) {
                label->setScale(kLabelScale);
                // Anchored at its top middle, the label hangs down from labelTop however many
                // lines it has.
                label->setAnchorPoint({0.5f, 1.0f});
                label->setPosition(cell.centreX, cell.labelTop);
                scene->addChild(label);
            }
        }
        return true;
    });
}

} // namespace preview
