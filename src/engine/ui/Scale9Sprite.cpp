// Nine-slice sprite: the picture cut into a grid of cells, each mapped onto its place in the
// content size, with trimmed sprite-sheet frames clipped cell by cell.
#include "engine/ui/Scale9Sprite.h"

#include "engine/base/CreateObject.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/TextureCache.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// Cut positions along one axis: the source picture's and the drawn content's.
struct AxisCuts {
    // Source cuts are in points of the untrimmed picture, target cuts in points of the content
    // size. Cell `i` lies between cuts `i` and `i + 1`, so `count` is one more than the number of
    // cells.
    std::array<float, 4> source{};
    std::array<float, 4> target{};
    int count = 0;
};

// Scales the two margins down together when they do not fit into `extent`.
void fitMargins(float& low, float& high, float extent) {
    const float sum = low + high;
    // Margins of 30 and 10 in an extent of 20 are halved to 15 and 5, keeping their proportion.
    // The test for a positive sum also keeps the division from having a zero divisor.
    if (sum > extent && sum > 0.0f) {
        const float factor = std::max(0.0f, extent) / sum;
        low *= factor;
        high *= factor;
    }
}

// Gives one cell when not sliced, three when sliced. An image of 100 with margins 20 and 30, drawn
// at 200, is cut at 0, 20, 70, 100 and lands on 0, 20, 170, 200: the ends keep their size and the
// middle grows from 50 to 150.
AxisCuts makeCuts(bool sliced, float imageExtent, float drawnExtent, float low, float high) {
    AxisCuts cuts;
    if (!sliced) {
        cuts.source = {0.0f, imageExtent};
        cuts.target = {0.0f, drawnExtent};
        cuts.count = 2;
        return cuts;
    }
    float sourceLow = low;
    float sourceHigh = high;
    fitMargins(sourceLow, sourceHigh, imageExtent);
    // The drawn margins start from the fitted source margins, so the ends stay unscaled while
    // there is room. Drawn at 40, margins 20 and 30 shrink to 16 and 24 and the middle cell has no
    // width left.
    float targetLow = sourceLow;
    float targetHigh = sourceHigh;
    fitMargins(targetLow, targetHigh, drawnExtent);
    cuts.source = {0.0f, sourceLow, imageExtent - sourceHigh, imageExtent};
    cuts.target = {0.0f, targetLow, drawnExtent - targetHigh, drawnExtent};
    cuts.count = 4;
    return cuts;
}

// Maps a source coordinate of cell `i` onto the drawn content. A cut maps onto its target cut
// exactly, so the two cells that meet there share their edge to the last bit and a renderer
// that snaps edges to pixels puts both on the same pixel boundary.
float mapToTarget(const AxisCuts& cuts, int i, float value) {
    if (value == cuts.source[i]) {
        return cuts.target[i];
    }
    if (value == cuts.source[i + 1]) {
        return cuts.target[i + 1];
    }
    const float sourceSpan = cuts.source[i + 1] - cuts.source[i];
    const float targetSpan = cuts.target[i + 1] - cuts.target[i];
    return cuts.target[i] + (value - cuts.source[i]) * targetSpan / sourceSpan;
}

} // namespace

Scale9Sprite::Scale9Sprite() = default;

Scale9Sprite::~Scale9Sprite() = default;

Scale9Sprite* Scale9Sprite::create() {
    return createObject<Scale9Sprite>();
}

Scale9Sprite* Scale9Sprite::create(const std::string& imageName, ImageSource source) {
    return createObject<Scale9Sprite>(imageName, source);
}

bool Scale9Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Scale9Sprite::init(const std::string& imageName, ImageSource source) {
    // A missing image makes the whole init fail, unlike the plain init(), which leaves a usable
    // sprite without a picture.
    return init() && setImage(imageName, source);
}

bool Scale9Sprite::setImage(const std::string& imageName, ImageSource source) {
    SpriteFrame* frame = nullptr;
    if (source == ImageSource::eFrame) {
        frame = SpriteFrameCache::shared().getSpriteFrameByName(imageName);
    } else {
        frame = SpriteFrame::createWithTexture(TextureCache::shared().addImage(imageName));
    }
    if (frame == nullptr) {
        clearImage();
        return false;
    }
    // Recorded only once the frame is found; a failed load clears the image but leaves the earlier
    // source kind.
    m_source = source;
    setSpriteFrame(frame, imageName);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const std::string& imageName) {
    m_frame = frame;
    m_imageName = frame != nullptr ? imageName : std::string();
    // Must follow the assignment of `m_frame`, from which getImageSize() reads. It replaces any
    // content size set before, so a custom size has to be set after the image.
    setContentSize(getImageSize());
}

void Scale9Sprite::clearImage() {
    setSpriteFrame(nullptr, std::string());
}

Size Scale9Sprite::getImageSize() const {
    return m_frame ? m_frame->getOriginalSize() : Size();
}

