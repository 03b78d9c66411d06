// Before the game starts: every sprite sheet (with its picture), font and layout file it needs
// is loaded through the engine's own loaders, so that a damaged or missing one stops the
// program with its name and the reason instead of a game with invisible blocks or a black
// screen.
#pragma once

#include <functional>
#include <string>

class ResourceCheck {
public:
    // The fonts of the screens' labels and of the score texts.
    static constexpr const char* kFonts[] = {"EurostileBold.fnt", "FONT2-export.fnt"};

    // Adds the game's search paths, loads the sprite sheets and the fonts into the engine's
    // caches (where start-up and the labels then find them already loaded, so nothing is
    // loaded twice) and reads each layout file start-up preloads. Needs the view: the textures
    // are made by the loader that draws them. False at the first file that cannot be used,
    // with "FILE: REASON" in `failure`.
    static bool run(std::string& failure);

private:
    // Runs `load` on `file` with the engine's log lines held back: the first one is the
    // reason when it fails; when it works they go on to the log as they would have.
    static bool check(const std::string& file, const std::function<bool()>& load,
                      std::string& failure);
    static std::string reasonFrom(const std::string& line, const std::string& file);
};
