// Makes, probes and locks the data folder.
#include "app/DataFolder.h"

#include "app/Console.h"
#include "app/StaleTemporaryFiles.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/WriteProbe.h"

#include <filesystem>
#include <system_error>

void DataFolder::make(const std::string& requested) {
    engine::FileUtils& files = engine::FileUtils::shared();
    if (!requested.empty()) {
        files.setWritablePath(requested);
    }
    m_path = files.getWritablePath();
    std::error_code made;
    std::filesystem::create_directories(m_path, made);
    m_whyNot = made ? made.message() : std::string();
    m_writable = !made && canWriteDataIn(m_path, m_whyNot);
}

bool DataFolder::claim() {
    // Taken even when the probe failed: a full disk may empty again while this program plays,
    // and a second program must still be turned away then.
    std::string whyNoLock;
    const DataFolderLock::Result locked = m_lock.acquire(m_path, whyNoLock);
    if (locked == DataFolderLock::Result::eHeldElsewhere) {
        Console::warn("the game is already running with the data folder " + m_path +
                      "; close it first or pass another --data-dir");
        return false;
    }
    if (locked == DataFolderLock::Result::eFolderInTheWay) {
        Console::warn("cannot lock the data folder " + m_path + ": " + DataFolderLock::kFileName +
                      " there is a folder, not a file; move it away or pass another --data-dir");
        return false;
    }
    if (locked == DataFolderLock::Result::eLocked) {
        removeStaleTemporaryFiles();
    }
    if (!m_writable) {
        // One line now instead of a failure at every save and analytics event; the game is
        // still worth playing.
        Console::warn("the game cannot be saved in " + m_path + " (" + m_whyNot +
                      "); playing on, trying again at each save");
    } else if (locked == DataFolderLock::Result::eUnavailable) {
        Console::warn("cannot lock the data folder " + m_path + " (" + whyNoLock +
                      "); a second program started on it will not be turned away");
    }
    return true;
}

void DataFolder::removeStaleTemporaryFiles() {
    const int removed =
        StaleTemporaryFiles::removeFrom(m_path, StaleTemporaryFiles::knownDataFiles());
    if (removed == 0) {
        return;
    }
    engine::Log::print("DataFolder: removed %d temporary files left by programs that were killed",
                       removed);
    if (!m_writable) {
        // The leftovers may have been what filled the disk.
        m_writable = canWriteDataIn(m_path, m_whyNot);
    }
}

void DataFolder::release() {
    m_lock.release();
}

// What every save, settings write and analytics line needs: a file of our own made in the
// folder and a few bytes written into it.
bool DataFolder::canWriteDataIn(const std::string& folder, std::string& reason) {
    return engine::WriteProbe::canWriteIn(folder, ".fusecell-probe-", reason);
}
