// Typeface: FreeType face loading, cairo glyph layout and kerning.
#include "Typeface.h"

#include <cairo-ft.h>
#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

// The library lives as long as the program: cairo may keep faces cached until exit.
FT_Library sharedLibrary() {
    // Runs the start-up once, on the first call; a failure is remembered too, so later calls get
    // null without another try.
    static FT_Library library = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0) {
            std::fprintf(stderr, "assetgen: FreeType did not start\n");
            return static_cast<FT_Library>(nullptr);
        }
        return created;
    }();
    return library;
}

// cairo tells user data keys apart by address, so the content does not matter but the object must
// outlive its use.
const cairo_user_data_key_t kFaceKey{};

// Shared by measuring and drawing, so that glyphs are drawn with the settings they were laid out
// with. The caller destroys the result.
cairo_font_options_t* outlineOptions() {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    return options;
}

} // namespace

std::unique_ptr<Typeface> Typeface::load(const std::string& path) {
    FT_Library library = sharedLibrary();
    FT_Face ftFace = nullptr;
    if (library == nullptr || FT_New_Face(library, path.c_str(), 0, &ftFace) != 0) {
        std::fprintf(stderr, "assetgen: cannot open the font %s\n", path.c_str());
        return nullptr;
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    // Cairo owns the FreeType face from here and closes it with its last reference.
    if (cairo_font_face_set_user_data(face, &kFaceKey, ftFace, [](void* data) {
            FT_Done_Face(static_cast<FT_Face>(data));
        }) != CAIRO_STATUS_SUCCESS) {
        // The callback was not attached, so the FreeType face has to be closed by hand, and after
        // the cairo face that refers to it.
        cairo_font_face_destroy(face);
        FT_Done_Face(ftFace);
        std::fprintf(stderr, "assetgen: cannot wrap the font %s\n", path.c_str());
        return nullptr;
    }
    return std::unique_ptr<Typeface>(new Typeface(ftFace, face));
}

Typeface::~Typeface() {
    // Gives up one reference. m_ftFace must not be freed here: the callback set in load() does so
    // once cairo drops the face.
    cairo_font_face_destroy(m_face);
}

// The identity device matrix makes one unit one pixel, so extents come out in pixels. The caller
// owns the returned font and must destroy it.
cairo_scaled_font_t* Typeface::scaledFont(double size) const {
    cairo_matrix_t fontMatrix;
    cairo_matrix_init_scale(&fontMatrix, size, size);
    cairo_matrix_t deviceMatrix;
    cairo_matrix_init_identity(&deviceMatrix);
    cairo_font_options_t* options = outlineOptions();
    cairo_scaled_font_t* font =
        cairo_scaled_font_create(m_face, &fontMatrix, &deviceMatrix, options);
    cairo_font_options_destroy(options);
    return font;
}

TextRun Typeface::layout(const std::string& text, double size, double tracking) const {
    TextRun run;
    run.size = size;
    cairo_scaled_font_t* font = scaledFont(size);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(font, 0.0, 0.0, text.c_str(),
                                         static_cast<int>(text.size()), &glyphs, &count, nullptr,
                                         nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
        run.glyphs.assign(glyphs, glyphs + count);
        for (int i = 0; i < count; ++i) {
            // Glyph i moves by i times the tracking, so 2 pixels shift the first three by 0, 2 and
            // 4. This precedes the measuring below so that the extents include it.
            run.glyphs[static_cast<std::size_t>(i)].x += tracking * i;
        }
        cairo_glyph_free(glyphs);
    }
    // When the conversion failed the run is empty, and so are its extents.
    cairo_scaled_font_glyph_extents(font, run.glyphs.data(), static_cast<int>(run.glyphs.size()),
                                    &run.extents);
    cairo_scaled_font_destroy(font);
    return run;
}

cairo_font_extents_t Typeface::fontExtents(double size) const {
    cairo_scaled_font_t* font = scaledFont(size);
    cairo_font_extents_t extents{};
    cairo_scaled_font_extents(font, &extents);
    cairo_scaled_font_destroy(font);
    return extents;
}

int Typeface::kerning(unsigned left, unsigned right, double size) const {
    if (!FT_HAS_KERNING(m_ftFace)) {
        return 0;
    }
    const FT_UInt leftIndex = FT_Get_Char_Index(m_ftFace, left);
    const FT_UInt rightIndex = FT_Get_Char_Index(m_ftFace, right);
    FT_Vector delta{};
    // Glyph index 0 stands for a character the font lacks.
    if (leftIndex == 0 || rightIndex == 0 ||
        FT_Get_Kerning(m_ftFace, leftIndex, rightIndex, FT_KERNING_UNSCALED, &delta) != 0) {
        return 0;
    }
    // Unscaled kerning is in font units, whatever size is set on the face: -80 units at 1000 per
    // em and size 50 give -4 pixels.
    const double perUnit = size / static_cast<double>(m_ftFace->units_per_EM);
    return static_cast<int>(std::lround(static_cast<double>(delta.x) * perUnit));
}

void Typeface::appendPath(cairo_t* cr, const TextRun& run, double x, double y) const {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_set_font_face(cr, m_face);
    cairo_set_font_size(cr, run.size);
    cairo_font_options_t* options = outlineOptions();
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_glyph_path(cr, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
    // Undoes the translation and font settings but not the path, which cairo keeps outside the
    // saved state, with the offset already applied.
    cairo_restore(cr);
}

} // namespace assetgen
