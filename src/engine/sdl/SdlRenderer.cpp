// SDL drawing of engine commands.
#include "engine/sdl/SdlRenderer.h"

#include "engine/render/Texture.h"
#include "engine/sdl/SdlTextureHandle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// How far, as a share of the design area, a quad's edge may stop short of the area's edge and
// the quad still count as spanning the screen.
constexpr float kSpanSlack = 0.05f;

// How far apart two pixel coordinates may be and still count as one edge.
constexpr float kEdgeTolerance = 0.01f;

bool near(float a, float b) {
    return std::fabs(a - b) <= kEdgeTolerance;
}

bool sameColor(const Vertex* v, int count) {
    for (int i = 1; i < count; ++i) {
        if (v[i].color != v[0].color) {
            return false;
        }
    }
    return true;
}

// The engine's quad layout at index `first`: corners bottom-left, bottom-right, top-right,
// top-left of four vertices in a row and the triangles (0, 1, 2) and (0, 2, 3).
bool isQuadAt(const DrawCommand& command, int first) {
    if (first + 6 > command.indexCount) {
        return false;
    }
    // Example: the indices 4, 5, 6, 4, 6, 7 match with base 4, and the command then needs at least
    // 8 vertices. Checking the last corner is enough, as the other three lie below it.
    const uint16_t* index = command.indices + first;
    const int base = index[0];
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        if (index[i] != base + kQuad[i]) {
            return false;
        }
    }
    return base + 3 < command.vertexCount;
}

SDL_BlendMode sdlBlend(BlendMode blend) {
    return blend == BlendMode::eAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // A null renderer or a failed query counts as not software, which leaves the quad cache unused
    // in copyTexture().
    return renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// SDL's software copy truncates a float rectangle to whole pixels this way.
SDL_Rect truncated(const SDL_FRect& rect) {
    return {static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.w),
            static_cast<int>(rect.h)};
}

// SDL's software renderer truncates every corner to whole pixels, and a copy its position and
// its size apart, so two pieces meeting at a fractional edge can leave a column between them or
// both cover it. Each corner is rounded to the nearest pixel once instead: corners the pieces
// share stay shared, and the copy and the triangle paths cover the same pixels.
SDL_FPoint snappedToPixel(const SDL_FPoint& point) {
    return {std::round(point.x), std::round(point.y)};
}

// SDL's triangles take the texel their corner's coordinate truncates to, and a coordinate on a
// texel edge (a frame's edge in its sheet) can land a hair short of it once scaled by the
// texture's size: the piece then shows a row of its neighbour in the sheet. Handed the centre
// of the texel after the nearest edge, it lands on that edge. The texture's far edge stays
// exact, since SDL refuses a coordinate past 1.
float texelCentre(float texCoord, float texels) {
    const float edge = std::round(texCoord * texels);
    if (edge >= texels) {
        return 1.0f;
    }
    return (std::max(edge, 0.0f) + 0.5f) / texels;
}

// Appends the parts of `piece` that lie outside `hole`: up to four rectangles, none when the
// hole covers it.
void outsideOf(const SDL_Rect& piece, const SDL_Rect& hole, std::vector<SDL_Rect>& out) {
    SDL_Rect common{};
    if (SDL_IntersectRect(&piece, &hole, &common) == SDL_FALSE) {
        out.push_back(piece);
        return;
    }
    const int pieceRight = piece.x + piece.w;
    const int pieceBottom = piece.y + piece.h;
    const int commonRight = common.x + common.w;
    const int commonBottom = common.y + common.h;
    const SDL_Rect parts[4] = {{piece.x, piece.y, piece.w, common.y - piece.y},
                               {piece.x, commonBottom, piece.w, pieceBottom - commonBottom},
                               {piece.x, common.y, common.x - piece.x, common.h},
                               {commonRight, common.y, pieceRight - commonRight, common.h}};
    for (const SDL_Rect& part : parts) {
        if (part.w > 0 && part.h > 0) {
            out.push_back(part);
        }
    }
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target)
    : m_renderer(renderer), m_target(renderer, target), m_cache(renderer, &m_target),
      m_geometry(renderer, &m_target), m_software(isSoftware(renderer)) {}

SdlRenderer::~SdlRenderer() {
    if (m_scratch != nullptr) {
        SDL_DestroyTexture(m_scratch);
    }
}

void SdlRenderer::setFastPaths(bool enabled) {
    m_fastPaths = enabled;
    m_target.setEnabled(m_fastPaths && m_pixelLoops);
    m_cache.clear();
    m_geometry.clear();
}

void SdlRenderer::setPixelLoops(bool enabled) {
    m_pixelLoops = enabled;
    m_target.setEnabled(m_fastPaths && m_pixelLoops);
}

void SdlRenderer::setGeometryPictures(bool enabled) {
    m_geometryPictures = enabled;
    m_geometry.clear();
}

