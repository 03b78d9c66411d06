// The folder a run saves into: made, checked that it takes files, and locked to this program.
#pragma once

#include "app/DataFolderLock.h"

#include <string>

class DataFolder {
public:
    // Points the writable path at `requested` (the --data-dir) when one is given, makes the
    // folder and finds out whether data can be written in it.
    void make(const std::string& requested);
    // The folder, ending with '/'.
    const std::string& path() const { return m_path; }
    bool isWritable() const { return m_writable; }
    // Why nothing can be made in the folder, when that is so.
    const std::string& whyNotWritable() const { return m_whyNot; }
    // Locks the folder and removes the temporary files killed programs left in it. A folder
    // that takes no data gets one warning and the game goes on without saving. False (with a
    // message) when another program holds the folder or a folder stands where the lock goes.
    bool claim();
    void release();
    // Only the program holding the folder writes its log file: two would rotate it apart.
    bool holdsLock() const { return m_lock.isHeld(); }

private:
    static bool canWriteDataIn(const std::string& folder, std::string& reason);
    // Only while this program holds the lock: then no other program writes here.
    void removeStaleTemporaryFiles();

    std::string m_path;
    bool m_writable = false;
    std::string m_whyNot;
    DataFolderLock m_lock;
};
