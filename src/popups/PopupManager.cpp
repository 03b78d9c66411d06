// The popup stack.
#include "popups/PopupManager.h"

#include <algorithm>
#include <iterator>

// Takes a closing popup off the stack, searching from the top, and answers what lies on top
// without changing anything.
void PopupManager::pop(const BasePopup* caller) {
    if (m_popups.empty()) {
        return;
    }
    const auto fromTop = std::find(m_popups.rbegin(), m_popups.rend(), caller);
    if (fromTop == m_popups.rend()) {
        m_popups.pop_back();
        return;
    }
    // A reverse iterator's base() lies one element past it, hence the step first: with A, B, A and
    // caller A, index 2 goes.
    m_popups.erase(std::next(fromTop).base());
}

BasePopup* PopupManager::getTheLastPopup() const {
    return m_popups.empty() ? nullptr : m_popups.back();
}

ePopupType PopupManager::getTheLastPopupType() const {
    const BasePopup* top = getTheLastPopup();
    return top == nullptr ? ePopupNone : top->getPopupType();
}
