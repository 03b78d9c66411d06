// The list of every generated asset: which frame goes into which sheet with what purpose, the
// two bitmap fonts and the loose picture file. Builds them all, writes them under res/, renders
// the frame table of docs/assets.md and the optional contact sheet.
#pragma once

#include "Canvas.h"
#include "FontBuilder.h"
#include "SpriteSheet.h"
#include "Typeface.h"

#include <memory>
#include <string>
#include <vector>

namespace assetgen {

class AssetCatalog {
public:
    struct Picture {
        // Path below res/, e.g. "GamePlay/flare.png".
        std::string path;
        std::string purpose;
        Canvas image;
    };

    // `bold` draws the cards, buttons and the display font; `condensed` the UI font.
    AssetCatalog(const Typeface& bold, const Typeface& condensed)
        : m_bold(bold), m_condensed(condensed) {}

    // Draws everything. False when a frame name repeats or something does not fit.
    bool build();
    // Writes the sheets, fonts and pictures under `resDirectory`.
    bool write(const std::string& resDirectory) const;
    // Replaces the generated part of the asset list (between its two marker lines) in the
    // Markdown file at `path`.
    bool updateDocs(const std::string& path) const;
    bool writeContactSheet(const std::string& path) const;

private:
    bool buildBlockSheet();
    bool buildGameplaySheet();
    bool buildCommonSheet();
    bool buildPauseSheet();
    bool buildPlayOnSheet();
    bool buildFonts();
    void buildPictures();
    std::string docsTable() const;

    const Typeface& m_bold;
    const Typeface& m_condensed;
    std::vector<std::unique_ptr<SpriteSheet>> m_sheets;
    std::vector<std::unique_ptr<FontBuilder>> m_fonts;
    std::vector<Picture> m_pictures;
};

} // namespace assetgen
