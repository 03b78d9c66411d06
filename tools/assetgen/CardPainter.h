// Draws the block cards ("Block-Front-%d.png"), the white flash card and the board's checker
// cells. A card is a raised tile seen slightly from the front: a square top face with the
// number, and below it the tile's darker front edge, which the card in the row below covers.
#pragma once

#include "Canvas.h"
#include "Color.h"
#include "Typeface.h"

namespace assetgen {

class CardPainter {
public:
    // Picture size of every card: 97.5 x 117 design points, drawn one pixel per point with the
    // width rounded up.
    static constexpr int kWidth = 98;
    static constexpr int kHeight = 117;
    // Side of a board cell picture.
    static constexpr int kCellSize = 98;

    explicit CardPainter(const Typeface& bold) : m_bold(bold) {}

    // Numbers 1..6, 7 (M), 8 (line), 9 (golden), 10 (hint).
    Canvas card(int number) const;
    // The card's silhouette in plain white, for the M block's flash.
    Canvas whiteCard() const;
    // The two checker cells of the board: light (board1) and dark (board 2).
    Canvas cell(bool light) const;

    // The fill colour of a card's face (1..9), also used by other art.
    static Color numberColor(int number);

private:
    struct Look {
        Color faceTop;
        Color faceBottom;
        Color side;
        Color outline;
        double faceAlpha = 1.0;
        // Strength of the soft highlight over the upper face.
        double gloss = 0.32;
    };

    static Look lookOf(int number);
    void paintBody(const Canvas& canvas, const Look& look, bool dashedGhost) const;
    void paintNumber(const Canvas& canvas, int number, const Look& look) const;
    void paintM(const Canvas& canvas) const;
    void paintLine(const Canvas& canvas) const;
    void paintGolden(const Canvas& canvas) const;

    const Typeface& m_bold;
};

} // namespace assetgen
