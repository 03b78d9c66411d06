// ContactSheet: frame grid, board mock-up and font samples.
#include "ContactSheet.h"

#include "Shapes.h"
#include "TextPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace assetgen {

namespace {

constexpr int kSheetWidth = 1800;
constexpr int kMargin = 16;
constexpr int kLabelHeight = 18;

// Shown behind pictures so that their transparent parts can be told from painted ones.
void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // The loops draw whole 12 pixel tiles until the area is covered, and the clip trims the last
    // ones. A height of 30 takes three rows, the third cut to 6 pixels.
    cairo_clip(cr);
    for (int row = 0; row * 12 < h; ++row) {
        for (int column = 0; column * 12 < w; ++column) {
            const bool dark = (row + column) % 2 == 0;
            (dark ? Color::hex(0x8A8A96) : Color::hex(0xB4B4BE)).setSource(cr);
            cairo_rectangle(cr, x + column * 12, y + row * 12, 12, 12);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void label(const Canvas& canvas, const Typeface& face, const std::string& text, double x,
           double y) {
    TextRun run = face.layout(text, 13.0);
    TextStyle style;
    style.fillTop = Color::white();
    style.fillBottom = Color::white();
    TextPainter::draw(canvas, face, run, x, y + 13.0, style);
}

} // namespace

// Searches the sheets in order and returns the first match, or null when no sheet has the name.
// The frame stays owned by its sheet.
const SpriteSheet::Frame* ContactSheet::findFrame(const std::string& name) const {
    for (const SpriteSheet* sheet : m_sheets) {
        if (const SpriteSheet::Frame* frame = sheet->find(name)) {
            return frame;
        }
    }
    return nullptr;
}

// Called once to measure and once to draw. Both runs must move y by the same steps, because the
// canvas is created from the measured height; only the painting itself depends on `measureOnly`.
int ContactSheet::drawItems(const Canvas& canvas, int top, bool measureOnly,
                            const std::string& title,
                            const std::vector<std::pair<std::string, const Canvas*>>& items) const {
    int y = top;
    if (!measureOnly) {
        label(canvas, m_labelFace, "== " + title, kMargin, y);
    }
    y += kLabelHeight + 4;
    int x = kMargin;
    int rowHeight = 0;
    for (const auto& [name, image] : items) {
        // Small pictures still get 190 pixels so that their labels have room. Such cells advance
        // by 206, so eight fit in a row before the ninth, at x = 1664, would pass the right
        // margin.
        const int cellWidth = std::max(image->width(), 190);
        if (x + cellWidth > kSheetWidth - kMargin) {
            // The row just finished sets the step: its tallest picture, the label line under it
            // and a margin.
            y += rowHeight + kLabelHeight + kMargin;
            x = kMargin;
            rowHeight = 0;
        }
        if (!measureOnly) {
            checkerboard(canvas.context(), x, y, image->width(), image->height());
            canvas.paint(*image, x, y);
            label(canvas, m_labelFace,
                  name + "  " + std::to_string(image->width()) + "x" +
                      std::to_string(image->height()),
                  x, y + image->height() + 2);
        }
        x += cellWidth + kMargin;
        rowHeight = std::max(rowHeight, image->height());
    }
    // Adds the last row, which no wrap has counted. The result is the y where following content
    // may start, and an empty list still returns room for the title.
    return y + rowHeight + kLabelHeight + kMargin;
}

// (cx, cy) is the middle of the board. `numbers` is written as seen on screen, with the first line
// at the top and 0 for an empty cell, whereas `row` counts from the bottom.
void ContactSheet::drawBoard(const Canvas& canvas, double cx, double cy,
                             const int (&numbers)[6][6]) const {
    centred(canvas, "board_frame.png", cx, cy);
    centred(canvas, "board_plate.png", cx, cy);
    const double pitch = 97.5;
    // The pictures are 98 pixels wide but the cells repeat every 97.5, so they are shrunk slightly
    // to fit the pitch.
    const double scale = 97.5 / 98.0;
    for (int column = 0; column < 6; ++column) {
        for (int row = 0; row < 6; ++row) {
            // Columns 0 to 5 lie symmetrically around 2.5. The cast drops the fraction towards
            // zero: column 0 is -243.75 and becomes -243, column 5 becomes 243. Cards use the same
            // formula so that they line up with their cells.
            centred(canvas, (column + row) % 2 == 0 ? "board1.png" : "board 2.png",
                    cx + static_cast<int>((column - 2.5) * pitch),
                    cy - static_cast<int>((row - 2.5) * pitch), scale);
        }
    }
    // Cards from the top row down, so lower rows are in front; faces raised by 10.
    for (int row = 5; row >= 0; --row) {
        for (int column = 0; column < 6; ++column) {
            // Turns the bottom-up row into the top-down index of the array: row 5 reads the first
            // line.
            const int number = numbers[5 - row][column];
            if (number != 0) {
                centred(canvas, "Block-Front-" + std::to_string(number) + ".png",
                        cx + static_cast<int>((column - 2.5) * pitch),
                        cy - static_cast<int>((row - 2.5) * pitch) - 10.0, scale);
            }
        }
    }
}

int ContactSheet::drawBoardMock(const Canvas& canvas, int top, bool measureOnly) const {
    const int boardSize = 640;
    if (measureOnly) {
        // Must equal the value returned after drawing.
        return top + boardSize + kMargin;
    }
    Canvas board(boardSize, boardSize);
    paintBackground(board);
    // Every card, with neighbours in all four directions.
    const int numbers[6][6] = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 0, 1}, {2, 2, 0, 3, 3, 0},
                               {4, 0, 5, 5, 6, 0}, {0, 6, 6, 0, 9, 9},  {1, 1, 0, 8, 0, 7}};
    // The board gets a canvas of its own so that it can be painted once in colour and again in
    // gray without being built twice.
    drawBoard(board, boardSize / 2.0, boardSize / 2.0, numbers);
    canvas.paint(board, kMargin, top);
    // A grayscale copy beside it: the numbers must stay apart without colour.
    board.grayOut(1.0);
    canvas.paint(board, kMargin * 2 + boardSize, top);
    return top + boardSize + kMargin;
}