void SdlRenderer::beginFrame(const Size& designSize, const Color4B& clearColor) {
    m_target.beginFrame();
    SDL_GetRendererOutputSize(m_renderer, &m_outputWidth, &m_outputHeight);
    m_designSize = designSize;
    m_box = Letterbox::fit({static_cast<float>(m_outputWidth), static_cast<float>(m_outputHeight)},
                           designSize);
    m_bars = m_box.hasBars();
    m_copiedQuads = 0;
    m_culledQuads = 0;
    m_clippedOut = 0;
    m_geometryBatches = 0;
    m_cache.beginFrame(m_outputWidth, m_outputHeight);
    m_geometry.beginFrame(m_outputWidth, m_outputHeight);
    m_clearColor = clearColor;
    m_skippedClear = false;
    SDL_SetRenderDrawColor(m_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    const SDL_Rect output{0, 0, m_outputWidth, m_outputHeight};
    const bool sameOutput =
        m_outputWidth == m_lastOutputWidth && m_outputHeight == m_lastOutputHeight;
    m_lastOutputWidth = m_outputWidth;
    m_lastOutputHeight = m_outputHeight;
    m_lastLimited = m_limited && sameOutput;
    m_limited = false;
    m_drawnAreas.clear();
    if (m_lastLimited) {
        clearLimitedAreas(output);
    } else {
        deferClear();
        m_drawnAreas.push_back(output);
    }
    m_drawnBox = {0, 0, 0, 0};
    for (const SDL_Rect& area : m_drawnAreas) {
        SDL_UnionRect(&m_drawnBox, &area, &m_drawnBox);
    }
    m_clipped = m_lastLimited || m_bars;
    clipTo(m_drawnAreas.empty() ? SDL_Rect{0, 0, 0, 0} : m_drawnAreas.front());
    startBackdrop(clearColor);
}

void SdlRenderer::clearLimitedAreas(const SDL_Rect& output) {
    // Only a quad that spans the design area reaches into a bar, stretched from its edge
    // texels; SDL stretches a copy cut by the clip rectangle from a rounded part of its source
    // (none at all for a thin cut of a one-texel edge), so a bar is drawn whole or not at all,
    // and whole when a change reaches the design area's edge beside it.
    std::array<bool, 4> wholeBars{};
    const std::array<SDL_Rect, 4> bars = barPixels();
    const SDL_Rect viewport = m_bars ? viewportPixels() : output;
    std::vector<SDL_Rect> inner;
    for (const Rect& limit : m_limits) {
        const std::array<bool, 4> reaches = {
            limit.getMinX() <= 0.0f, limit.getMaxX() >= m_designSize.width,
            limit.getMaxY() >= m_designSize.height, limit.getMinY() <= 0.0f};
        for (std::size_t i = 0; m_bars && i < bars.size(); ++i) {
            wholeBars[i] = wholeBars[i] || reaches[i];
        }
        const SDL_Rect wanted = pixelArea(limit);
        SDL_Rect part{};
        if (SDL_IntersectRect(&wanted, &viewport, &part) == SDL_TRUE) {
            // Only what earlier parts leave out: a pixel drawn in two passes is blended twice.
            std::vector<SDL_Rect> pieces{part};
            for (const SDL_Rect& earlier : inner) {
                std::vector<SDL_Rect> left;
                for (const SDL_Rect& piece : pieces) {
                    outsideOf(piece, earlier, left);
                }
                pieces.swap(left);
            }
            inner.insert(inner.end(), pieces.begin(), pieces.end());
        }
    }
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (wholeBars[i] && bars[i].w > 0 && bars[i].h > 0) {
            m_drawnAreas.push_back(bars[i]);
        }
    }
    m_drawnAreas.insert(m_drawnAreas.end(), inner.begin(), inner.end());
    // SDL's clear ignores the clip rectangle; a fill that replaces the pixels clears it.
    SDL_RenderSetClipRect(m_renderer, nullptr);
    for (const SDL_Rect& area : m_drawnAreas) {
        fillArea(area, m_clearColor, SDL_BLENDMODE_NONE);
    }
}

void SdlRenderer::clipTo(const SDL_Rect& area) {
    m_drawnArea = area;
    m_sceneClip = area;
    if (m_bars) {
        const SDL_Rect viewport = viewportPixels();
        if (SDL_IntersectRect(&viewport, &area, &m_sceneClip) == SDL_FALSE) {
            m_sceneClip = {0, 0, 0, 0};
        }
    }
    if (m_clipped) {
        SDL_RenderSetClipRect(m_renderer, &m_sceneClip);
    }
}

void SdlRenderer::startBackdrop(const Color4B& clearColor) {
    const float words[] = {m_designSize.width, m_designSize.height, m_box.origin.x,
                           m_box.origin.y,     m_box.size.width,    m_box.size.height};
    uint64_t setup =
        static_cast<uint64_t>(m_outputWidth) << 32 | static_cast<uint32_t>(m_outputHeight);
    for (float word : words) {
        uint32_t bits = 0;
        std::memcpy(&bits, &word, sizeof bits);
        setup = (setup ^ bits) * 1099511628211ull;
    }
    setup ^= static_cast<uint64_t>(clearColor.r) << 24 | static_cast<uint64_t>(clearColor.g) << 16 |
             static_cast<uint64_t>(clearColor.b) << 8 | clearColor.a;
    const bool whole = m_drawnArea.x == 0 && m_drawnArea.y == 0 && m_drawnArea.w == m_outputWidth &&
                       m_drawnArea.h == m_outputHeight;
    m_backdrop.beginFrame(setup, whole,
                          m_fastPaths && m_software && m_target.enabled() && m_target.available());
}

