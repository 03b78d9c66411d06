// AssetCatalog: what each sheet holds, and the writing of files and docs.
#include "AssetCatalog.h"

#include "CardPainter.h"
#include "ContactSheet.h"
#include "EffectPainter.h"
#include "GameplayPainter.h"
#include "Icons.h"
#include "UiPainter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace assetgen {

namespace {

// Draws the game's sheets, two bitmap fonts and a loose picture, and turns them into files, a
// Markdown list and a contact sheet. build() fills m_sheets, m_fonts and m_pictures; write(),
// updateDocs() and writeContactSheet() only read those lists, so build() has to run first. Each
// frame's name and purpose are given at the point where it is drawn, and the purpose travels with
// the frame into the generated docs. A failed step clears a running flag instead of stopping the
// work, so one run attempts everything and still returns false. The two typefaces are held by
// reference and must outlive the catalog.
const char* const kDocsBegin = "<!-- generated frame list: begin -->";
// updateDocs() searches for both markers as exact text, so a changed marker here must be changed
// in the Markdown file as well.
const char* const kDocsEnd = "<!-- generated frame list: end -->";

// Adds a button's normal and pressed pictures ("<stem>.png", "<stem>_down.png") and, when asked,
// its disabled one ("<stem>_disabled.png").
bool addButton(SpriteSheet& sheet, const std::string& stem, Canvas normal,
               const std::string& purpose, bool withDisabled = false) {
    // Both variants are derived from the picture before it is moved into the sheet below; after
    // that move `normal` no longer holds a usable picture.
    Canvas down = UiPainter::pressed(normal);
    Canvas off = UiPainter::disabled(normal);
    // The stem "btn_playon" with purpose "BtnPlayOn" gives "btn_playon.png" and then
    // "btn_playon_down.png" with the purpose "BtnPlayOn (pressed)".
    bool ok = sheet.add(stem + ".png", std::move(normal), purpose);
    // The call stands left of `&&` so that it runs even when `ok` is already false; with the
    // operands swapped, one failure would skip the frames that follow. The same order is kept
    // throughout the catalog.
    ok = sheet.add(stem + "_down.png", std::move(down), purpose + " (pressed)") && ok;
    if (withDisabled) {
        // Only callers that pass withDisabled get this third frame; for the others the grayed copy
        // is dropped.
        ok = sheet.add(stem + "_disabled.png", std::move(off), purpose + " (disabled)") && ok;
    }
    return ok;
}

} // namespace

// Collects the ten cards, the board cells and the small block badges in one sheet. Packing is left
// to build(), so here frames are only added.
bool AssetCatalog::buildBlockSheet() {
    auto sheet = std::make_unique<SpriteSheet>("block");
    // `cards` comes before `art` because the gameplay painter is constructed with it; locals are
    // destroyed in reverse order, so it also outlives `art`.
    const CardPainter cards(m_bold);
    const GameplayPainter art(m_bold, cards);
    bool ok = true;
    // The numbers match the cases of CardPainter::card(): 1 to 6 show their digit, 7 the M, 8 the
    // arrows, 9 the star and 10 the dashed ghost without a mark. A new special card needs a case
    // in both switches, or it is drawn and documented as a plain number.
    for (int number = 1; number <= 10; ++number) {
        std::string purpose;
        switch (number) {
        case 7:
            purpose = "card of the M block (7): gold M on charcoal";
            break;
        case 8:
            purpose = "card of the line block (8): four-way arrows on aqua";
            break;
        case 9:
            purpose = "card of the golden block (9): star on pale gold";
            break;
        case 10:
            purpose = "hint and tutorial ghost card (10): translucent white, dashed";
            break;
        default:
            purpose = "card of number " + std::to_string(number);
            break;
        }
        // The number becomes part of the frame name, so card 7 is stored as "Block-Front-7.png".
        ok = sheet->add("Block-Front-" + std::to_string(number) + ".png", cards.card(number),
                        purpose) &&
             ok;
    }
    ok = sheet->add("blockwhite.png", cards.whiteCard(),
                    "white card silhouette, the flash of an M explosion") &&
         ok;
    ok = sheet->add("board1.png", cards.cell(true), "light checker cell of the board") && ok;
    // The space is part of the frame name, unlike in "board1.png"; a lookup has to use the exact
    // spelling.
    ok = sheet->add("board 2.png", cards.cell(false), "dark checker cell of the board") && ok;
    ok = sheet->add("rotateblock.png", art.rotateIcon(), "rotate hint shown over a queue hold") &&
         ok;
    ok = sheet->add("icon_gift.png", art.giftBadge(),
                    "badge bouncing over a piece locked behind a video") &&
         ok;
    ok = sheet->add("giftbox_watch ads.png", art.giftSlotBox(),
                    "the locked gift shown in the bonus slot (drawn 40 points wide)") &&
         ok;
    // The sheet is handed over even when an add failed, so the remaining frames can still be
    // packed; the failure is reported through `ok`. `sheet` is null from here on.
    m_sheets.push_back(std::move(sheet));
    return ok;
}