// Stretches the background frame over the whole canvas, each axis on its own. Without such a frame
// the canvas is left as it is.
void ContactSheet::paintBackground(const Canvas& canvas) const {
    if (const SpriteSheet::Frame* background = findFrame("bg_game.png")) {
        cairo_t* cr = canvas.context();
        cairo_save(cr);
        cairo_scale(cr, static_cast<double>(canvas.width()) / background->image.width(),
                    static_cast<double>(canvas.height()) / background->image.height());
        cairo_set_source_surface(cr, background->image.surface(), 0, 0);
        // Repeats the outermost pixels past the picture's end. Otherwise scaling would blend the
        // border with transparency and leave a faint edge.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

int ContactSheet::drawFontSamples(const Canvas& canvas, int top, bool measureOnly) const {
    int y = top;
    for (const FontBuilder* font : m_fonts) {
        const std::string samples[] = {"COMBO 3  X2 +15  +50  0123456789",
                                       "The quick brown fox: 128,450! Best? (42%)"};
        for (const std::string& text : samples) {
            if (!measureOnly) {
                label(canvas, m_labelFace, font->baseName(), kMargin, y);
                font->drawText(canvas, text, kMargin + 140, y);
            }
            // Advances in both modes by the font's own line height, so measuring and drawing
            // agree.
            y += font->lineHeight() + kMargin;
        }
        if (!measureOnly && font->page() != nullptr) {
            checkerboard(canvas.context(), kMargin, y, font->page()->width(),
                         font->page()->height());
            canvas.paint(*font->page(), kMargin, y);
        }
        // A font without a page adds only the margin, matching the null check above.
        y += (font->page() ? font->page()->height() : 0) + kMargin;
    }
    return y;
}

// Places a frame by its middle: one 98 wide at scale 0.5 around x = 105 starts at 80.5. An unknown
// name draws nothing, so a mock-up still comes out when a frame is absent.
void ContactSheet::centred(const Canvas& target, const std::string& frame, double x, double y,
                           double scale, double alpha) const {
    if (const SpriteSheet::Frame* found = findFrame(frame)) {
        target.paint(found->image, x - found->image.width() * scale / 2.0,
                     y - found->image.height() * scale / 2.0, scale, alpha);
    }
}

void ContactSheet::text(const Canvas& target, const std::string& font, const std::string& value,
                        double x, double y, double scale) const {
    for (const FontBuilder* builder : m_fonts) {
        if (builder->baseName() == font) {
            // Both the width and the line height are scaled before halving, so (x, y) stays the
            // middle of the text at any scale. If no font has the given base name, nothing is
            // drawn.
            const double width = builder->advance(value) * scale;
            builder->drawText(target, value, x - width / 2.0,
                              y - builder->lineHeight() * scale / 2.0, scale);
        }
    }
}

namespace {

// Paints `image` stretched over (x, y, w, h), keeping `margin` pixels at each edge unstretched.
void nineSlice(const Canvas& target, const Canvas& image, double x, double y, double w, double h,
               double margin) {
    // The four edges in each direction bound three bands. The source must be larger than twice the
    // margin both ways, since the width and height of its middle band are divisors below.
    const double sourceEdges[4] = {0.0, margin, image.width() - margin,
                                   static_cast<double>(image.width())};
    const double sourceRows[4] = {0.0, margin, image.height() - margin,
                                  static_cast<double>(image.height())};
    // The outer bands are `margin` wide here as in the source, so the corners keep scale 1 and
    // only the middle stretches. A target 540 wide with margin 64 has a middle of 412.
    const double targetEdges[4] = {x, x + margin, x + w - margin, x + w};
    const double targetRows[4] = {y, y + margin, y + h - margin, y + h};
    cairo_t* cr = target.context();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const double sx = sourceEdges[column];
            const double sy = sourceRows[row];
            const double sw = sourceEdges[column + 1] - sx;
            const double sh = sourceRows[row + 1] - sy;
            const double dx = targetEdges[column];
            const double dy = targetRows[row];
            const double dw = targetEdges[column + 1] - dx;
            const double dh = targetRows[row + 1] - dy;
            // Saved for each of the nine parts, because the clip and the transform must not carry
            // over to the next one.
            cairo_save(cr);
            cairo_rectangle(cr, dx, dy, dw, dh);
            // Clipped while coordinates are still those of the target; without it, cairo_paint()
            // would spread each part over its neighbours.
            cairo_clip(cr);
            cairo_translate(cr, dx, dy);
            cairo_scale(cr, dw / sw, dh / sh);
            // Shifts the picture so that this part's top-left corner falls on the origin, which
            // the translation has put at (dx, dy).
            cairo_set_source_surface(cr, image.surface(), -sx, -sy);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
}

} // namespace

// Composes the screen from back to front at fixed coordinates for a 640 x 1136 canvas, so later
// calls cover earlier ones.
void ContactSheet::drawGameScreen(const Canvas& screen) const {
    paintBackground(screen);
    centred(screen, "top_bar.png", 320, 75);
    centred(screen, "hud_score_bg.png", 320, 56);
    text(screen, "FONT2-export", "1280", 320, 56, 0.9);
    centred(screen, "hud_best_bg.png", 320, 118);
    text(screen, "EurostileBold", "2450", 330, 118, 0.8);
    centred(screen, "btn_pause.png", 590, 60);
    centred(screen, "gift_gauge_bg.png", 62, 72, 0.55);
    centred(screen, "ic_gift2.png", 62, 72, 0.55);
    const int numbers[6][6] = {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 3, 0, 0}, {0, 2, 0, 3, 1, 0},
                               {0, 2, 4, 5, 1, 0}, {1, 6, 4, 5, 2, 2}, {1, 6, 9, 8, 7, 3}};
    drawBoard(screen, 320, 560, numbers);
    const double pitch = 97.5;
    // The queue: a single, a domino and a triple at rest scale 0.5.
    const double holdY = 990;
    const double holdX[3] = {105, 320, 535};
    for (const double x : holdX) {
        // Comparing doubles for equality works here because the values come straight from the
        // array and are whole numbers.
        centred(screen,
                x == 105   ? "hold_left.png"
                : x == 320 ? "hold_center.png"
                           : "hold_right.png",
                x, holdY);
    }
    // Half the distance between two cards at rest scale: 97.5 * 0.5 / 2 = 24.375. Cards placed at
    // plus and minus this offset sit 48.75 apart, exactly one shrunken cell.
    const double half = pitch * 0.5 / 2.0;
    const double cardScale = 0.5 * 97.5 / 98.0;
    centred(screen, "Block-Front-4.png", holdX[0], holdY - 5, cardScale);
    centred(screen, "Block-Front-2.png", holdX[1] - half, holdY - 5, cardScale);
    centred(screen, "Block-Front-5.png", holdX[1] + half, holdY - 5, cardScale);
    // The upper card of the triple comes before the two lower ones, so their faces cover its front
    // edge, as on the board. The upper left cell stays empty.
    centred(screen, "Block-Front-1.png", holdX[2] + half, holdY - half - 5, cardScale);
    centred(screen, "Block-Front-3.png", holdX[2] - half, holdY + half - 5, cardScale);
    centred(screen, "Block-Front-6.png", holdX[2] + half, holdY + half - 5, cardScale);
    centred(screen, "rotateblock.png", holdX[1], holdY);
    // The factors work out to a scale of 0.4. It shares the centre of the gift gauge and comes
    // last, so it lies on top.
    centred(screen, "giftbox_watch ads.png", 62, 72, 40.0 / 120.0 * 1.2);
}

void ContactSheet::drawPausePopup(const Canvas& screen) const {
    // The popup is painted over a complete game screen, which shows through the dimming layer.
    drawGameScreen(screen);
    if (const SpriteSheet::Frame* dim = findFrame("popup_dim.png")) {
        cairo_t* cr = screen.context();
        cairo_save(cr);
        // Stretches the dimming picture over the full 640 x 1136 screen, whatever its own size.
        cairo_scale(cr, 640.0 / dim->image.width(), 1136.0 / dim->image.height());
        cairo_set_source_surface(cr, dim->image.surface(), 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        // 201 of 255 is an opacity of about 0.79, applied on top of the picture's own alpha.
        cairo_paint_with_alpha(cr, 201.0 / 255.0);
        cairo_restore(cr);
    }
    if (const SpriteSheet::Frame* panel = findFrame("popup_panel.png")) {
        // The panel covers x 50 to 590 and y 250 to 890. The title, centred at y = 260, therefore
        // straddles its top edge and has to be drawn after it.
        nineSlice(screen, panel->image, 50, 250, 540, 640, 64);
    }
    if (const SpriteSheet::Frame* inset = findFrame("popup_inset.png")) {
        nineSlice(screen, inset->image, 90, 480, 460, 170, 36);
    }
    centred(screen, "popup_title.png", 320, 260);
    text(screen, "FONT2-export", "PAUSED", 320, 252);
    centred(screen, "btn_resume.png", 320, 390);
    text(screen, "EurostileBold", "Settings", 320, 510, 0.8);
    centred(screen, "cbox_music_on.png", 200, 585);
    centred(screen, "cbox_sound_off.png", 320, 585);
    centred(screen, "cbox_vibrate_on.png", 440, 585);
    centred(screen, "btn_replay.png", 320, 770, 0.75);
    centred(screen, "btn_rate.png", 175, 780);
    centred(screen, "btn_google_play.png", 465, 780);
    // Comes last so that the hand lies over the panel and the buttons.
    centred(screen, "hand.png", 380, 440);
}

int ContactSheet::drawScreenMocks(const Canvas& canvas, int top, bool measureOnly) const {
    if (!measureOnly) {
        // Each screen gets its own canvas because the drawing code uses coordinates from the
        // screen's top-left corner. The second copy starts at x = 672, one margin to the right of
        // the first.
        Canvas game(640, 1136);
        drawGameScreen(game);
        canvas.paint(game, kMargin, top);
        Canvas pause(640, 1136);
        drawPausePopup(pause);
        canvas.paint(pause, kMargin * 2 + 640, top);
    }
    return top + 1136 + kMargin;
}

bool ContactSheet::write(const std::string& path) const {
    // One picture per section keeps each small enough to look at.
    const std::string stem = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0
                                 ? path.substr(0, path.size() - 4)
                                 : path;
    using Section = std::function<int(const Canvas&, int, bool)>;
    // Each section is a name and a function taking a canvas, a top position and the measuring
    // flag, and returning the y below its content. The name becomes part of the file name, so two
    // sections with equal names would write the same file.
    std::vector<std::pair<std::string, Section>> sections;
    for (const SpriteSheet* sheet : m_sheets) {
        // Captures the sheet pointer by value, since the function runs after this loop has ended.
        sections.emplace_back(sheet->baseName(), [this, sheet](const Canvas& c, int t, bool m) {
            std::vector<std::pair<std::string, const Canvas*>> items;
            for (const SpriteSheet::Frame& frame : sheet->frames()) {
                // Stores only pointers to the sheet's own images, so nothing is copied and the
                // sheet must outlive the call.
                items.emplace_back(frame.name, &frame.image);
            }
            return drawItems(c, t, m, sheet->plistName(), items);
        });
    }
    sections.emplace_back("pictures", [this](const Canvas& c, int t, bool m) {
        return drawItems(c, t, m, "picture files", m_pictures);
    });
    sections.emplace_back(
        "screens", [this](const Canvas& c, int t, bool m) { return drawScreenMocks(c, t, m); });
    sections.emplace_back(
        "board", [this](const Canvas& c, int t, bool m) { return drawBoardMock(c, t, m); });
    sections.emplace_back(
        "fonts", [this](const Canvas& c, int t, bool m) { return drawFontSamples(c, t, m); });
    bool ok = true;
    for (const auto& [name, draw] : sections) {
        // The measuring run needs a canvas argument but paints nothing, so one pixel is enough.
        Canvas measure(1, 1);
        const int height = draw(measure, kMargin, true);
        // The measured height starts from the top margin, and one more margin is added below. The
        // drawing run must start at the same top as the measuring run.
        Canvas canvas(kSheetWidth, height + kMargin);
        Color::hex(0x3A3F55).setSource(canvas.context());
        cairo_paint(canvas.context());
        draw(canvas, kMargin, false);
        // The write stands before `&& ok` so that it runs even after an earlier failure: every
        // section is tried and the result is false if any failed. A path of "sheet.png" gives
        // "sheet-board.png" for the board.
        ok = canvas.writePng(stem + "-" + name + ".png") && ok;
    }
    return ok;
}

} // namespace assetgen
