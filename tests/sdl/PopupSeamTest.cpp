// The popups' nine-slice panels drawn by the software renderer at window sizes where a design
// point is a fraction of a pixel: along every cut between two pieces, the fast paths (copies,
// pre-scaled copies) must give the pixels the plain geometry path gives, so no panel shows a
// line where its pieces meet.
#include "OffscreenGameScreen.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr float kDesignWidth = 640.0f;
constexpr float kDesignHeight = 1136.0f;
// SDL's copy and its triangles blend a channel apart by this much at most.
constexpr int kChannelTolerance = 2;
// Pixels beside the cuts allowed further off: a handful, for a scaled antialiased rim sampled a
// pixel apart. A seam along one cut costs a hundred pixels or more.
constexpr int kMaxOffPixels = 8;

struct WindowSize {
    int width;
    int height;
};

// Hides every node that neither is a nine-sliced image nor holds one, so that only the panels
// are drawn. True when `node` shows a panel itself or through a child.
bool keepOnlyNineSlices(engine::Node* node, std::vector<engine::ImageView*>& panels) {
    auto* image = dynamic_cast<engine::ImageView*>(node);
    bool panel = image != nullptr && image->isScale9Enabled();
    if (panel) {
        panels.push_back(image);
    }
    for (engine::Node* child : node->getChildren()) {
        panel = keepOnlyNineSlices(child, panels) || panel;
    }
    node->setVisible(panel);
    return panel;
}

// A panel's edges and cuts in output pixels, rounded as the renderer snaps them: columns
// left, left cut, right cut, right; rows top, top cut, bottom cut, bottom.
struct PanelLines {
    int columns[4];
    int rows[4];
};

PanelLines linesOf(const engine::ImageView& view, float pixelsPerPoint, int outputHeight) {
    // The widget draws its picture over its own content box, so the box is in its space.
    const engine::Scale9Sprite& sprite = *view.getRenderer();
    const engine::Size size = view.getContentSize();
    const float xs[4] = {0.0f, sprite.getInsetLeft(), size.width - sprite.getInsetRight(),
                         size.width};
    const float ys[4] = {size.height, size.height - sprite.getInsetTop(), sprite.getInsetBottom(),
                         0.0f};
    PanelLines lines{};
    for (int i = 0; i < 4; ++i) {
        const engine::Vec2 world = view.convertToWorldSpace({xs[i], ys[i]});
        lines.columns[i] = static_cast<int>(std::lround(world.x * pixelsPerPoint));
        lines.rows[i] = static_cast<int>(std::lround(outputHeight - world.y * pixelsPerPoint));
    }
    return lines;
}

// A pixel beside a cut, and the step along the cut (one row for a vertical cut, one column for
// a horizontal one) in pixel indices.
struct CutPixel {
    std::size_t at;
    std::size_t along;
};

bool covers(const PanelLines& panel, int x, int y) {
    return x >= panel.columns[0] && x < panel.columns[3] && y >= panel.rows[0] && y < panel.rows[3];
}

// The pixels on both sides of every cut of the panels, along the band the cut divides (where
// a seam shows), each listed once; a cut is followed only where no later panel (an inset well
// drawn over the panel) covers it.
std::vector<CutPixel> pixelsAlongCuts(const std::vector<PanelLines>& panels,
                                      const WindowSize& size) {
    std::vector<char> taken(static_cast<std::size_t>(size.width * size.height), 0);
    std::vector<CutPixel> result;
    std::size_t current = 0;
    auto take = [&](int x, int y, std::size_t along) {
        // The first and last pixel of a band keep a neighbour on both sides along the cut.
        if (x < 1 || y < 1 || x + 1 >= size.width || y + 1 >= size.height) {
            return;
        }
        for (std::size_t above = current + 1; above < panels.size(); ++above) {
            if (covers(panels[above], x, y)) {
                return;
            }
        }
        const std::size_t at = static_cast<std::size_t>(y) * size.width + x;
        if (taken[at] == 0) {
            taken[at] = 1;
            result.push_back({at, along});
        }
    };
    const std::size_t row = static_cast<std::size_t>(size.width);
    for (; current < panels.size(); ++current) {
        const PanelLines& panel = panels[current];
        for (int cut : {panel.columns[1], panel.columns[2]}) {
            for (int y = panel.rows[1]; y < panel.rows[2]; ++y) {
                take(cut - 1, y, row);
                take(cut, y, row);
            }
        }
        for (int cut : {panel.rows[1], panel.rows[2]}) {
            for (int x = panel.columns[1]; x < panel.columns[2]; ++x) {
                take(x, cut - 1, 1);
                take(x, cut, 1);
            }
        }
    }
    return result;
}

// Where a fast frame is further than the tolerance from the reference, and its worst pixel.
struct Difference {
    int offPixels = 0;
    int largest = 0;
    std::size_t worst = 0;
    std::string describe(const WindowSize& size, std::size_t compared) const {
        std::ostringstream text;
        text << offPixels << " of " << compared << " pixels along the cuts off, the worst by "
             << largest << " at (" << worst % size.width << ", " << worst / size.width << ")";
        return text.str();
    }
};