// Works like buildBlockSheet(), with a UiPainter added for the one button that belongs to the game
// screen.
bool AssetCatalog::buildGameplaySheet() {
    auto sheet = std::make_unique<SpriteSheet>("gameplay");
    const CardPainter cards(m_bold);
    const GameplayPainter art(m_bold, cards);
    const UiPainter ui(m_bold);
    bool ok = true;
    ok = sheet->add("bg_game.png", art.background(),
                    "game background gradient; stretch it over the screen") &&
         ok;
    ok = sheet->add("board_frame.png", art.boardFrame(),
                    "SprBoardTop: the board's outer frame (585 + 2 x 19), drawn first") &&
         ok;
    ok = sheet->add("board_plate.png", art.boardPlate(),
                    "SprBoardBot: the plate under the cells (585 + 2 x 9), over the frame") &&
         ok;
    // The three holds are the same drawing stored under three names, so each can be given its own
    // look later without a new frame name.
    ok = sheet->add("hold_left.png", art.hold(), "SprHoldLeft: left queue hold") && ok;
    ok = sheet->add("hold_center.png", art.hold(), "SprHoldCenter: centre queue hold") && ok;
    ok = sheet->add("hold_right.png", art.hold(), "SprHoldRight: right queue hold") && ok;
    ok = sheet->add("top_bar.png", art.topBar(), "the top bar behind the scores (NdoTop)") && ok;
    ok = addButton(*sheet, "btn_pause", ui.roundButton(72, Color::hex(0x6C5CF5), icons::pause),
                   "BtnPause") &&
         ok;
    ok = sheet->add("hud_score_bg.png", art.scoreBackground(),
                    "background of the current score (TxtTempScore)") &&
         ok;
    ok = sheet->add("hud_best_bg.png", art.bestBackground(),
                    "background of the best score with its crown (TxtHiScore)") &&
         ok;
    ok = sheet->add("hud_new_best.png", art.newBestBadge(),
                    "SprHiScore: the new-best badge (the game scales it to 0.6)") &&
         ok;
    // The filled and the empty gauge come from one painter method, switched by its flag; they must
    // keep equal sizes, since one lies over the other.
    ok = sheet->add("ic_gift2.png", art.giftGauge(true),
                    "the gift gauge; a bar progress over it fills from the bottom (scale 0.55)") &&
         ok;
    ok = sheet->add("gift_gauge_bg.png", art.giftGauge(false),
                    "SprGiftBg: the empty gauge under ic_gift2.png, same size") &&
         ok;
    ok = sheet->add("tutorial_bg.png", art.tutorialBackground(),
                    "SprBgTutorial: speech panel for the tutorial's text") &&
         ok;
    ok =
        sheet->add("cup.png", art.cup(false), "the big trophy of the best-score celebration") && ok;
    ok = sheet->add("cup2.png", art.cup(true),
                    "the small trophy (80 wide): ImgCup and the second trophy") &&
         ok;
    ok = sheet->add("ribbon.png", art.ribbon(), "the celebration's ribbon, \"NEW RECORD!\"") && ok;
    ok = sheet->add("label_new_best.png", art.newBestLabel(),
                    "ImgHighScore: the game-over popup's \"NEW BEST\" label") &&
         ok;
    ok = sheet->add("giftbox_top.png", art.giftBoxLid(),
                    "lid of the opening gift box (same canvas as the bottom)") &&
         ok;
    ok = sheet->add("giftbox_bot.png", art.giftBoxBottom(),
                    "bottom of the opening gift box (same canvas as the lid)") &&
         ok;
    ok = sheet->add("chance_rays.png", art.chanceRays(),
                    "golden rays behind the block offered by the chance popup") &&
         ok;
    ok = sheet->add("chance_gold_demo.png", art.chanceGoldDemo(),
                    "NdoTutGold: a golden piece landing on occupied cells") &&
         ok;
    ok = sheet->add("chance_line_demo.png", art.chanceLineDemo(),
                    "NdoBlockLine: a line block clearing its row and column") &&
         ok;
    m_sheets.push_back(std::move(sheet));
    return ok;
}

