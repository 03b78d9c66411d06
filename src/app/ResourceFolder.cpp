// The search for the game's resources on disk.
#include "app/ResourceFolder.h"

#include <cstdlib>

#ifndef FUSECELL_SOURCE_DIR
// Tries candidate folders in a fixed order and returns the first one that holds the probe file, or
// an empty string.
#define FUSECELL_SOURCE_DIR ""
#endif

std::string ResourceFolder::find(const std::string& requested) {
    if (!requested.empty()) {
        // A requested folder without the resources ends the search, so a mistyped one is not
        // quietly replaced by another.
        return holdsResources(requested) ? requested : std::string();
    }
    if (const char* fromEnvironment = std::getenv("FUSECELL_RESOURCE_DIR")) {
        if (holdsResources(fromEnvironment)) {
            return fromEnvironment;
        }
    }
    if (std::string folder = besideProgram(); !folder.empty()) {
        return folder;
    }
    if (holdsResources(FUSECELL_SOURCE_DIR)) {
        return FUSECELL_SOURCE_DIR;
    }
    std::error_code error;
    if (holdsResources(std::filesystem::current_path(error))) {
        return std::filesystem::current_path(error).string();
    }
    return {};
}

bool ResourceFolder::holdsResources(const std::filesystem::path& folder) {
    std::error_code error;
    // An empty path is refused first: joined to the probe it would mean the current folder.
    return !folder.empty() && std::filesystem::is_regular_file(folder / kProbe, error);
}

// The program's own folder or the nearest of its parents holding res/; empty when none does.
std::string ResourceFolder::besideProgram() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error);
    // From /opt/game/bin/fusecell this tries /opt/game/bin, /opt/game, /opt and then /.
    for (folder = folder.parent_path(); !error && !folder.empty(); folder = folder.parent_path()) {
        if (holdsResources(folder)) {
            return folder.string();
        }
        // The root is its own parent, so without this stop the walk would never end.
        if (folder == folder.root_path()) {
            break;
        }
    }
    return {};
}