int channelDistance(const std::vector<uint8_t>& reference, std::size_t referencePixel,
                    const std::vector<uint8_t>& fast, std::size_t fastPixel) {
    int difference = 0;
    for (std::size_t channel = 0; channel < 4; ++channel) {
        difference = std::max(difference, std::abs(reference[referencePixel * 4 + channel] -
                                                   fast[fastPixel * 4 + channel]));
    }
    return difference;
}

// Each pixel beside a cut against the reference's pixel there or one step along the cut: the
// two paths may sample a band scaled across the cut a pixel apart, but a seam or a bled texel
// runs along the cut and matches neither.
Difference differenceAt(const std::vector<uint8_t>& reference, const std::vector<uint8_t>& fast,
                        const std::vector<CutPixel>& pixels) {
    Difference result;
    for (const CutPixel& pixel : pixels) {
        const int difference =
            std::min({channelDistance(reference, pixel.at, fast, pixel.at),
                      channelDistance(reference, pixel.at - pixel.along, fast, pixel.at),
                      channelDistance(reference, pixel.at + pixel.along, fast, pixel.at)});
        if (difference > kChannelTolerance) {
            ++result.offPixels;
            if (difference > result.largest) {
                result.largest = difference;
                result.worst = pixel.at;
            }
        }
    }
    return result;
}

class PopupSeamTest : public ::testing::TestWithParam<std::tuple<const char*, WindowSize>> {
protected:
    void SetUp() override {
        // The window's filtering, so the stretched copies sample as they do there.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        ASSERT_TRUE(sdltest::openGameScreen(platform, size().width, size().height,
                                            {kDesignWidth, kDesignHeight}));
        engine::Scene* scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        const char* layout = std::get<0>(GetParam());
        root =
            engine::LayoutLoader::createNode(layout, engine::Director::shared().getVisibleSize());
        ASSERT_NE(root, nullptr) << layout;
        scene->addChild(root);
        engine::Director::shared().tick(1.0f / 60.0f);
    }

    void TearDown() override {
        sdltest::closeGameScreen();
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, nullptr);
    }

    WindowSize size() const { return std::get<1>(GetParam()); }

    std::vector<uint8_t> drawnPixels() {
        engine::Director::shared().drawScene(platform.renderer());
        std::vector<uint8_t> result(static_cast<std::size_t>(size().width * size().height * 4));
        EXPECT_EQ(SDL_RenderReadPixels(platform.sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                       result.data(), size().width * 4),
                  0);
        return result;
    }

    engine::SdlPlatform platform;
    engine::Node* root = nullptr;
};

TEST_P(PopupSeamTest, PanelsShowNoLineWherePiecesMeet) {
    std::vector<engine::ImageView*> views;
    ASSERT_TRUE(keepOnlyNineSlices(root, views)) << "the popup has no nine-sliced panel";
    const float pixelsPerPoint = static_cast<float>(size().height) / kDesignHeight;
    std::vector<PanelLines> panels;
    for (const engine::ImageView* view : views) {
        panels.push_back(linesOf(*view, pixelsPerPoint, size().height));
    }
    const std::vector<CutPixel> alongCuts = pixelsAlongCuts(panels, size());
    ASSERT_GT(alongCuts.size(), 1000u);

    engine::SdlRenderer& renderer = platform.renderer();
    renderer.setFastPaths(false);
    const std::vector<uint8_t> reference = drawnPixels();
    renderer.setFastPaths(true);
    const Difference first = differenceAt(reference, drawnPixels(), alongCuts);
    EXPECT_GT(renderer.copiedQuads(), 0) << "the copy path was not used";
    // From the third frame on, the large stretched pieces come pre-scaled from the cache.
    drawnPixels();
    const Difference cached = differenceAt(reference, drawnPixels(), alongCuts);
    EXPECT_GT(renderer.cachedQuads(), 0) << "the cache was not used";

    EXPECT_LE(first.offPixels, kMaxOffPixels) << first.describe(size(), alongCuts.size());
    EXPECT_LE(cached.offPixels, kMaxOffPixels)
        << "from the cache: " << cached.describe(size(), alongCuts.size());
}

INSTANTIATE_TEST_SUITE_P(
    EveryPopupAtThreeSizes, PopupSeamTest,
    ::testing::Combine(::testing::Values("PauseLayer.csb", "PlayOnLayer.csb", "ChanceLayer.csb",
                                         "GameoverLayer.csb"),
                       ::testing::Values(WindowSize{450, 800}, WindowSize{360, 640},
                                         WindowSize{720, 1280})),
    [](const ::testing::TestParamInfo<std::tuple<const char*, WindowSize>>& param) {
        const std::string layout = std::get<0>(param.param);
        const WindowSize size = std::get<1>(param.param);
        return layout.substr(0, layout.find('.')) + "_" + std::to_string(size.width) + "x" +
               std::to_string(size.height);
    });

} // namespace