bool AssetCatalog::buildCommonSheet() {
    auto sheet = std::make_unique<SpriteSheet>("common");
    const UiPainter ui(m_bold);
    bool ok = true;
    ok = sheet->add("popup_dim.png", ui.dim(),
                    "ImgBg of every popup: near-black, stretch it over the screen") &&
         ok;
    ok = sheet->add("popup_panel.png", ui.panel(),
                    "popup body panel; nine-slice with 64-point margins") &&
         ok;
    ok = sheet->add("popup_inset.png", ui.inset(),
                    "dark well inside a panel (scores); nine-slice with 36-point margins") &&
         ok;
    ok = sheet->add("popup_title.png", ui.titleBanner(),
                    "title ribbon of a popup; put the title text over it") &&
         ok;
    ok = sheet->add("hand.png", ui.hand(), "tutorial hand; anchor (0.1, 0.75) is the fingertip") &&
         ok;
    ok = addButton(*sheet, "btn_replay", ui.roundButton(150, UiPainter::green(), icons::replay),
                   "BtnReplay (game over and pause)") &&
         ok;
    ok = addButton(*sheet, "btn_rate", ui.roundButton(104, UiPainter::orange(), icons::star),
                   "BtnRate") &&
         ok;
    ok = addButton(*sheet, "btn_share", ui.roundButton(104, UiPainter::blue(), icons::share),
                   "BtnShare") &&
         ok;
    ok = addButton(*sheet, "btn_leaderboard", ui.roundButton(104, UiPainter::pink(), icons::podium),
                   "BtnLeaderBoard") &&
         ok;
    // This button passes nullptr for the icon and carries only its label.
    ok = addButton(*sheet, "btn_no",
                   ui.pillButton(260, 88, UiPainter::gray(), nullptr, "NO, THANKS"),
                   "BtnNo (play-on and chance popups)") &&
         ok;
    m_sheets.push_back(std::move(sheet));
    return ok;
}

bool AssetCatalog::buildPauseSheet() {
    auto sheet = std::make_unique<SpriteSheet>("pause");
    const UiPainter ui(m_bold);
    bool ok = true;
    ok = addButton(*sheet, "btn_resume",
                   ui.pillButton(340, 108, UiPainter::green(), icons::play, "RESUME"),
                   "BtnResume") &&
         ok;
    ok = addButton(*sheet, "btn_google_play",
                   ui.roundButton(104, UiPainter::blue(), icons::gamepad), "BtnGooglePlay") &&
         ok;
    // Each row gives the file stem, the name used in the purpose text and the icon. A further
    // check box needs only a new row, which yields one "_off" and one "_on" frame.
    const struct {
        const char* stem;
        const char* what;
        UiPainter::Icon icon;
    } boxes[] = {{"cbox_music", "CBoxMusic", icons::musicNote},
                 {"cbox_sound", "CBoxSound", icons::speaker},
                 {"cbox_vibrate", "CBoxVibrate", icons::vibrate}};
    for (const auto& box : boxes) {
        // Both states get the same icon and differ in the flag alone. The "on" picture is laid
        // over the "off" one, so it has to hide it completely.
        ok = sheet->add(std::string(box.stem) + "_off.png", ui.checkBox(false, box.icon),
                        std::string(box.what) + " background: switched off") &&
             ok;
        ok = sheet->add(std::string(box.stem) + "_on.png", ui.checkBox(true, box.icon),
                        std::string(box.what) + " cross: switched on, covers the background") &&
             ok;
    }
    m_sheets.push_back(std::move(sheet));
    return ok;
}

