// Making, checking and emptying the playback folder without following a link.
#include "app/PlaybackFolder.h"

#include "app/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kReplays = "replays";
constexpr const char* kPlayback = "playback";

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// Makes `path` a folder when nothing is there; true when a real folder (not a link) is there.
bool makeOwnFolder(const std::string& path, std::string& why) {
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        why = "cannot make " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        why = "cannot look at " + path + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISLNK(info.st_mode)) {
        why = path + " is a link; a playback writes only into the data folder's own folders";
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        why = path + " is not a folder; move it away to play a replay";
        return false;
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The played file as named and, when that is a link, as it leads: either must stay.
struct PlayedFile {
    explicit PlayedFile(const std::string& path) {
        named = !path.empty() && ::lstat(path.c_str(), &asNamed) == 0;
        followed = !path.empty() && ::stat(path.c_str(), &asFollowed) == 0;
    }
    bool is(const struct stat& entry) const {
        return (named && sameFile(entry, asNamed)) || (followed && sameFile(entry, asFollowed));
    }

    struct stat asNamed {};
    struct stat asFollowed {};
    bool named = false;
    bool followed = false;
};

} // namespace

std::string PlaybackFolder::pathIn(const std::string& dataFolder) {
    return dataFolder + kReplays + "/" + kPlayback + "/";
}

bool PlaybackFolder::make(const std::string& dataFolder, std::string& why) {
    const std::string replays = dataFolder + kReplays;
    return makeOwnFolder(replays, why) && makeOwnFolder(replays + "/" + kPlayback, why);
}

bool PlaybackFolder::empty(const std::string& folder, const std::string& played, std::string& why) {
    const std::string path = withoutTrailingSlash(folder);
    // O_NOFOLLOW: the folder itself may not have become a link since it was made.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* entries = fd < 0 ? nullptr : ::fdopendir(fd);
    if (entries == nullptr) {
        why = "cannot open " + path + ": " + std::strerror(errno);
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    const PlayedFile kept(played);
    bool emptied = true;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name == DataFolderLock::kFileName) {
            continue;
        }
        struct stat info {};
        if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) || kept.is(info)) {
            continue;
        }
        // Relative to the open folder, and unlinkat never follows the last name: a link goes,
        // what it leads to stays.
        if (::unlinkat(fd, name.c_str(), 0) != 0 && errno != ENOENT) {
            why = "cannot remove " + path + "/" + name + ": " + std::strerror(errno);
            emptied = false;
        }
    }
    ::closedir(entries);
    return emptied;
}

bool PlaybackFolder::isPlayedFile(const std::string& path, const std::string& played) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && PlayedFile(played).is(info);
}
