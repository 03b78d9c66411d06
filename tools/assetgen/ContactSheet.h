// Pictures for looking at the generated art: every frame of every sheet on a checkerboard with
// its name, a mock board with cards in their overlapping draw order (and in grayscale), the game
// screen and the pause popup roughly laid out, and font samples. Not assets; written only when
// asked for.
#pragma once

#include "Canvas.h"
#include "FontBuilder.h"
#include "SpriteSheet.h"
#include "Typeface.h"

#include <string>
#include <vector>

namespace assetgen {

class ContactSheet {
public:
    ContactSheet(const Typeface& labelFace, const std::vector<const SpriteSheet*>& sheets,
                 const std::vector<const FontBuilder*>& fonts,
                 const std::vector<std::pair<std::string, const Canvas*>>& pictures)
        : m_labelFace(labelFace), m_sheets(sheets), m_fonts(fonts), m_pictures(pictures) {}

    // Writes <path stem>-<sheet>.png for every sheet, then -pictures, -screens, -board and
    // -fonts.png.
    bool write(const std::string& path) const;

private:
    // Draws named pictures in rows under a title; returns the y below them.
    int drawItems(const Canvas& canvas, int top, bool measureOnly, const std::string& title,
                  const std::vector<std::pair<std::string, const Canvas*>>& items) const;
    int drawBoardMock(const Canvas& canvas, int top, bool measureOnly) const;
    // The board with its frame, cells and the given cards (rows top to bottom, 0 for empty),
    // centred on (cx, cy).
    void drawBoard(const Canvas& canvas, double cx, double cy, const int (&numbers)[6][6]) const;
    // The game background stretched over the whole canvas.
    void paintBackground(const Canvas& canvas) const;
    int drawFontSamples(const Canvas& canvas, int top, bool measureOnly) const;
    // The game screen and the pause popup over it, laid out roughly as the screens might be, to
    // judge how the pieces look together.
    int drawScreenMocks(const Canvas& canvas, int top, bool measureOnly) const;
    void drawGameScreen(const Canvas& screen) const;
    void drawPausePopup(const Canvas& screen) const;
    // Paints a frame centred on (x, y).
    void centred(const Canvas& target, const std::string& frame, double x, double y,
                 double scale = 1.0, double alpha = 1.0) const;
    // Writes text in a font, centred on (x, y).
    void text(const Canvas& target, const std::string& font, const std::string& value, double x,
              double y, double scale = 1.0) const;
    const SpriteSheet::Frame* findFrame(const std::string& name) const;

    const Typeface& m_labelFace;
    std::vector<const SpriteSheet*> m_sheets;
    std::vector<const FontBuilder*> m_fonts;
    std::vector<std::pair<std::string, const Canvas*>> m_pictures;
};

} // namespace assetgen
