// Draws the game screen's art: background, board frame and plate, queue holds, top bar, score
// badges, the gift pictures (badge, slot box, gauge, the opening box's lid and bottom), the rotate
// icon, the tutorial panel, the trophy and ribbon of the best-score celebration and the chance
// popup's illustrations.
#pragma once

#include "Canvas.h"
#include "CardPainter.h"
#include "Color.h"
#include "Typeface.h"

#include <string>

namespace assetgen {

class GameplayPainter {
public:
    GameplayPainter(const Typeface& bold, const CardPainter& cards)
        : m_bold(bold), m_cards(cards) {}

    Canvas background() const;
    // The board's outer frame, 623 points: the grid's 585 plus 19 on each side.
    Canvas boardFrame() const;
    // The plate under the checker cells, 603 points: the grid plus 9 on each side.
    Canvas boardPlate() const;
    Canvas hold() const;
    Canvas topBar() const;
    Canvas scoreBackground() const;
    Canvas bestBackground() const;
    Canvas newBestBadge() const;
    Canvas newBestLabel() const;
    Canvas tutorialBackground() const;
    Canvas rotateIcon() const;

    // The badge over a piece locked behind a video.
    Canvas giftBadge() const;
    // The gift waiting in the bonus slot.
    Canvas giftSlotBox() const;
    // The gift gauge: bright fill and its dark background of the same size.
    Canvas giftGauge(bool filled) const;
    // The two halves of the box that opens when a gift is won; both pictures are the same size
    // and are drawn on the same spot, the lid at the top and the bottom below it.
    Canvas giftBoxLid() const;
    Canvas giftBoxBottom() const;

    // The trophy at 240 points wide (`small` false) or 80 points wide (`small` true).
    Canvas cup(bool small) const;
    Canvas ribbon() const;

    Canvas chanceRays() const;
    Canvas chanceGoldDemo() const;
    Canvas chanceLineDemo() const;

private:
    void paintGiftBody(cairo_t* cr, double cx, double top, double width, double height,
                       const Color& body, const Color& ribbon) const;
    void paintGiftLid(cairo_t* cr, double cx, double bottom, double width, const Color& body,
                      const Color& ribbon) const;
    void paintGift(const Canvas& canvas, double cx, double cy, double width, const Color& body,
                   const Color& ribbon) const;
    void paintPlayBadge(const Canvas& canvas, double cx, double cy, double radius) const;
    void paintCup(const Canvas& canvas, double scale) const;
    void paintMiniBoard(const Canvas& canvas, double left, double top, int columns, int rows,
                        double cellSize) const;
    void paintCard(const Canvas& canvas, int number, double cx, double cellCentreY, double cellSize,
                   double alpha = 1.0) const;

    const Typeface& m_bold;
    const CardPainter& m_cards;
};

} // namespace assetgen
