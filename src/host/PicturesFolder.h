// Where the user keeps pictures: the XDG pictures folder, found the way the desktop finds it.
#pragma once

#include <functional>
#include <string>

namespace host {

// The folder a shared picture goes to. The environment is passed in, so the lookup can be
// tested without touching the real one.
class PicturesFolder {
public:
    // The value of an environment variable, or null when it is not set.
    using Environment = std::function<const char*(const char* name)>;

    PicturesFolder() = delete;

    // $XDG_PICTURES_DIR when set; else the XDG_PICTURES_DIR line of the user's user-dirs.dirs
    // ($XDG_CONFIG_HOME, else ~/.config), with a leading $HOME expanded; else ~/Pictures.
    // Empty when none of these names a folder (no home and nothing set).
    static std::string locate(const Environment& environment);
    // The same over the process's own environment.
    static std::string locate();

    // The value of the XDG_PICTURES_DIR line of a user-dirs.dirs text, its quotes removed and a
    // leading "$HOME" or "${HOME}" replaced by `home`; empty when the text has no usable line.
    static std::string readUserDirs(const std::string& text, const std::string& home);

    // `path` with the home folder shortened to "~", as a person writes it.
    static std::string shortForm(const std::string& path, const std::string& home);
};

} // namespace host