// The ring is drawn twice under two names: one frame for the moving countdown and one for the
// still image. A change to timerRing() reaches both, which keeps the switch between them
// unnoticeable.
bool AssetCatalog::buildPlayOnSheet() {
    auto sheet = std::make_unique<SpriteSheet>("playon");
    const UiPainter ui(m_bold);
    bool ok = true;
    ok = sheet->add("Ellipse.png", ui.timerRing(),
                    "the countdown ring shown by the radial progress") &&
         ok;
    ok = sheet->add("timer_ring.png", ui.timerRing(),
                    "ImgTimer: the static ring the countdown replaces (same look)") &&
         ok;
    ok =
        sheet->add("timer_track.png", ui.timerTrack(), "dark disc and track behind the ring") && ok;
    // The trailing `true` asks for the disabled frame, so this button and the next add three
    // frames each, while "btn_tryit" adds two.
    ok = addButton(*sheet, "btn_playon",
                   ui.pillButton(380, 110, UiPainter::green(), icons::videoCamera, "PLAY ON"),
                   "BtnPlayOn", true) &&
         ok;
    ok = addButton(*sheet, "btn_watchads",
                   ui.pillButton(380, 110, UiPainter::green(), icons::videoCamera, "WATCH"),
                   "BtnWatchAds", true) &&
         ok;
    ok = addButton(*sheet, "btn_tryit",
                   ui.pillButton(380, 110, UiPainter::orange(), icons::play, "TRY IT!"),
                   "BtnTryIt") &&
         ok;
    m_sheets.push_back(std::move(sheet));
    return ok;
}

// Sets up a plain font from the condensed typeface and a decorated one from the bold typeface,
// then builds both.
bool AssetCatalog::buildFonts() {
    FontBuilder::Look ui;
    ui.faceName = "EurostileBold";
    ui.size = 40.0;
    // Equal top and bottom colours make the gradient a flat white.
    ui.style.fillTop = Color::white();
    ui.style.fillBottom = Color::white();
    ui.style.shadow = Color::black(0.45);
    ui.style.shadowDy = 2.0;
    ui.style.shadowBlur = 1;
    m_fonts.push_back(std::make_unique<FontBuilder>(m_condensed, "EurostileBold", ui));

    // A separate Look, so that nothing set for the first font carries over; here the fill runs
    // from cream to gold inside a dark outline.
    FontBuilder::Look display;
    display.faceName = "FONT2-export";
    display.size = 60.0;
    display.style.fillTop = Color::hex(0xFFFCE6);
    display.style.fillBottom = Color::hex(0xFFC21A);
    display.style.outline = Color::hex(0x4A1A00);
    display.style.outlineWidth = 5.0;
    display.style.shadow = Color::black(0.55);
    display.style.shadowDy = 4.0;
    display.style.shadowBlur = 1;
    display.extraAdvance = 3.0;
    m_fonts.push_back(std::make_unique<FontBuilder>(m_bold, "FONT2-export", display));

    bool ok = true;
    // Builds every entry of m_fonts, so a font pushed above needs no further call.
    for (const auto& font : m_fonts) {
        ok = font->build() && ok;
    }
    return ok;
}

void AssetCatalog::buildPictures() {
    // The confetti pictures beside it in res/Particle/ belong to the particle generator.
    const EffectPainter effects;
    // The values follow the field order of Picture: path, purpose, image. The folder in the path
    // must be one that write() creates.
    m_pictures.push_back(
        {"GamePlay/flare.png", "soft radial flare behind the opening gift", effects.flare()});
}

// Meant to run once per catalog: the lists are appended to and never cleared, so a second call
// would add every sheet, font and picture again.
bool AssetCatalog::build() {
    // The order of these calls is the order of the sheets in m_sheets, and so in the docs and the
    // contact sheet.
    bool ok = buildBlockSheet();
    ok = buildCommonSheet() && ok;
    ok = buildPlayOnSheet() && ok;
    ok = buildPauseSheet() && ok;
    ok = buildGameplaySheet() && ok;
    // Packing waits until the sheets have all their frames.
    for (const auto& sheet : m_sheets) {
        ok = sheet->pack() && ok;
    }
    ok = buildFonts() && ok;
    buildPictures();
    return ok;
}