bool SdlRenderer::spansOutput(const DrawCommand& command) const {
    if (command.indexCount != 6 || command.vertexCount != 4 || !isQuadAt(command, 0)) {
        return false;
    }
    const SDL_FRect visible = visibleArea();
    float left = 1e9f;
    float right = -1e9f;
    float top = 1e9f;
    float bottom = -1e9f;
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint pixel = toPixels(command.vertices[i].position);
        left = std::min(left, pixel.x);
        right = std::max(right, pixel.x);
        top = std::min(top, pixel.y);
        bottom = std::max(bottom, pixel.y);
    }
    return left <= visible.x && top <= visible.y && right >= visible.x + visible.w &&
           bottom >= visible.y + visible.h;
}

void SdlRenderer::keepBackdrop() {
    m_target.flush();
    const SdlPixelLoops::Pixels pixels = m_target.pixels();
    if (pixels.data != nullptr && SDL_GetRenderTarget(m_renderer) == nullptr) {
        m_backdrop.keep(pixels.data, pixels.stride, pixels.width, pixels.height);
    }
}

bool SdlRenderer::showBackdrop() {
    const SdlPixelLoops::Pixels pixels = m_target.pixels();
    if (pixels.data == nullptr || SDL_GetRenderTarget(m_renderer) != nullptr ||
        pixels.width != m_backdrop.snapshotWidth() ||
        pixels.height != m_backdrop.snapshotHeight()) {
        m_backdrop.forget();
        return false;
    }
    m_target.flush();
    // The kept picture holds the clear and every command under the layer: it replaces the
    // pixels of the frame's whole area, bars included.
    const SDL_Rect whole{0, 0, pixels.width, pixels.height};
    SDL_Rect area{};
    if (SDL_IntersectRect(&m_drawnArea, &whole, &area) == SDL_TRUE) {
        const uint32_t* kept = m_backdrop.snapshot().data();
        for (int y = area.y; y < area.y + area.h; ++y) {
            std::memcpy(pixels.data + static_cast<std::ptrdiff_t>(y) * pixels.stride + area.x,
                        kept + static_cast<std::ptrdiff_t>(y) * pixels.width + area.x,
                        static_cast<std::size_t>(area.w) * sizeof(uint32_t));
        }
    }
    m_clearPending = false;
    m_backdrop.dropHeld();
    return true;
}

void SdlRenderer::replayHeld() {
    for (const SdlBackdropCache::Held& held : m_backdrop.held()) {
        drawCommand(held.command());
    }
    m_backdrop.dropHeld();
}

void SdlRenderer::deferClear() {
    m_clearPending = true;
}

// A whole frame's clear, held back until the first command shows whether anything of it
// would stay visible (limited frames clear their areas at once in clearLimitedAreas).
void SdlRenderer::flushClear() {
    if (!m_clearPending) {
        return;
    }
    m_clearPending = false;
    const Color4B& color = m_clearColor;
    SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(m_renderer);
}

void SdlRenderer::settleClear(const DrawCommand& command, SDL_Texture* texture) {
    if (!m_clearPending) {
        return;
    }
    if (m_fastPaths && coversWithOpaque(command, texture)) {
        m_clearPending = false;
        m_skippedClear = true;
        return;
    }
    flushClear();
}

bool SdlRenderer::coversWithOpaque(const DrawCommand& command, SDL_Texture* texture) const {
    SDL_FRect destination{};
    if (!m_software || m_bars || texture == nullptr || command.blend != BlendMode::eAlpha ||
        !isQuadAt(command, 0) || !uprightQuad(command, true, command.indices[0], destination) ||
        command.vertices[command.indices[0]].color.a != 255) {
        return false;
    }
    const SDL_Rect pixels = truncated(destination);
    const bool covers = pixels.x <= 0 && pixels.y <= 0 && pixels.x + pixels.w >= m_outputWidth &&
                        pixels.y + pixels.h >= m_outputHeight;
    return covers &&
           m_cache.knownOpaque(cacheQuad(command, texture, command.indices[0], destination));
}

SDL_FRect SdlRenderer::visibleArea() const {
    if (!m_bars) {
        return {0.0f, 0.0f, static_cast<float>(m_outputWidth), static_cast<float>(m_outputHeight)};
    }
    return {m_box.origin.x, m_box.origin.y, m_box.size.width, m_box.size.height};
}

std::array<SDL_Rect, 4> SdlRenderer::barPixels() const {
    const SDL_Rect viewport = viewportPixels();
    const int viewportRight = viewport.x + viewport.w;
    const int viewportBottom = viewport.y + viewport.h;
    return {SDL_Rect{0, 0, viewport.x, m_outputHeight},
            SDL_Rect{viewportRight, 0, m_outputWidth - viewportRight, m_outputHeight},
            SDL_Rect{viewport.x, 0, viewport.w, viewport.y},
            SDL_Rect{viewport.x, viewportBottom, viewport.w, m_outputHeight - viewportBottom}};
}

