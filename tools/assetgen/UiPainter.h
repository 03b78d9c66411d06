// Draws the popup art: the dimming backdrop, panels, title banner, round and pill buttons with
// their pressed and disabled looks, the settings check boxes, the pointing hand and the
// countdown ring.
#pragma once

#include "Canvas.h"
#include "Color.h"
#include "Typeface.h"

#include <functional>
#include <string>

namespace assetgen {

class UiPainter {
public:
    // Draws a pictogram centred on (cx, cy) in a square of side `size`.
    using Icon =
        std::function<void(cairo_t* cr, double cx, double cy, double size, const Color& color)>;

    // Button colours.
    static Color green() { return Color::hex(0x43C84A); }
    static Color blue() { return Color::hex(0x2F8CF0); }
    static Color orange() { return Color::hex(0xFF9A1F); }
    static Color pink() { return Color::hex(0xF0457A); }
    static Color gray() { return Color::hex(0x7A7F9A); }

    explicit UiPainter(const Typeface& bold) : m_bold(bold) {}

    Canvas dim() const;
    Canvas panel() const;
    Canvas inset() const;
    Canvas titleBanner() const;
    // A round candy button of the given diameter with an icon.
    Canvas roundButton(int diameter, const Color& base, const Icon& icon) const;
    // A pill button with an optional icon on the left and a text.
    Canvas pillButton(int width, int height, const Color& base, const Icon& icon,
                      const std::string& text) const;
    // The settings check boxes: the "off" picture is the check box's background; the "on"
    // picture is drawn over it while the box is selected, so it covers it completely.
    Canvas checkBox(bool on, const Icon& icon) const;
    // A white glove pointing up and to the left; its fingertip is at 10% of the width and 75%
    // of the height from the bottom (the anchor the game gives it).
    Canvas hand() const;
    // The countdown ring (full) and the dark track behind it.
    Canvas timerRing() const;
    Canvas timerTrack() const;

    // The pressed look of a button picture: darker.
    static Canvas pressed(const Canvas& normal);
    // The disabled look: gray and faded.
    static Canvas disabled(const Canvas& normal);

private:
    // The shared body of round and pill buttons: a darker lip below, a glossy face, an outline.
    void buttonBody(const Canvas& canvas, double x, double y, double w, double h, double radius,
                    const Color& base) const;

    const Typeface& m_bold;
};

} // namespace assetgen
