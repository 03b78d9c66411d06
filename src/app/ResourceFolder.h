// Finds the folder that holds the game's res/ folder.
#pragma once

#include <filesystem>
#include <string>

class ResourceFolder {
public:
    // The file whose presence marks a folder as holding the resources.
    static constexpr const char* kProbe = "res/block.plist";

    // The folder holding res/: `requested` (the --resources flag) when given, then
    // $FUSECELL_RESOURCE_DIR, then the program's own folder and its parents (an installed or
    // built program), then the source tree it was built from, then the current folder. Empty
    // when none holds it.
    static std::string find(const std::string& requested);

private:
    static bool holdsResources(const std::filesystem::path& folder);
    static std::string besideProgram();
};
