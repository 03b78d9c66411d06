// File services: the writable directory and the resource search paths.
#pragma once

#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& shared();

    // The per-user data directory: $FUSECELL_DATA_DIR when set, else
    // $XDG_DATA_HOME/fusecell/, else $HOME/.local/share/fusecell/. Always ends with '/'.
    static std::string defaultWritablePath();

    // The directory the game writes its save file and settings into, ending with '/'.
    // Until set, it is defaultWritablePath(). The directory is created on first use.
    const std::string& getWritablePath();
    // Overrides the writable directory (the program's --data-dir, tests' temporary folders).
    // A missing trailing '/' is added.
    void setWritablePath(const std::string& directory);

    // The folder the game's resources are installed in (holding "res/"), ending with '/'.
    // Relative search paths are taken below it, and a name is finally tried below the root
    // itself, so "res/block.plist" is found wherever the program is started. Empty (the
    // default) means the current directory.
    void setResourceRoot(const std::string& directory);
    const std::string& getResourceRoot() const { return m_resourceRoot; }

    // Resource lookup: a relative name is tried below each search path in order, then below
    // the resource root; the first existing file wins. An absolute name, or one found
    // nowhere, is returned unchanged.
    void addSearchPath(const std::string& directory);
    void setSearchPaths(const std::vector<std::string>& directories);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
    std::string fullPathForFilename(const std::string& name) const;

    bool isFileExist(const std::string& path) const;
    // Reads a resource through the search paths. False when it is missing or unreadable.
    bool getContents(const std::string& name, std::string& bytes) const;

    // Creates the directory and its missing parents. True when it exists afterwards.
    static bool createDirectories(const std::string& directory);

private:
    std::string m_writablePath;
    bool m_writablePathReady = false;
    std::vector<std::string> m_searchPaths;
    std::string m_resourceRoot;
};

} // namespace engine
