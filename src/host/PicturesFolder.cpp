// Where the user keeps pictures: the XDG pictures folder.
#include "host/PicturesFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace host {
namespace {

// The same name serves twice: locate() asks for it as an environment variable, then readUserDirs()
// looks for it as the key of a line in user-dirs.dirs.
constexpr const char* kKey = "XDG_PICTURES_DIR";

// An unset variable and one set to nothing both come back empty, so locate() falls through to its
// next source in either case.
std::string valueOf(const PicturesFolder::Environment& environment, const char* name) {
    const char* value = environment(name);
    return value != nullptr ? std::string(value) : std::string();
}

// Stops at one character so the root "/" survives; "/home/a//" becomes "/home/a", ready for a
// "/name" to be appended.
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// A file that cannot be opened reads as empty text, in which readUserDirs() finds no entry, so
// locate() goes on to its default.
std::string readText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return std::string();
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// "$HOME/x" and "${HOME}/x" lead with the home folder; anything else must be absolute, since
// the desktop's own tools ignore a relative entry.
std::string expandHome(const std::string& value, const std::string& home) {
    for (const char* prefix : {"${HOME}", "$HOME"}) {
        const std::string lead(prefix);
        // The name must end there or be followed by a slash: "$HOMEWORK/x" is not under home, and
        // is then dropped below as not absolute.
        if (value.compare(0, lead.size(), lead) == 0 &&
            (value.size() == lead.size() || value[lead.size()] == '/')) {
            // Without a home, "$HOME/Pictures" would turn into "/Pictures" at the root, so the
            // entry counts as unusable instead.
            return home.empty() ? std::string() : home + value.substr(lead.size());
        }
    }
    return !value.empty() && value.front() == '/' ? value : std::string();
}

} // namespace

std::string PicturesFolder::locate(const Environment& environment) {
    const std::string home = withoutTrailingSlashes(valueOf(environment, "HOME"));
    const std::string fromEnvironment = valueOf(environment, kKey);
    if (!fromEnvironment.empty()) {
        return withoutTrailingSlashes(fromEnvironment);
    }
    std::string configHome = valueOf(environment, "XDG_CONFIG_HOME");
    if (configHome.empty() && !home.empty()) {
        configHome = home + "/.config";
    }
    if (!configHome.empty()) {
        const std::string fromUserDirs =
            readUserDirs(readText(withoutTrailingSlashes(configHome) + "/user-dirs.dirs"), home);
        if (!fromUserDirs.empty()) {
            return withoutTrailingSlashes(fromUserDirs);
        }
    }
    return home.empty() ? std::string() : home + "/Pictures";
}

std::string PicturesFolder::locate() {
    // The pointer leads into the process's environment; valueOf() copies the text at once, so none
    // is kept.
    return locate([](const char* name) { return static_cast<const char*>(std::getenv(name)); });
}

std::string PicturesFolder::readUserDirs(const std::string& text, const std::string& home) {
    std::istringstream lines(text);
    std::string found;
    for (std::string line; std::getline(lines, line);) {
        line = trimmed(line);
        // Splits at the first "=", so further ones stay in the value.
        const auto equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string::npos ||
            trimmed(line.substr(0, equals)) != kKey) {
            continue;
        }
        std::string value = trimmed(line.substr(equals + 1));
        // The size check keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        // The last line wins, as when the file is sourced by a shell.
        found = expandHome(value, withoutTrailingSlashes(home));
    }
    return found;
}

std::string PicturesFolder::shortForm(const std::string& path, const std::string& home) {
    const std::string base = withoutTrailingSlashes(home);
    if (base.empty() || base == "/" || path.compare(0, base.size(), base) != 0) {
        return path;
    }
    if (path.size() == base.size()) {
        return "~";
    }
    // The slash check keeps a sibling folder whole: with home "/home/a", "/home/a/x.png" becomes
    // "~/x.png" but "/home/ab/x.png" is unchanged.
    return path[base.size()] == '/' ? "~" + path.substr(base.size()) : path;
}

} // namespace host
