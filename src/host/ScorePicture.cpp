// A picture of the result screen saved into the pictures folder under a name of its own.
#include "host/ScorePicture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {
namespace {

// Far more than anyone shares in a day; a folder that full is said as a failure.
constexpr int kMaxNumber = 100000;

std::string errorText(int error) {
    return std::strerror(error);
}

bool makeFolder(const std::string& folder, std::string& reason) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        reason = "cannot make the folder " + folder + " (" + error.message() + ")";
        return false;
    }
    if (!std::filesystem::is_directory(folder, error)) {
        reason = folder + " is not a folder";
        return false;
    }
    return true;
}

// Puts `from` at `to` only when nothing is there; errno tells why not. A hard link is the
// portable way; a file system without them (FAT on a memory stick) gets a rename that refuses
// to replace.
bool placeWithoutReplacing(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) {
        return false;
    }
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

} // namespace

std::string ScorePicture::fileName(const std::string& date, int number) {
    const std::string stem = date.empty() ? "fusecell-score" : "fusecell-score-" + date;
    return stem + "-" + std::to_string(number) + ".png";
}

std::string ScorePicture::dateOf(double secondsSinceEpoch) {
    const std::time_t time = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    if (::localtime_r(&time, &local) == nullptr) {
        return std::string();
    }
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

ScorePicture::Outcome ScorePicture::save(const std::string& folder, const std::string& date,
                                         const FrameWriter& writeFrame) {
    Outcome outcome;
    if (!writeFrame) {
        outcome.reason = "there is no picture of the screen";
        return outcome;
    }
    if (folder.empty()) {
        outcome.reason = "there is no pictures folder (HOME is not set)";
        return outcome;
    }
    if (!makeFolder(folder, outcome.reason)) {
        return outcome;
    }
    // A folder of our own, made fresh: nothing else can have put a file or a link at the
    // temporary name the picture is written to.
    std::string privateFolder = folder + "/.fusecell-share-XXXXXX";
    if (::mkdtemp(privateFolder.data()) == nullptr) {
        outcome.reason = "cannot write into " + folder + " (" + errorText(errno) + ")";
        return outcome;
    }
    const std::string temporary = privateFolder + "/picture.png";
    if (!writeFrame(temporary)) {
        outcome.reason = "there is no picture of the screen to save";
    } else {
        for (int number = 1; number <= kMaxNumber && !outcome.saved; ++number) {
            const std::string target = folder + "/" + fileName(date, number);
            if (placeWithoutReplacing(temporary, target)) {
                outcome.saved = true;
                outcome.path = target;
            } else if (errno != EEXIST) {
                outcome.reason = "cannot write into " + folder + " (" + errorText(errno) + ")";
                break;
            }
        }
        if (!outcome.saved && outcome.reason.empty()) {
            outcome.reason = "every picture name in " + folder + " is taken";
        }
    }
    ::unlink(temporary.c_str());
    ::rmdir(privateFolder.c_str());
    return outcome;
}

} // namespace host
