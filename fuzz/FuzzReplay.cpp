// Fuzzes the replay file's reader (ReplayFormat::parse) with raw text: a replay that is read
// must be written back to the same run, and must end within the longest game a replay holds.
#include "FuzzSupport.h"
#include "replay/ReplayFormat.h"
#include "replay/ReplayPlayer.h"

#include <cstring>

namespace {

// The file text of a run as the recorder writes it: each long tick before the events that
// followed it.
std::string writtenBack(const ReplayLog& log) {
    std::string text = ReplayFormat::header(log);
    auto event = log.events.begin();
    for (const ReplayLongTick& tick : log.longTicks) {
        for (; event != log.events.end() && event->tick < tick.tick; ++event) {
            text += ReplayFormat::eventLine(*event);
        }
        text += ReplayFormat::longTickLine(tick);
    }
    for (; event != log.events.end(); ++event) {
        text += ReplayFormat::eventLine(*event);
    }
    if (log.ended) {
        text += ReplayFormat::endLines(log.endTick, log.finalSave);
    }
    return text;
}

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameEvent(const ReplayEvent& a, const ReplayEvent& b) {
    return a.tick == b.tick && a.kind == b.kind && a.width == b.width && a.height == b.height &&
           a.input.kind == b.input.kind && a.input.finger == b.input.finger &&
           a.input.key == b.input.key && sameBits(a.input.location.x, b.input.location.x) &&
           sameBits(a.input.location.y, b.input.location.y);
}

bool sameRun(const ReplayLog& a, const ReplayLog& b) {
    if (a.seed != b.seed || a.adsMode != b.adsMode || a.generator != b.generator ||
        a.soundOn != b.soundOn || a.musicOn != b.musicOn || a.frameWidth != b.frameWidth ||
        a.frameHeight != b.frameHeight || a.startSave != b.startSave ||
        a.startSettings != b.startSettings || a.ended != b.ended || a.endTick != b.endTick ||
        a.finalSave != b.finalSave || a.events.size() != b.events.size() ||
        a.longTicks.size() != b.longTicks.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.events.size(); ++i) {
        if (!sameEvent(a.events[i], b.events[i])) {
            return false;
        }
    }
    for (std::size_t i = 0; i < a.longTicks.size(); ++i) {
        if (a.longTicks[i].tick != b.longTicks[i].tick ||
            a.longTicks[i].frames != b.longTicks[i].frames) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::silenceLog(), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReplayLog log;
    std::string error;
    if (!ReplayFormat::parse(text, log, error)) {
        // The reason always names its line.
        if (error.rfind("line ", 0) != 0) {
            __builtin_trap();
        }
        return 0;
    }
    // A playback of it ends, and within the longest game.
    if (ReplayPlayer::lastTick(log) > ReplayFormat::kMostFrames) {
        __builtin_trap();
    }
    ReplayLog again;
    if (!ReplayFormat::parse(writtenBack(log), again, error) || !sameRun(log, again)) {
        __builtin_trap();
    }
    return 0;
}
