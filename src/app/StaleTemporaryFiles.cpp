// Removes the temporary files that writes of killed programs left in the data folder.
#include "app/StaleTemporaryFiles.h"

#include "engine/services/AtomicFile.h"
#include "engine/services/DamagedFile.h"
#include "engine/services/SettingsStore.h"
#include "host/LocalLeaderboard.h"
#include "state/GameStatistics.h"
#include "state/SaveFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::vector<std::string> StaleTemporaryFiles::knownDataFiles() {
    std::vector<std::string> names;
    for (const char* name : {SaveFile::kFileName, engine::SettingsStore::kFileName,
                             host::LocalLeaderboard::kFileName, GameStatistics::kFileName}) {
        names.emplace_back(name);
        names.push_back(std::string(name) + engine::DamagedFile::kSuffix);
    }
    return names;
}

int StaleTemporaryFiles::removeFrom(const std::string& folder,
                                    const std::vector<std::string>& dataFiles) {
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        return 0;
    }
    // The listing reads through its own descriptor, so the one used to remove stays open.
    DIR* listing = ::fdopendir(::dup(folderFd));
    if (listing == nullptr) {
        ::close(folderFd);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        struct stat status {};
        // AT_SYMLINK_NOFOLLOW: a link with a leftover's name is a link, not a regular file.
        if (isLeftover(name, dataFiles) &&
            ::fstatat(folderFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && ::unlinkat(folderFd, name.c_str(), 0) == 0) {
            ++removed;
        }
    }
    ::closedir(listing);
    ::close(folderFd);
    return removed;
}

bool StaleTemporaryFiles::isLeftover(const std::string& fileName,
                                     const std::vector<std::string>& dataFiles) {
    for (const std::string& dataFile : dataFiles) {
        long writer = 0;
        if (engine::AtomicFile::isTemporaryNameOf(fileName, dataFile, writer)) {
            // This process's own may be a write under way.
            return writer != static_cast<long>(::getpid());
        }
    }
    return false;
}
