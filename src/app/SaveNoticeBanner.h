// The note at the bottom of the screen while the game is not being saved.
#pragma once

#include "engine/base/RefPtr.h"

#include <string>

namespace engine {
class Node;
}

// A thin dark strip along the bottom edge, below the waiting pieces, so it never covers the
// board or a piece; above every layer and overlay, so a player sees it whatever is open. It
// follows the running scene when the scene changes.
class SaveNoticeBanner {
public:
    static constexpr const char* kName = "app_save_notice";
    static constexpr float kHeight = 28.0f;
    // Above the host's overlays, the video's included.
    static constexpr int kZOrder = 2000000;

    SaveNoticeBanner();
    ~SaveNoticeBanner();
    SaveNoticeBanner(const SaveNoticeBanner&) = delete;
    SaveNoticeBanner& operator=(const SaveNoticeBanner&) = delete;

    // Shows `text` on the running scene, or takes the note away when it is empty. Cheap when
    // nothing changed, so the frame loop calls it every tick.
    void show(const std::string& text);
    // The note while it is on a scene, else null.
    engine::Node* node() const;

private:
    void takeDown();

    engine::RefPtr<engine::Node> m_node;
    std::string m_text;
};
