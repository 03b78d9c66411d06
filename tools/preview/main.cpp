// fusecell-preview: renders the game's art headless for people to look at. One labelled
// contact sheet per sprite sheet (every frame with its name), and every layout file through
// the real loader and renderer, each written as a PNG.
#include "ContactSheets.h"
#include "LayoutPictures.h"
#include "PreviewResources.h"
#include "ScenePictures.h"
#include "engine/services/FileUtils.h"
#include "engine/services/LogOutput.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    std::string output = "preview";
    std::string resources = FUSECELL_SOURCE_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--out" && i + 1 < argc) {
            output = argv[++i];
        } else if (argument == "--resources" && i + 1 < argc) {
            resources = argv[++i];
        } else if (argument == "--verbose") {
            // The game's log lines, which the loaders and views write as they work.
            engine::LogOutput::shared().setTerminalEcho(true);
        } else {
            std::printf("Usage: %s [--out DIR] [--resources DIR] [--verbose]\n"
                        "Writes a contact sheet of every sprite sheet and a picture of every\n"
                        "layout file (the chance popup once per offer), and pictures of the\n"
                        "board's animations at chosen moments (scene-*.png), into DIR\n"
                        "(default ./preview). --resources names the folder holding res/\n"
                        "(default: the source tree it was built from). --verbose shows the\n"
                        "game's log lines on stderr (also FUSECELL_LOG=debug).\n",
                        argv[0]);
            return argument == "--help" ? 0 : 2;
        }
    }
    std::error_code error;
    std::filesystem::create_directories(output, error);
    engine::FileUtils::shared().setResourceRoot(resources);
    // The views read the player's preferences; keep whatever they touch inside the output
    // folder instead of the player's own data folder.
    engine::FileUtils::shared().setWritablePath(output + "/.data");
    for (const char* path : preview::kSearchPaths) {
        engine::FileUtils::shared().addSearchPath(path);
    }
    const bool sheets = preview::ContactSheets(output).writeAll();
    const bool layouts = preview::LayoutPictures(output).writeAll();
    const bool scenes = preview::ScenePictures(output).writeAll();
    return sheets && layouts && scenes ? 0 : 1;
}