SDL_Rect SdlRenderer::viewportPixels() const {
    // Whole pixels, the far edges rounded down as SDL's copy rounds a quad's width down: the
    // last column that the design area covers only in part belongs to the bar, so that no
    // column is left out between a full-screen quad and its carried-on edge.
    const int left = static_cast<int>(m_box.origin.x);
    const int top = static_cast<int>(m_box.origin.y);
    const int right = std::min(m_outputWidth, left + static_cast<int>(m_box.size.width));
    const int bottom = std::min(m_outputHeight, top + static_cast<int>(m_box.size.height));
    return {left, top, right - left, bottom - top};
}

void SdlRenderer::limitNextFrameTo(const std::vector<Rect>& designAreas) {
    m_limited = true;
    m_limits = designAreas;
}

SDL_Rect SdlRenderer::pixelArea(const Rect& design) const {
    const SDL_FPoint topLeft = toPixels({design.getMinX(), design.getMaxY()});
    const SDL_FPoint bottomRight = toPixels({design.getMaxX(), design.getMinY()});
    // Held near the output first, so that a command far off screen converts safely.
    auto pixel = [](float value) { return static_cast<int>(std::clamp(value, -1.0e6f, 1.0e6f)); };
    int left = pixel(std::floor(topLeft.x)) - kDamageMargin;
    int top = pixel(std::floor(topLeft.y)) - kDamageMargin;
    int right = pixel(std::ceil(bottomRight.x)) + kDamageMargin;
    int bottom = pixel(std::ceil(bottomRight.y)) + kDamageMargin;
    // A change that reaches an edge of the design area may change what the bar beyond it
    // carries on, so the bar is drawn again with it.
    if (design.getMinX() <= 0.0f) {
        left = std::min(left, 0);
    }
    if (design.getMaxX() >= m_designSize.width) {
        right = std::max(right, m_outputWidth);
    }
    if (design.getMaxY() >= m_designSize.height) {
        top = std::min(top, 0);
    }
    if (design.getMinY() <= 0.0f) {
        bottom = std::max(bottom, m_outputHeight);
    }
    return {left, top, right - left, bottom - top};
}

SDL_FPoint SdlRenderer::toPixels(const Vec2& design) const {
    const Vec2 pixel = m_box.toPixels(design);
    return {pixel.x, pixel.y};
}

// Null has two causes: a command without a texture, or a texture without an SDL handle. draw()
// tells them apart by looking at the command's texture.
SDL_Texture* SdlRenderer::textureFor(const DrawCommand& command) const {
    if (command.texture == nullptr) {
        return nullptr;
    }
    auto* textures = reinterpret_cast<SdlTextureHandle*>(command.texture->getHandle());
    if (textures == nullptr) {
        return nullptr;
    }
    // The first gray draw of a texture makes its gray copy.
    return command.grayscale ? textures->grayTexture() : textures->colorTexture();
}

void SdlRenderer::convertVertices(const DrawCommand& command) {
    m_vertices.resize(static_cast<std::size_t>(command.vertexCount));
    const float texelsWide =
        command.texture != nullptr ? static_cast<float>(command.texture->getPixelWidth()) : 0.0f;
    const float texelsHigh =
        command.texture != nullptr ? static_cast<float>(command.texture->getPixelHeight()) : 0.0f;
    for (int i = 0; i < command.vertexCount; ++i) {
        const Vertex& source = command.vertices[i];
        SDL_Vertex& target = m_vertices[static_cast<std::size_t>(i)];
        target.position = toPixels(source.position);
        target.color = {source.color.r, source.color.g, source.color.b, source.color.a};
        target.tex_coord = {source.texCoord.x, source.texCoord.y};
        if (m_software) {
            target.position = snappedToPixel(target.position);
            if (texelsWide > 0.0f && texelsHigh > 0.0f) {
                target.tex_coord = {texelCentre(source.texCoord.x, texelsWide),
                                    texelCentre(source.texCoord.y, texelsHigh)};
            }
        }
    }
}

void SdlRenderer::draw(const DrawCommand& command) {
    if (command.vertexCount <= 0 || command.indexCount <= 0) {
        return;
    }
    switch (m_backdrop.offer(command, spansOutput(command))) {
    case SdlBackdropCache::Step::eHold:
        return;
    case SdlBackdropCache::Step::eShowSnapshot:
        if (showBackdrop()) {
            return;
        }
        replayHeld();
        break;
    case SdlBackdropCache::Step::eReplayHeld:
        replayHeld();
        break;
    case SdlBackdropCache::Step::eDraw:
        break;
    }
    const bool keep = m_backdrop.captureAfterDrawing();
    drawCommand(command);
    if (keep) {
        keepBackdrop();
    }
}

void SdlRenderer::drawCommand(const DrawCommand& command) {
    if (m_drawnAreas.size() > 1) {
        drawInEachArea(command);
        return;
    }
    drawInsideClip(command);
}

