// Screen metrics.
#include "common/ResolutionManager.h"

#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kStandardCellEdge = 97.0f;
// The notch allowance grows by this many points per unit of aspect ratio beyond the standard,
// scaled by the distance of the standard from a 1:2 screen.
constexpr float kNotchPointsPerRatio = 60.0f;
constexpr float kTallestRatio = 2.0f;

} // namespace

ResolutionManager* ResolutionManager::s_instance = nullptr;

ResolutionManager* ResolutionManager::getInstance() {
    if (s_instance == nullptr) {
        s_instance = new ResolutionManager();
    }
    return s_instance;
}

void ResolutionManager::setStandarResolution(const engine::Size& standard) {
    standardSize = standard;
    winSize = engine::Director::shared().getVisibleSize();
    // Height over width, so a taller screen has the larger ratio: 1136 / 640 = 1.775.
    standardScreenRatio = standard.height / standard.width;
    currentScreenRatio = winSize.height / winSize.width;
    const float excess = currentScreenRatio - standardScreenRatio;
    // A 640 x 1280 screen has ratio 2.0, an excess of 0.225 and so an allowance of 60. The
    // standard ratio must not be 2 itself, or this divides by zero.
    notchHeight = excess > 0.0f
                      ? excess * kNotchPointsPerRatio / (kTallestRatio - standardScreenRatio)
                      : 0.0f;
    // Only screens taller in proportion shrink the content: 576 x 1136 gives 0.9, while a wider
    // one keeps 1.
    scaleRatio = standardScreenRatio < currentScreenRatio ? winSize.width / standard.width : 1.0f;
}

int ResolutionManager::getCellSize() const {
    return static_cast<int>(std::ceil(scaleRatio * kStandardCellEdge));
}

float ResolutionManager::getScaleCellRatio() const {
    // Built from the rounded edge so that it agrees with getCellSize(): at scale 0.9 it is 88 /
    // 97, about 0.907.
    return std::ceil(scaleRatio * kStandardCellEdge) / kStandardCellEdge;
}

engine::Size CLDWinSize() {
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    // Until setStandarResolution has run this is 0, and the full visible size comes back.
    const float notch = ResolutionManager::getInstance()->getNotchHeight();
    return {std::min(visible.width, visible.height),
            std::max(visible.width, visible.height) - notch};
}

// On 640 x 1280 with an allowance of 60 this is (320, 610), not (320, 640).
engine::Vec2 CLDWinCenter() {
    const engine::Size size = CLDWinSize();
    return {size.width * 0.5f, size.height * 0.5f};
}

engine::Vec2 CLDWinPos(float fx, float fy) {
    const engine::Size size = CLDWinSize();
    return {size.width * fx, size.height * fy};
}
