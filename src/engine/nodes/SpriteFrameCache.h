// The shared store of named sprite frames, filled from sprite-sheet atlases at start-up.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/nodes/SpriteFrame.h"

#include <map>
#include <set>
#include <string>

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    // Loads every frame of a sprite-sheet atlas (found through the search paths) and the
    // atlas's texture through the texture cache. A frame name that is already cached is
    // replaced by the newer sheet's. False, with a log line and nothing added, when the atlas
    // or its texture cannot be loaded. Loading a sheet again is a no-op.
    bool addSpriteFramesWithFile(const std::string& plistFile);
    bool isSpriteFramesWithFileLoaded(const std::string& plistFile) const;
    // Adds (or replaces) one frame under a name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // The frame of that name, or null with a log line.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const;
    std::size_t size() const { return m_frames.size(); }

    // Forgets every frame and every loaded sheet.
    void removeAll();

private:
    SpriteFrameCache() = default;

    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::set<std::string> m_loadedSheets;
};

} // namespace engine