void SdlRenderer::drawInEachArea(const DrawCommand& command) {
    Vec2 low = command.vertices[0].position;
    Vec2 high = low;
    for (int i = 1; i < command.vertexCount; ++i) {
        const Vec2& at = command.vertices[i].position;
        low = {std::min(low.x, at.x), std::min(low.y, at.y)};
        high = {std::max(high.x, at.x), std::max(high.y, at.y)};
    }
    // The command's reach as a damage box of its own: with the margin and, where it touches an
    // edge of the design area, the bar it may be carried on into.
    const SDL_Rect reach = pixelArea(Rect(low.x, low.y, high.x - low.x, high.y - low.y));
    bool drawn = false;
    for (const SDL_Rect& area : m_drawnAreas) {
        if (SDL_HasIntersection(&reach, &area) == SDL_TRUE) {
            clipTo(area);
            drawInsideClip(command);
            drawn = true;
        }
    }
    if (!drawn) {
        keepCachedQuads(command);
    }
}

void SdlRenderer::keepCachedQuads(const DrawCommand& command) {
    // Not drawn, but the copy cache sees its quads this frame as on a whole one and keeps
    // what it holds for them.
    SDL_Texture* texture = textureFor(command);
    if (texture == nullptr || !m_fastPaths || !m_software) {
        return;
    }
    convertVertices(command);
    const SDL_FRect visible = visibleArea();
    int next = 0;
    while (next < command.indexCount) {
        if (!isQuadAt(command, next)) {
            next += 3;
            continue;
        }
        const int first = command.indices[next];
        next += 6;
        SDL_FRect destination{};
        SDL_FRect onScreen{};
        if (uprightQuad(command, true, first, destination) &&
            SDL_IntersectFRect(&destination, &visible, &onScreen) == SDL_TRUE) {
            m_cache.keep(cacheQuad(command, texture, first, destination));
        }
    }
}

void SdlRenderer::drawInsideClip(const DrawCommand& command) {
    SDL_Texture* texture = textureFor(command);
    if (command.texture != nullptr && texture == nullptr) {
        return; // a headless texture: nothing to show
    }
    convertVertices(command);
    settleClear(command, texture);
    m_indices.clear();
    if (!m_fastPaths) {
        buildReferenceGeometry(command, texture);
        flushGeometry(command, texture);
        extendIntoBars(command, texture);
        return;
    }
    // Quad by quad in painter's order; the triangles between copies go out as one geometry call.
    int next = 0;
    while (next < command.indexCount) {
        if (isQuadAt(command, next) && drawAsCopy(command, texture, command.indices[next])) {
            next += 6;
            continue;
        }
        const int end = std::min(next + 3, command.indexCount);
        m_indices.insert(m_indices.end(), command.indices + next, command.indices + end);
        next = end;
    }
    flushGeometry(command, texture);
    extendIntoBars(command, texture);
}

void SdlRenderer::extendIntoBars(const DrawCommand& command, SDL_Texture* texture) {
    if (!m_bars) {
        return;
    }
    // A quad spans the screen when it reaches each edge of the design area, or nearly: the
    // background and the dims do, also while a shake moves them a few points.
    const float slackX = m_box.size.width * kSpanSlack;
    const float slackY = m_box.size.height * kSpanSlack;
    const float right = m_box.origin.x + m_box.size.width;
    const float bottom = m_box.origin.y + m_box.size.height;
    for (int next = 0; next + 6 <= command.indexCount; next += 6) {
        SDL_FRect quad{};
        if (!isQuadAt(command, next) ||
            !uprightQuad(command, texture != nullptr, command.indices[next], quad)) {
            continue;
        }
        const bool spans = quad.x <= m_box.origin.x + slackX && quad.x + quad.w >= right - slackX &&
                           quad.y <= m_box.origin.y + slackY && quad.y + quad.h >= bottom - slackY;
        if (spans) {
            extendQuadIntoBars(command, texture, command.indices[next], quad);
        }
    }
}

void SdlRenderer::extendQuadIntoBars(const DrawCommand& command, SDL_Texture* texture,
                                     int firstVertex, const SDL_FRect& quad) {
    const Vertex* v = command.vertices + firstVertex;
    const Color4B color = v[0].color;
    const SDL_BlendMode blend = sdlBlend(command.blend);
    SDL_Rect source{};
    if (texture != nullptr) {
        const float width = static_cast<float>(command.texture->getPixelWidth());
        const float height = static_cast<float>(command.texture->getPixelHeight());
        const int left = static_cast<int>(std::lround(v[3].texCoord.x * width));
        const int top = static_cast<int>(std::lround(v[3].texCoord.y * height));
        const int right = static_cast<int>(std::lround(v[1].texCoord.x * width));
        const int bottom = static_cast<int>(std::lround(v[1].texCoord.y * height));
        source = {left, top, std::max(right - left, 1), std::max(bottom - top, 1)};
    }
    // Columns left of, across and right of the quad by rows above, across and below it: the
    // middle cell is the quad itself, where it reaches past the design area; every other
    // piece repeats the texels of the quad's edge it touches out to the window's edge.
    // The pixels SDL's copy of the quad covers, so that the pieces meet it without a gap.
    const SDL_Rect covered = truncated(quad);
    const int columns[4] = {0, covered.x, covered.x + covered.w, m_outputWidth};
    const int rows[4] = {0, covered.y, covered.y + covered.h, m_outputHeight};
    const int sourceColumns[3][2] = {
        {source.x, 1}, {source.x, source.w}, {source.x + source.w - 1, 1}};
    const int sourceRows[3][2] = {
        {source.y, 1}, {source.y, source.h}, {source.y + source.h - 1, 1}};
    // Each bar is drawn on its own, so that nothing is drawn twice over the design area.
    const SDL_Rect viewport = viewportPixels();
    const int viewportRight = viewport.x + viewport.w;
    const int viewportBottom = viewport.y + viewport.h;
    const SDL_Rect bars[4] = {
        {0, 0, viewport.x, m_outputHeight},
        {viewportRight, 0, m_outputWidth - viewportRight, m_outputHeight},
        {viewport.x, 0, viewport.w, viewport.y},
        {viewport.x, viewportBottom, viewport.w, m_outputHeight - viewportBottom}};
    for (const SDL_Rect& bar : bars) {
        SDL_Rect clip{};
        if (SDL_IntersectRect(&bar, &m_drawnArea, &clip) == SDL_FALSE) {
            continue;
        }
        SDL_RenderSetClipRect(m_renderer, &clip);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                const SDL_Rect piece{columns[column], rows[row],
                                     columns[column + 1] - columns[column],
                                     rows[row + 1] - rows[row]};
                if (piece.w <= 0 || piece.h <= 0) {
                    continue;
                }
                if (texture == nullptr) {
                    fillArea(piece, color, blend);
                    continue;
                }
                const SDL_Rect texels{sourceColumns[column][0], sourceRows[row][0],
                                      sourceColumns[column][1], sourceRows[row][1]};
                copyArea(texture, texels, piece, color, blend);
            }
        }
    }
    SDL_RenderSetClipRect(m_renderer, &m_sceneClip);
}

