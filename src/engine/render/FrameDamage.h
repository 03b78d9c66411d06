// What changed between the frame a window shows and the next one: the area, in design points,
// that the commands which differ cover in either frame. A backend whose target keeps its pixels
// between frames need only draw that area again.
#pragma once

#include "engine/base/Rect.h"
#include "engine/render/ContentHashRenderer.h"

#include <cstdint>
#include <vector>

namespace engine {

class FrameDamage {
public:
    struct Area {
        // The frames cannot be compared (none shown yet, another size or clear colour): the
        // whole frame changed.
        bool whole = true;
        // Without `whole`: the box around every command that differs, old and new ones.
        Rect bounds;
        // Without `whole`: no command differs.
        bool empty = false;
    };

    // How the last finished frame of `frame` differs from the one taken last with shown().
    // Commands in the same place in both lists that hash alike count as unchanged; when the
    // lists differ in length, everything between their common start and common end counts
    // as changed.
    Area since(const ContentHashRenderer& frame) const;
    // The last finished frame of `frame` is what the target now shows.
    void shown(const ContentHashRenderer& frame);
    // The target lost its picture: the next frame is compared with nothing.
    void forget() { m_hasShown = false; }

private:
    std::vector<ContentHashRenderer::Command> m_shown;
    uint64_t m_shownSetup = 0;
    bool m_hasShown = false;
};

} // namespace engine
