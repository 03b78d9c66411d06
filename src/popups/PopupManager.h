// The popup stack: the open popups in the order they opened, so the game layer can tell which
// one is on top.
#pragma once

#include "common/Singleton.h"
#include "popups/BasePopup.h"

#include <cstddef>
#include <vector>

// Holds the popups without owning them (the scene graph does). A popup leaves the stack
// through pop() when it closes; the game layer pushes it when it opens and clears the stack
// when it starts.
class PopupManager final : public Singleton<PopupManager> {
public:
    bool init() override { return true; }

    // Forgets every entry; the popups themselves are not touched.
    void clearPopup() { m_popups.clear(); }
    // The new top.
    void pushback(BasePopup* popup) { m_popups.push_back(popup); }
    // Removes the caller's own entry (the one nearest the top), so that a popup closing out of
    // order leaves no entry of its own behind. A caller that is not on the stack removes the top
    // entry. Nothing on an empty stack.
    void pop(const BasePopup* caller);
    // The top, or null when the stack is empty.
    BasePopup* getTheLastPopup() const;
    // The top's type; ePopupNone when the stack is empty or its top is null.
    ePopupType getTheLastPopupType() const;
    std::size_t size() const { return m_popups.size(); }

private:
    friend class Singleton<PopupManager>;
    PopupManager() = default;

    std::vector<BasePopup*> m_popups;
};