bool SdlRenderer::uprightQuad(const DrawCommand& command, bool textured, int firstVertex,
                              SDL_FRect& destination) const {
    const Vertex* v = command.vertices + firstVertex;
    // A copy or a fill takes one colour for the whole rectangle, so a quad with a colour gradient
    // has to stay geometry.
    if (!sameColor(v, 4)) {
        return false;
    }
    const SDL_Vertex* pixels = m_vertices.data() + firstVertex;
    const SDL_FPoint bottomLeft = pixels[0].position;
    const SDL_FPoint bottomRight = pixels[1].position;
    const SDL_FPoint topRight = pixels[2].position;
    const SDL_FPoint topLeft = pixels[3].position;
    // Opposite edges are compared with a tolerance because the positions come from float
    // arithmetic. The strict comparisons turn away empty and mirrored quads, so width and height
    // are positive for the callers that divide by them.
    const bool axisAligned = near(bottomLeft.x, topLeft.x) && near(bottomRight.x, topRight.x) &&
                             near(bottomLeft.y, bottomRight.y) && near(topLeft.y, topRight.y) &&
                             bottomRight.x > bottomLeft.x && bottomLeft.y > topLeft.y;
    if (!axisAligned) {
        return false;
    }
    destination = {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    if (!textured) {
        return true;
    }
    // The texture coordinates must be an upright rectangle too (a rotated atlas frame is not).
    const Vec2 uvTopLeft = v[3].texCoord;
    const Vec2 uvBottomRight = v[1].texCoord;
    // Texture v grows downwards, so the top edge has the smaller value. A flipped image fails the
    // last two comparisons and is drawn as geometry.
    return v[0].texCoord.x == uvTopLeft.x && v[0].texCoord.y == uvBottomRight.y &&
           v[2].texCoord.x == uvBottomRight.x && v[2].texCoord.y == uvTopLeft.y &&
           uvBottomRight.x > uvTopLeft.x && uvBottomRight.y > uvTopLeft.y;
}

void SdlRenderer::addReferenceTile(const SDL_FRect& whole, const SDL_FPoint& uvTopLeft,
                                   const SDL_FPoint& uvBottomRight, const SDL_Color& color,
                                   const SDL_FRect& tile) {
    // Linear interpolation over the whole quad, so neighbouring tiles meet at equal coordinates.
    // For a quad from x 0, 1000 wide, with u running from 0 to 0.5, a cut at x 256 gets u 0.128.
    auto u = [&](float x) {
        return uvTopLeft.x + (x - whole.x) / whole.w * (uvBottomRight.x - uvTopLeft.x);
    };
    auto v = [&](float y) {
        return uvTopLeft.y + (y - whole.y) / whole.h * (uvBottomRight.y - uvTopLeft.y);
    };
    const float left = tile.x;
    const float right = tile.x + tile.w;
    const float top = tile.y;
    const float bottom = tile.y + tile.h;
    // Taken before the corners are added, which makes it the index of the first one. The corners
    // follow the engine's order: bottom-left, bottom-right, top-right, top-left.
    const int base = static_cast<int>(m_vertices.size());
    m_vertices.push_back({{left, bottom}, color, {u(left), v(bottom)}});
    m_vertices.push_back({{right, bottom}, color, {u(right), v(bottom)}});
    m_vertices.push_back({{right, top}, color, {u(right), v(top)}});
    m_vertices.push_back({{left, top}, color, {u(left), v(top)}});
    for (int corner : {0, 1, 2, 0, 2, 3}) {
        m_indices.push_back(base + corner);
    }
}

void SdlRenderer::buildReferenceGeometry(const DrawCommand& command, SDL_Texture* texture) {
    // SDL's triangle filler draws nothing for a quad both large and much magnified (a dim
    // stretched from 16 texels over the screen), so the plain path cuts upright quads to the
    // output and into tiles, texture coordinates following the cuts.
    constexpr float kTile = 256.0f;
    const SDL_FRect output = visibleArea();
    for (int next = 0; next < command.indexCount;) {
        const bool quad = isQuadAt(command, next);
        const int first = next;
        next = quad ? next + 6 : std::min(next + 3, command.indexCount);
        SDL_FRect whole{};
        SDL_FRect cut{};
        if (!quad || !uprightQuad(command, texture != nullptr, command.indices[first], whole)) {
            m_indices.insert(m_indices.end(), command.indices + first, command.indices + next);
            continue;
        }
        if (SDL_IntersectFRect(&whole, &output, &cut) == SDL_FALSE) {
            continue;
        }
        const SDL_Vertex corner3 = m_vertices[command.indices[first] + 3u];
        const SDL_Vertex corner1 = m_vertices[command.indices[first] + 1u];
        for (float y = cut.y; y < cut.y + cut.h; y += kTile) {
            for (float x = cut.x; x < cut.x + cut.w; x += kTile) {
                const SDL_FRect tile{x, y, std::min(kTile, cut.x + cut.w - x),
                                     std::min(kTile, cut.y + cut.h - y)};
                addReferenceTile(whole, corner3.tex_coord, corner1.tex_coord, corner3.color, tile);
            }
        }
    }
}

bool SdlRenderer::drawAsCopy(const DrawCommand& command, SDL_Texture* texture, int firstVertex) {
    SDL_FRect destination{};
    if (!uprightQuad(command, texture != nullptr, firstVertex, destination)) {
        return false;
    }
    const Vertex* v = command.vertices + firstVertex;
    flushGeometry(command, texture);
    const SDL_FRect visible = visibleArea();
    SDL_FRect onScreen{};
    if (SDL_IntersectFRect(&destination, &visible, &onScreen) == SDL_FALSE) {
        ++m_culledQuads;
        return true;
    }
    ++m_copiedQuads;
    if (texture != nullptr) {
        return copyTexture(command, texture, firstVertex, destination);
    }
    // A plain colour quad: no texels to sample, so only its visible part is filled (corners
    // are whole pixels on the software renderer; elsewhere SDL fills the float rectangle).
    const Color4B color = v[0].color;
    if (m_software) {
        fillArea(truncated(onScreen), color, sdlBlend(command.blend));
        return true;
    }
    SDL_SetRenderDrawBlendMode(m_renderer, sdlBlend(command.blend));
    SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(m_renderer, &onScreen);
    return true;
}

void SdlRenderer::fillArea(const SDL_Rect& area, const Color4B& color, SDL_BlendMode blend) {
    if (m_target.fill(area, color, blend)) {
        return;
    }
    SDL_SetRenderDrawBlendMode(m_renderer, blend);
    SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(m_renderer, &area);
}

void SdlRenderer::copyArea(SDL_Texture* texture, const SDL_Rect& source,
                           const SDL_Rect& destination, const Color4B& color, SDL_BlendMode blend) {
    if (m_target.copy(texture, source, destination, color, blend)) {
        return;
    }
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopy(m_renderer, texture, &source, &destination);
}

bool SdlRenderer::copyTexture(const DrawCommand& command, SDL_Texture* texture, int firstVertex,
                              const SDL_FRect& destination) {
    const SdlQuadCache::Quad quad = cacheQuad(command, texture, firstVertex, destination);
    const SDL_Rect& source = quad.source;
    const Color4B color = quad.color;
    const SDL_BlendMode blend = quad.blend;
    if (m_software && m_cache.draw(quad)) {
        return true;
    }
    const SDL_Rect pixels = truncated(destination);
    if (m_target.copy(texture, source, pixels, color, blend)) {
        return true;
    }
    if (outsideClip(pixels)) {
        ++m_clippedOut;
        return true;
    }
    const bool stretched = pixels.w != source.w || pixels.h != source.h;
    SDL_Rect inside{};
    if (m_clipped && stretched && SDL_IntersectRect(&pixels, &m_sceneClip, &inside) == SDL_TRUE &&
        (inside.w != pixels.w || inside.h != pixels.h) &&
        copyScaledThroughScratch(texture, source, pixels, color, blend)) {
        return true;
    }
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyF(m_renderer, texture, &source, &destination);
    return true;
}

SdlQuadCache::Quad SdlRenderer::cacheQuad(const DrawCommand& command, SDL_Texture* texture,
                                          int firstVertex, const SDL_FRect& destination) const {
    const Vertex* v = command.vertices + firstVertex;
    const Vec2 uvTopLeft = v[3].texCoord;
    const Vec2 uvBottomRight = v[1].texCoord;
    const float width = static_cast<float>(command.texture->getPixelWidth());
    const float height = static_cast<float>(command.texture->getPixelHeight());
    const SDL_Rect source{static_cast<int>(std::lround(uvTopLeft.x * width)),
                          static_cast<int>(std::lround(uvTopLeft.y * height)),
                          static_cast<int>(std::lround((uvBottomRight.x - uvTopLeft.x) * width)),
                          static_cast<int>(std::lround((uvBottomRight.y - uvTopLeft.y) * height))};
    return {command.texture,        texture,    source,
            truncated(destination), v[0].color, sdlBlend(command.blend)};
}

bool SdlRenderer::copyScaledThroughScratch(SDL_Texture* texture, const SDL_Rect& source,
                                           const SDL_Rect& destination, const Color4B& color,
                                           SDL_BlendMode blend) {
    // SDL scales a copy cut by the clip rectangle from a rounded part of its source, which
    // samples other texels than the whole copy does; scaled whole into the scratch (as SDL
    // itself does for a copy reaching past the output) and then copied 1:1, it is cut exactly.
    if (destination.w > m_scratchWidth || destination.h > m_scratchHeight) {
        if (m_scratch != nullptr) {
            SDL_DestroyTexture(m_scratch);
        }
        // Each side only grows, so quads of varying shape do not recreate it each time: a 300x200
        // scratch asked for 200x400 becomes 300x400.
        m_scratchWidth = std::max(destination.w, m_scratchWidth);
        m_scratchHeight = std::max(destination.h, m_scratchHeight);
        m_scratch = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                      m_scratchWidth, m_scratchHeight);
        if (m_scratch == nullptr) {
            // Zero sizes make the next call try to create the scratch again.
            m_scratchWidth = 0;
            m_scratchHeight = 0;
            return false;
        }
    }
    SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
    if (SDL_SetRenderTarget(m_renderer, m_scratch) != 0) {
        return false;
    }
    // The scratch may be larger than this quad, so both copies use only its top-left part.
    const SDL_Rect whole{0, 0, destination.w, destination.h};
    // Without blending the copy overwrites what an earlier quad left there, transparent texels
    // included. The neutral modulation keeps the colour from being applied twice, as it is set on
    // the scratch below.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const bool scaled = SDL_RenderCopy(m_renderer, texture, &source, &whole) == 0;
    // Restored before the result is checked, so a failed copy does not leave later draws going
    // into the scratch.
    SDL_SetRenderTarget(m_renderer, previous);
    if (!scaled) {
        return false;
    }
    SDL_SetTextureBlendMode(m_scratch, blend);
    SDL_SetTextureColorMod(m_scratch, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(m_scratch, color.a);
    SDL_RenderCopy(m_renderer, m_scratch, &whole, &destination);
    return true;
}

bool SdlRenderer::outsideClip(const SDL_Rect& pixels) const {
    // One pixel more all round than SDL's own rounding needs: this only skips what SDL would
    // cut away whole.
    const SDL_Rect grown{pixels.x - 1, pixels.y - 1, pixels.w + 2, pixels.h + 2};
    return m_clipped && SDL_HasIntersection(&grown, &m_sceneClip) == SDL_FALSE;
}

bool SdlRenderer::geometryOutsideClip() const {
    if (!m_clipped) {
        return false;
    }
    float left = 1.0e9f;
    float top = 1.0e9f;
    float right = -1.0e9f;
    float bottom = -1.0e9f;
    for (int index : m_indices) {
        const SDL_FPoint& at = m_vertices[static_cast<std::size_t>(index)].position;
        left = std::min(left, at.x);
        top = std::min(top, at.y);
        right = std::max(right, at.x);
        bottom = std::max(bottom, at.y);
    }
    auto pixel = [](float value) { return static_cast<int>(std::clamp(value, -1.0e6f, 1.0e6f)); };
    const int x = pixel(std::floor(left));
    const int y = pixel(std::floor(top));
    return outsideClip({x, y, pixel(std::ceil(right)) - x, pixel(std::ceil(bottom)) - y});
}

void SdlRenderer::flushGeometry(const DrawCommand& command, SDL_Texture* texture) {
    if (m_indices.empty()) {
        return;
    }
    if (m_fastPaths && geometryOutsideClip()) {
        ++m_clippedOut;
        m_indices.clear();
        return;
    }
    drawAsGeometry(command, texture, m_indices.data(), static_cast<int>(m_indices.size()));
    m_indices.clear();
}

void SdlRenderer::drawAsGeometry(const DrawCommand& command, SDL_Texture* texture,
                                 const int* indices, int indexCount) {
    if (m_fastPaths && m_geometryPictures && m_software && texture != nullptr &&
        command.blend == BlendMode::eAlpha &&
        m_geometry.draw({command.texture, texture, m_vertices.data(), indices, indexCount})) {
        return;
    }
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, sdlBlend(command.blend));
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    } else {
        SDL_SetRenderDrawBlendMode(m_renderer, sdlBlend(command.blend));
    }
    SDL_RenderGeometry(m_renderer, texture, m_vertices.data(), static_cast<int>(m_vertices.size()),
                       indices, indexCount);
    ++m_geometryBatches;
}

void SdlRenderer::endFrame() {
    if (m_backdrop.holding()) {
        replayHeld();
    }
    m_backdrop.endFrame();
    flushClear();
    m_cache.endFrame();
    m_clipped = false;
    if (SDL_RenderIsClipEnabled(m_renderer) == SDL_TRUE) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
    }
}

} // namespace engine
