// Records the run under way into the data folder's replays/.
#include "app/RunRecording.h"

#include "app/AppOptions.h"
#include "app/GameFile.h"
#include "engine/scene/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "replay/ReplayLog.h"
#include "replay/ReplayRecorder.h"
#include "state/BalanceFile.h"
#include "state/SaveFile.h"

#include <ctime>
#include <unistd.h>
#include <utility>

namespace {

// Ties a ReplayRecorder to the run being played. takeStartFiles keeps the text of the two start
// files, start puts them with the seed and options into the replay's header, and from then on
// ticks, window events and input go to the recorder as they come. finish ends the file. A null
// m_recorder means nothing is being recorded, and the calls between start and finish rest on that
// test.
constexpr const char* kReplayFolder = "replays/";

} // namespace

RunRecording::RunRecording() = default;

// Defined here, where ReplayRecorder is a complete type: the header only declares it, and the
// unique_ptr needs the full class to delete it.
RunRecording::~RunRecording() = default;

void RunRecording::takeStartFiles(const std::string& folder) {
    m_startSave = GameFile::read(folder + SaveFile::kFileName);
    m_startSettings = GameFile::read(folder + engine::SettingsStore::kFileName);
}

// Needs takeStartFiles first, since header copies what that call kept.
void RunRecording::start(unsigned seed, const AppOptions& options, const BalanceTable& balance) {
    auto recorder = std::make_unique<ReplayRecorder>();
    const std::string folder = engine::FileUtils::shared().getWritablePath() + kReplayFolder;
    if (!recorder->start(folder, ReplayRecorder::fileName(std::time(nullptr), ::getpid()),
                         header(seed, options, balance))) {
        // Nothing to say: the run is played the same, only not recorded.
        return;
    }
    // The recorder becomes a member only once its file has started, so a failed start leaves
    // m_recorder null.
    m_recorder = std::move(recorder);
    ReplayRecorder* recording = m_recorder.get();
    engine::Director::shared().getEventDispatcher().setInputObserver(
        [recording](const engine::InputEvent& input) {
            // Input marked as derived is left out of the replay.
            if (!input.derived) {
                recording->recordInput(input);
            }
        });
}

ReplayLog RunRecording::header(unsigned seed, const AppOptions& options,
                               const BalanceTable& balance) const {
    ReplayLog start;
    start.seed = seed;
    start.adsMode = options.adsBehaviour;
    // Every name other than "varek" is recorded as "lomir".
    start.generator = options.generator == "varek" ? "varek" : "lomir";
    if (balance != BalanceTable::builtIn()) {
        start.balance = BalanceFile::toText(balance);
    }
    start.soundOn = options.soundOn;
    start.musicOn = options.musicOn;
    const engine::Size frame = engine::Director::shared().getFrameSize();
    start.frameWidth = static_cast<int>(frame.width);
    start.frameHeight = static_cast<int>(frame.height);
    start.startSave = m_startSave;
    start.startSettings = m_startSettings;
    return start;
}

void RunRecording::recordTick(int frames) {
    if (m_recorder) {
        m_recorder->recordTick(frames);
    }
}

void RunRecording::recordBackground(bool inBackground) {
    if (m_recorder) {
        ReplayEvent event;
        event.kind = inBackground ? ReplayEvent::Kind::eBackground : ReplayEvent::Kind::eForeground;
        m_recorder->recordEvent(event);
    }
}

void RunRecording::recordResize(int pixelWidth, int pixelHeight) {
    if (m_recorder) {
        ReplayEvent event;
        event.kind = ReplayEvent::Kind::eResize;
        event.width = pixelWidth;
        event.height = pixelHeight;
        m_recorder->recordEvent(event);
    }
}

void RunRecording::finish() {
    if (!m_recorder) {
        return;
    }
    // The observer holds a plain pointer to the recorder, so it has to go before the reset below
    // destroys what it points to.
    engine::Director::shared().getEventDispatcher().setInputObserver(nullptr);
    // data.sav is read at this moment, so the run's last save must be on disk before finish is
    // called.
    m_recorder->finish(
        GameFile::read(engine::FileUtils::shared().getWritablePath() + SaveFile::kFileName));
    m_recorder.reset();
}
