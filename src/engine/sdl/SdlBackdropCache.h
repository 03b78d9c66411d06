// The picture under an open popup, composed once: a frame's commands up to its last layer over
// the whole output (a popup's dim over the board) are, when the last two frames drew the very
// same ones, kept as pixels; from the next frame on, while the same commands arrive again,
// they are held back instead of drawn and the kept pixels are copied in their place in one
// go. The first command that differs ends it: the held ones are drawn after all, in order, and
// the frame goes on as usual.
#pragma once

#include "engine/render/DrawCommand.h"
#include "engine/render/Vertex.h"

#include <SDL.h>
#include <cstdint>
#include <vector>

namespace engine {

class SdlBackdropCache {
public:
    enum class Step {
        // Draw the command as usual, then call drawn().
        eDraw,
        // Held back: draw nothing.
        eHold,
        // The command completes the kept picture: show the snapshot instead of every held
        // command and this one, or, when that fails, draw them after all.
        eShowSnapshot,
        // The command differs from the kept picture's: draw the held commands, then this one
        // (then call drawn()).
        eReplayHeld,
    };

    // A command held back, with copies of its vertices and indices.
    struct Held {
        const Texture* texture = nullptr;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        BlendMode blend = BlendMode::eAlpha;
        bool grayscale = false;
        DrawCommand command() const;
    };

    // `setup` sums up everything besides the commands that decides the pixels (sizes, clear
    // colour); `whole` says the frame draws all of the output (the only kind kept);
    // `enabled` false drops everything kept.
    void beginFrame(uint64_t setup, bool whole, bool enabled);
    // `spansOutput`: the command is one quad over the whole output.
    Step offer(const DrawCommand& command, bool spansOutput);
    // Whether the command offer() answered eDraw for is to be kept with all before it, once
    // drawn.
    bool captureAfterDrawing() const { return m_captureAfter; }
    // The pixels after that command, `width` x `height` of them.
    void keep(const uint32_t* pixels, int stride, int width, int height);
    const std::vector<Held>& held() const { return m_held; }
    // Whether commands are held back that the frame has not drawn yet.
    bool holding() const { return m_mode == Mode::eMatching && !m_held.empty(); }
    void dropHeld() { m_held.clear(); }
    // Forgets the kept picture (it could not be shown).
    void forget();
    void endFrame();

    const std::vector<uint32_t>& snapshot() const { return m_snapshot; }
    int snapshotWidth() const { return m_width; }
    int snapshotHeight() const { return m_height; }
    bool hasSnapshot() const { return m_snapshotValid; }
    // Whether the last frame showed the kept picture.
    bool shownLastFrame() const { return m_shown; }

    static uint64_t hashOf(const DrawCommand& command);

private:
    enum class Mode { eOff, eFree, eMatching, eShown };

    Mode m_mode = Mode::eOff;
    uint64_t m_setup = 0;
    bool m_whole = false;
    bool m_captureAfter = false;
    bool m_shown = false;
    bool m_showing = false;
    int m_boundary = -1;
    std::vector<uint64_t> m_hashes;
    // The last frame's commands up to its last layer over the whole output.
    std::vector<uint64_t> m_previous;
    std::vector<uint64_t> m_snapshotCommands;
    std::vector<uint32_t> m_snapshot;
    int m_width = 0;
    int m_height = 0;
    bool m_snapshotValid = false;
    std::vector<Held> m_held;
};

} // namespace engine
