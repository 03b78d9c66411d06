// A picture of the result screen saved into the pictures folder under a name of its own.
#pragma once

#include <functional>
#include <string>

namespace host {

// Saves one picture without ever replacing a file: the frame is written into a private folder
// made for this write, then linked into the pictures folder under the first free name
// "fusecell-score-<date>-<N>.png" (N from 1), so a half-written picture never appears there and
// a name another program takes meanwhile is skipped, not written over.
class ScorePicture {
public:
    // Writes the current frame as a PNG file at the path given; false when there is no frame.
    using FrameWriter = std::function<bool(const std::string& path)>;

    struct Outcome {
        bool saved = false;
        // The picture's path when saved.
        std::string path;
        // Why not, in a few words, when not saved.
        std::string reason;
    };

    ScorePicture() = delete;

    // `date` is "YYYY-MM-DD", or empty to leave it out of the name. The folder is made with
    // its parents when missing.
    static Outcome save(const std::string& folder, const std::string& date,
                        const FrameWriter& writeFrame);

    // The name of the N-th picture of that date.
    static std::string fileName(const std::string& date, int number);

    // The local date of a time in seconds since the epoch, "YYYY-MM-DD".
    static std::string dateOf(double secondsSinceEpoch);
};

} // namespace host
