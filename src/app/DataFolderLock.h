// One program per data folder: an advisory lock on a file inside it.
#pragma once

#include <string>

// Two programs on one folder would each save their own game over the other's. The lock is an
// flock(2) on "fusecell.lock", held for the life of the object; the kernel drops it when the
// process ends, however it ends, so a crash never leaves the folder locked.
//
// The lock is only worth something on a regular file of the folder's own: a link would lock
// (or create) a file somewhere else, and a FIFO or a device is nothing two programs agree on.
// So the file is opened without following links, and anything in its place that is neither a
// regular file nor a folder is removed (its name only: a link's target is never touched) and
// replaced by a new regular file. A folder in its place may hold a person's files and is left
// alone: the lock is then refused.
class DataFolderLock {
public:
    enum class Result {
        eLocked,
        // Another program holds the folder.
        eHeldElsewhere,
        // A folder stands where the lock file goes.
        eFolderInTheWay,
        // The lock file cannot be made or locked; `reason` says why.
        eUnavailable,
    };

    static constexpr const char* kFileName = "fusecell.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // `folder` ends with '/'. `reason` tells why when the result is eUnavailable.
    Result acquire(const std::string& folder, std::string& reason);
    bool isHeld() const { return m_fd >= 0; }
    void release();

private:
    // What stands at the lock file's name: opened (fd >= 0) only when it is a regular file.
    enum class Found { eRegularFile, eOther, eFolder, eError };

    Result acquireIn(int folderFd, std::string& reason);
    static Found openLockFile(int folderFd, int& fd);
    // Removes the name when what it names is still neither a regular file nor a folder. Done
    // under a short lock on the folder itself, so that two programs starting together never
    // remove the regular file the other has just made and locked.
    static bool removeOddEntry(int folderFd);
    static bool isStillNamed(int folderFd, int fd);

    int m_fd = -1;
};