// Attempts every file even after a failure, so a false result can leave a partly updated
// directory.
bool AssetCatalog::write(const std::string& resDirectory) const {
    namespace fs = std::filesystem;
    std::error_code error;
    // The empty entry stands for `resDirectory` itself. The other two hold the fonts and the loose
    // picture, and a picture in a new folder needs an entry here.
    for (const char* folder : {"", "/Font", "/GamePlay"}) {
        // With an error_code the call reports file system errors without throwing, and a folder
        // that already exists is not an error.
        fs::create_directories(resDirectory + folder, error);
    }
    bool ok = true;
    for (const auto& sheet : m_sheets) {
        ok = sheet->write(resDirectory) && ok;
    }
    for (const auto& font : m_fonts) {
        ok = font->write(resDirectory + "/Font") && ok;
    }
    for (const Picture& picture : m_pictures) {
        ok = picture.image.writePng(resDirectory + "/" + picture.path) && ok;
    }
    return ok;
}

// Renders one table per sheet, then one for the pictures and one for the fonts. Before build() the
// lists are empty and only the last two headings would appear.
std::string AssetCatalog::docsTable() const {
    std::ostringstream out;
    for (const auto& sheet : m_sheets) {
        // The size is read from the sheet's texture, while the rows below give the size of each
        // single frame.
        out << "\n### res/" << sheet->plistName() << " (texture " << sheet->textureName() << ", "
            << sheet->texture()->width() << " x " << sheet->texture()->height() << ")\n\n"
            << "| Frame | Pixels | Use |\n|---|---|---|\n";
        for (const SpriteSheet::Frame& frame : sheet->frames()) {
            out << "| `" << frame.name << "` | " << frame.image.width() << " x "
                << frame.image.height() << " | " << frame.purpose << " |\n";
        }
    }
    out << "\n### Picture files\n\n| File | Pixels | Use |\n|---|---|---|\n";
    for (const Picture& picture : m_pictures) {
        out << "| `res/" << picture.path << "` | " << picture.image.width() << " x "
            << picture.image.height() << " | " << picture.purpose << " |\n";
    }
    out << "\n### Fonts\n\n| File | Line height | Base | Page |\n|---|---|---|---|\n";
    for (const auto& font : m_fonts) {
        out << "| `res/Font/" << font->baseName() << ".fnt` | " << font->lineHeight() << " | "
            << font->base() << " | `" << font->baseName() << ".png`, " << font->page()->width()
            << " x " << font->page()->height() << " |\n";
    }
    // Leaves a blank line between the last table row and the end marker that updateDocs() puts
    // behind this text.
    out << '\n';
    return out.str();
}

// Reads the whole file, swaps the text between the markers and writes it back. Binary mode on both
// streams keeps line endings outside the markers as they were.
bool AssetCatalog::updateDocs(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    const std::size_t begin = text.find(kDocsBegin);
    const std::size_t end = text.find(kDocsEnd);
    // A file that cannot be opened reads as empty text and so ends here too, with the same
    // message. Returning before the output stream is opened leaves the file untouched.
    if (begin == std::string::npos || end == std::string::npos || end < begin) {
        std::fprintf(stderr, "assetgen: %s lacks the lines \"%s\" and \"%s\"\n", path.c_str(),
                     kDocsBegin, kDocsEnd);
        return false;
    }
    // Skips the begin marker so that it is kept: found at offset 100 and 36 characters long, it
    // puts the start of the content at 136.
    const std::size_t contentStart = begin + std::string(kDocsBegin).size();
    // The tail starts at the end marker, so both markers survive and the next run can replace the
    // same part again.
    const std::string updated =
        text.substr(0, contentStart) + "\n" + docsTable() + text.substr(end);
    // Opening truncates the file, so the new text has to be complete by now.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << updated;
    return out.good();
}

// Hands the contact sheet plain pointers into the catalog's own lists. They own nothing and stay
// valid because this const method leaves the lists alone.
bool AssetCatalog::writeContactSheet(const std::string& path) const {
    std::vector<const SpriteSheet*> sheets;
    for (const auto& sheet : m_sheets) {
        sheets.push_back(sheet.get());
    }
    std::vector<const FontBuilder*> fonts;
    for (const auto& font : m_fonts) {
        fonts.push_back(font.get());
    }
    std::vector<std::pair<std::string, const Canvas*>> pictures;
    for (const Picture& picture : m_pictures) {
        // Points at the image inside m_pictures; the loop variable must stay a reference, or the
        // pointer would refer to a temporary copy.
        pictures.emplace_back(picture.path, &picture.image);
    }
    return ContactSheet(m_condensed, sheets, fonts, pictures).write(path);
}

} // namespace assetgen
