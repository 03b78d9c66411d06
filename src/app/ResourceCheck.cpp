// The start-up check of the game's sheets, fonts and layout files.
#include "app/ResourceCheck.h"

#include "engine/layout/LayoutDocument.h"
#include "engine/nodes/FontAtlasCache.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "game/FuseCellApplication.h"

#include <vector>

bool ResourceCheck::run(std::string& failure) {
    engine::FileUtils& files = engine::FileUtils::shared();
    // The same paths in the same order as start-up, which then finds them already there.
    for (const char* path : FuseCellApplication::kSearchPaths) {
        files.addSearchPath(path);
    }
    for (const char* sheet : FuseCellApplication::kSpriteSheets) {
        if (!check(
                sheet,
                [&] { return engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet); },
                failure)) {
            return false;
        }
    }
    for (const char* font : kFonts) {
        if (!check(
                font, [&] { return engine::FontAtlasCache::shared().getFont(font) != nullptr; },
                failure)) {
            return false;
        }
    }
    // Read, not built: start-up builds each tree once, and the pictures and fonts inside are
    // the sheets and fonts checked above.
    for (const char* layout : FuseCellApplication::kLayouts) {
        if (!check(
                layout, [&] { return engine::LayoutDocument::loadFile(layout) != nullptr; },
                failure)) {
            return false;
        }
    }
    return true;
}

bool ResourceCheck::check(const std::string& file, const std::function<bool()>& load,
                          std::string& failure) {
    if (!engine::FileUtils::shared().isFileExist(
            engine::FileUtils::shared().fullPathForFilename(file))) {
        failure = file + ": no such file";
        return false;
    }
    std::vector<std::string> lines;
    const engine::Log::Sink previous = engine::Log::sink();
    engine::Log::setSink([&](const std::string& line) { lines.push_back(line); });
    const bool loaded = load();
    engine::Log::setSink(previous);
    if (!loaded) {
        failure = file + ": " + (lines.empty() ? "cannot be loaded" : reasonFrom(lines[0], file));
        return false;
    }
    for (const std::string& line : lines) {
        engine::Log::print("%s", line.c_str());
    }
    return true;
}

// A loader's line often begins with the file it read; the message names it already.
std::string ResourceCheck::reasonFrom(const std::string& line, const std::string& file) {
    const std::string fullPath = engine::FileUtils::shared().fullPathForFilename(file);
    for (const std::string& name : {fullPath, file}) {
        const std::string prefix = name + ": ";
        if (line.compare(0, prefix.size(), prefix) == 0) {
            return line.substr(prefix.size());
        }
    }
    return line;
}
