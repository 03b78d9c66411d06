// The asset generator's command line: draws every sprite sheet, font and picture file of the
// game and writes them under the given res/ folder.
#include "AssetCatalog.h"
#include "Typeface.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Turns the command line into an Options value, loads two typefaces and hands both to one catalog,
// which does all the drawing and writing. The steps run strictly in sequence and the first failure
// ends the run. Exit code 2 means the arguments gave nothing to run, 1 that a later step failed,
// and 0 that every requested output was produced.
const char* const kUsage =
    "usage: fusecell_assetgen --res DIR [--docs FILE] [--contact-sheet FILE] [--font-dir DIR]\n"
    "  --res DIR            folder to write the sheets, fonts and pictures into (res/)\n"
    "  --docs FILE          Markdown asset list whose generated frame table is refreshed\n"
    "  --contact-sheet FILE also write a PNG showing every frame, for looking at the art\n"
    "  --font-dir DIR       where DejaVuSans-Bold.ttf and DejaVuSansCondensed-Bold.ttf are\n"
    "                       (default /usr/share/fonts/truetype/dejavu)\n";

struct Options {
    std::string res;
    std::string docs;
    std::string contactSheet;
    std::string fontDir = "/usr/share/fonts/truetype/dejavu";
};

// Returns false for a help request as well as for bad arguments, so main prints the usage and
// exits with 2 in both cases. A repeated flag keeps its last value.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            return false;
        }
        // Checked before the flag's name, so an unknown flag at the very end is reported as
        // needing a value.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "assetgen: %s needs a value\n", flag.c_str());
            return false;
        }
        const std::string value = argv[++i];
        if (flag == "--res") {
            options.res = value;
        } else if (flag == "--docs") {
            options.docs = value;
        } else if (flag == "--contact-sheet") {
            options.contactSheet = value;
        } else if (flag == "--font-dir") {
            options.fontDir = value;
        } else {
            std::fprintf(stderr, "assetgen: unknown option %s\n", flag.c_str());
            return false;
        }
    }
    // An absent and an empty --res are treated alike; neither gets a message beyond the usage
    // text.
    return !options.res.empty();
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const auto bold = assetgen::Typeface::load(options.fontDir + "/DejaVuSans-Bold.ttf");
    const auto condensed =
        assetgen::Typeface::load(options.fontDir + "/DejaVuSansCondensed-Bold.ttf");
    if (!bold || !condensed) {
        return 1;
    }
    assetgen::AssetCatalog catalog(*bold, *condensed);
    // The short circuit matters: nothing is written unless build succeeded.
    if (!catalog.build() || !catalog.write(options.res)) {
        return 1;
    }
    // The optional outputs come after the sheets, so a failure here exits with 1 although the res
    // folder has already been written.
    if (!options.docs.empty() && !catalog.updateDocs(options.docs)) {
        return 1;
    }
    if (!options.contactSheet.empty() && !catalog.writeContactSheet(options.contactSheet)) {
        return 1;
    }
    return 0;
}
