// One program per data folder: an advisory lock on a file inside it.
#pragma once

#include <string>

// Two programs on one folder would each save their own game over the other's. The lock is an
// flock(2) on "fusecell.lock", held for the life of the object; the kernel drops it when the
// process ends, however it ends, so a crash never leaves the folder locked.
class DataFolderLock {
public:
    enum class Result {
        eLocked,
        // Another program holds the folder.
        eHeldElsewhere,
        // The lock file cannot be made (a folder that cannot be written): nothing can be
        // saved there either, so there is nothing to protect.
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
    int m_fd = -1;
};