void Scale9Sprite::setInsets(float left, float right, float top, float bottom) {
    // There is no upper limit here: margins too large for the picture or the drawn size are kept
    // as given and fitted while drawing.
    m_insetLeft = std::max(0.0f, left);
    m_insetRight = std::max(0.0f, right);
    m_insetTop = std::max(0.0f, top);
    m_insetBottom = std::max(0.0f, bottom);
}

Rect Scale9Sprite::getCapInsets() const {
    const Size image = getImageSize();
    // An image of 100 x 60 with margins left 20, right 30, top 10 and bottom 10 gives x 20, y 10,
    // width 50, height 40. Width or height goes negative when the margins exceed the image, or
    // when there is none.
    return {m_insetLeft, m_insetTop, image.width - m_insetLeft - m_insetRight,
            image.height - m_insetTop - m_insetBottom};
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    const Size image = getImageSize();
    // The right and bottom margins depend on the current image size, so the image must be set
    // first. Without one, a rectangle with x 20 and width 50 gives a right margin of -70, which
    // setInsets() raises to 0.
    setInsets(capInsets.origin.x, image.width - capInsets.origin.x - capInsets.size.width,
              capInsets.origin.y, image.height - capInsets.origin.y - capInsets.size.height);
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
                        const Color3B& color) {
    if (!m_frame) {
        return;
    }
    const Size image = getImageSize();
    const Size& drawn = getContentSize();
    if (image.width <= 0.0f || image.height <= 0.0f || drawn.width <= 0.0f ||
        drawn.height <= 0.0f) {
        return;
    }
    // y runs up, so the bottom margin is the low one.
    const AxisCuts columns =
        makeCuts(m_scale9Enabled, image.width, drawn.width, m_insetLeft, m_insetRight);
    const AxisCuts rows =
        makeCuts(m_scale9Enabled, image.height, drawn.height, m_insetBottom, m_insetTop);

    // The texture holds only the trimmed part of the picture; its corners give the texture
    // coordinates of every point inside it.
    const Rect trimmed = m_frame->getTrimmedRectInOriginal();
    Vec2 corners[4];
    m_frame->getCornerTexCoords(corners);
    // Blends from the bottom-left corner along the two edges that meet there, so it also follows a
    // frame that lies turned in its texture. It is called only for cells with an area inside
    // `trimmed`, so neither divisor is zero.
    const auto texCoordAt = [&](float x, float y) {
        const float u = (x - trimmed.getMinX()) / trimmed.size.width;
        const float v = (y - trimmed.getMinY()) / trimmed.size.height;
        return corners[QuadBatch::eBottomLeft] +
               (corners[QuadBatch::eBottomRight] - corners[QuadBatch::eBottomLeft]) * u +
               (corners[QuadBatch::eTopLeft] - corners[QuadBatch::eBottomLeft]) * v;
    };

    const Color4B vertexColor(color, opacity);
    // The batch outlives the call; without this the quads of earlier draws would be submitted
    // again.
    m_batch.clear();
    for (int row = 0; row + 1 < rows.count; ++row) {
        for (int column = 0; column + 1 < columns.count; ++column) {
            // Cells are clipped in picture coordinates before being mapped, so a trimmed edge
            // stretches with its cell. If the middle cell 20..70 maps to 20..170 and the trimmed
            // part ends at 60, the quad ends at 140.
            const float x0 = std::max(columns.source[column], trimmed.getMinX());
            const float x1 = std::min(columns.source[column + 1], trimmed.getMaxX());
            const float y0 = std::max(rows.source[row], trimmed.getMinY());
            const float y1 = std::min(rows.source[row + 1], trimmed.getMaxY());
            // Empty cells: a zero margin, or a part of the picture the packer trimmed away.
            if (x1 <= x0 || y1 <= y0) {
                continue;
            }
            const float left = mapToTarget(columns, column, x0);
            const float right = mapToTarget(columns, column, x1);
            const float bottom = mapToTarget(rows, row, y0);
            const float top = mapToTarget(rows, row, y1);
            const Vec2 positions[4] = {
                nodeToWorld.apply(Vec2(left, bottom)), nodeToWorld.apply(Vec2(right, bottom)),
                nodeToWorld.apply(Vec2(right, top)), nodeToWorld.apply(Vec2(left, top))};
            // Same corner order as `positions`: bottom-left, bottom-right, top-right, top-left.
            // The two arrays must change together.
            const Vec2 texCoords[4] = {texCoordAt(x0, y0), texCoordAt(x1, y0), texCoordAt(x1, y1),
                                       texCoordAt(x0, y1)};
            m_batch.addQuad(positions, vertexColor, texCoords);
        }
    }
    m_batch.submit(renderer, m_frame->getTexture(), BlendMode::eAlpha, false);
}

} // namespace engine
