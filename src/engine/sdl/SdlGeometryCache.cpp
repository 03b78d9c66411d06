// Kept pictures of turned textured quads for the SDL software renderer.
#include "engine/sdl/SdlGeometryCache.h"

#include "engine/services/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Below this many pixels in the box SDL's triangles are already cheap.
constexpr int kMinKeptPixels = 32 * 32;
// The kept pictures' pixels at most, in screens of the output.
constexpr int kBudgetInScreens = 4;
// Counts entries without a picture too: they take nothing from the pixel budget, but find() walks
// them on every lookup.
constexpr std::size_t kMaxEntries = 256;
// An entry no frame has drawn in this many frames is let go: a wiggle or a spin comes back to
// its angles within a few seconds; a quad turning once never does.
constexpr long kKeepFrames = 600;
// SDL's triangles may touch the pixel beyond a corner's whole coordinate; the picture holds
// a transparent pixel around the box so nothing is cut.
constexpr int kMargin = 1;

// NaN fails the first test and infinity the second. The limit also keeps the later casts to int in
// range.
bool wholePixel(float value) {
    return value == std::floor(value) && std::fabs(value) < 1.0e6f;
}

// Compares position, colour and texture coordinates bit for bit, so the slightest change of angle
// or tint makes a different entry.
bool sameCorners(const std::vector<SDL_Vertex>& a, const std::vector<SDL_Vertex>& b) {
    return a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), a.size() * sizeof(SDL_Vertex)) == 0;
}

} // namespace

SdlGeometryCache::SdlGeometryCache(SDL_Renderer* renderer, SdlPixelTarget* target)
    : m_renderer(renderer), m_target(target) {}

// Destroys SDL textures, so it has to run while the renderer still exists.
SdlGeometryCache::~SdlGeometryCache() {
    clear();
}

// The upper limit is a quarter of the budget, which is one screen. For a 1280x720 output a box may
// have 1024 to 921600 pixels; 40x20, with 800, is refused.
bool SdlGeometryCache::worthKeeping(int width, int height, int outputWidth, int outputHeight) {
    const long pixels = static_cast<long>(width) * height;
    const long budget = static_cast<long>(kBudgetInScreens) * outputWidth * outputHeight;
    return pixels >= kMinKeptPixels && pixels <= budget / 4;
}

// Entries seen only once, failed, or stripped of their picture by makeRoom() are not counted.
int SdlGeometryCache::pictureCount() const {
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [](const Entry& e) { return e.picture != nullptr; }));
}

void SdlGeometryCache::beginFrame(int outputWidth, int outputHeight) {
    if (outputWidth != m_outputWidth || outputHeight != m_outputHeight) {
        // Both the budget and the size limit depend on the output size, so everything starts over
        // when it changes.
        clear();
        m_outputWidth = outputWidth;
        m_outputHeight = outputHeight;
    }
    ++m_frame;
    m_cachedDraws = 0;
    dropStale();
}

void SdlGeometryCache::clear() {
    for (Entry& entry : m_entries) {
        destroy(entry);
    }
    m_entries.clear();
    m_keptPixels = 0;
}

void SdlGeometryCache::destroy(Entry& entry) {
    if (entry.picture != nullptr) {
        SDL_DestroyTexture(entry.picture);
        // Only entries with a picture were added to m_keptPixels, so only those are subtracted.
        m_keptPixels -= entry.width * entry.height;
        entry.picture = nullptr;
    }
    // An empty owner marks the entry as dead for dropStale(). Live ones have an owner, since
    // draw() refuses triangles without one.
    entry.owner.reset();
}

void SdlGeometryCache::dropStale() {
    for (Entry& entry : m_entries) {
        // An entry last drawn in frame 1 survives frame 601 and goes in frame 602.
        if (m_frame - entry.frame > kKeepFrames) {
            destroy(entry);
        }
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const Entry& entry) { return !entry.owner; }),
                    m_entries.end());
}

// Writes the indexed triangles out as a plain corner list and finds their box. Corners at (100,50)
// and (180,110) give a box at (99,49) of 82x62, and the first corner becomes (1,1). Returns false
// at the first fractional position, leaving `corners` partly filled.
bool SdlGeometryCache::describe(const Triangles& triangles, std::vector<SDL_Vertex>& corners,
                                SDL_Rect& box) const {
    corners.clear();
    float left = 1.0e9f;
    float top = 1.0e9f;
    float right = -1.0e9f;
    float bottom = -1.0e9f;
    for (int i = 0; i < triangles.indexCount; ++i) {
        const SDL_Vertex& corner = triangles.vertices[triangles.indices[i]];
        if (!wholePixel(corner.position.x) || !wholePixel(corner.position.y)) {
            return false;
        }
        left = std::min(left, corner.position.x);
        top = std::min(top, corner.position.y);
        right = std::max(right, corner.position.x);
        bottom = std::max(bottom, corner.position.y);
        corners.push_back(corner);
    }
    box = {static_cast<int>(left) - kMargin, static_cast<int>(top) - kMargin,
           static_cast<int>(right - left) + 2 * kMargin,
           static_cast<int>(bottom - top) + 2 * kMargin};
    // Relative to the box, the same shape drawn elsewhere on the screen finds the same entry.
    for (SDL_Vertex& corner : corners) {
        corner.position.x -= static_cast<float>(box.x);
        corner.position.y -= static_cast<float>(box.y);
    }
    return true;
}

SdlGeometryCache::Entry* SdlGeometryCache::find(SDL_Texture* texture,
                                                const std::vector<SDL_Vertex>& corners, int width,
                                                int height) {
    for (Entry& entry : m_entries) {
        if (entry.texture == texture && entry.width == width && entry.height == height &&
            sameCorners(entry.corners, corners)) {
            return &entry;
        }
    }
    return nullptr;
}

void SdlGeometryCache::add(const Triangles& triangles, std::vector<SDL_Vertex>& corners,
                           const SDL_Rect& box) {
    if (m_entries.size() >= kMaxEntries) {
        // The one drawn longest ago makes way.
        auto oldest =
            std::min_element(m_entries.begin(), m_entries.end(),
                             [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
        destroy(*oldest);
        m_entries.erase(oldest);
    }
    // The new entry has no picture yet; bake() makes one when the shape is drawn again.
    Entry entry;
    // Retaining is not a change to the texture; the draw command only hands out const ones.
    entry.owner = const_cast<Texture*>(triangles.owner);
    entry.texture = triangles.texture;
    // Takes the caller's list without copying it, so `corners` is empty afterwards.
    entry.corners.swap(corners);
    entry.width = box.w;
    entry.height = box.h;
    entry.frame = m_frame;
    m_entries.push_back(std::move(entry));
}

// Frees the pictures drawn longest ago until `pixels` more fit, but may give up early, so the
// caller has to check the budget again.
void SdlGeometryCache::makeRoom(int pixels) {
    const int budget = kBudgetInScreens * m_outputWidth * m_outputHeight;
    while (m_keptPixels + pixels > budget) {
        Entry* oldest = nullptr;
        for (Entry& entry : m_entries) {
            if (entry.picture != nullptr && (oldest == nullptr || entry.frame < oldest->frame)) {
                oldest = &entry;
            }
        }
        if (oldest == nullptr || oldest->frame == m_frame) {
            return; // every picture is in use this frame
        }
        // Only the picture goes. The entry stays in the vector, so the reference bake() holds
        // remains valid and a later draw can make the picture anew.
        SDL_DestroyTexture(oldest->picture);
        oldest->picture = nullptr;
        m_keptPixels -= oldest->width * oldest->height;
    }
}

bool SdlGeometryCache::draw(const Triangles& triangles) {
    // False means that nothing was drawn and the caller has to draw the triangles itself. Drawing
    // into a texture target is left to it as well.
    if (m_target == nullptr || !m_target->enabled() || !m_target->available() ||
        SDL_GetRenderTarget(m_renderer) != nullptr || triangles.texture == nullptr ||
        triangles.owner == nullptr || triangles.indexCount < 3 || triangles.indexCount % 3 != 0) {
        return false;
    }
    SDL_Rect box{};
    if (!describe(triangles, m_corners, box) ||
        !worthKeeping(box.w, box.h, m_outputWidth, m_outputHeight)) {
        return false;
    }
    Entry* entry = find(triangles.texture, m_corners, box.w, box.h);
    if (entry == nullptr) {
        // A shape is only noted the first time, so one that never repeats costs no picture. Its
        // second draw, in this frame or a later one, makes it.
        add(triangles, m_corners, box);
        return false;
    }
    // Stamped before baking, so the entry counts as in use this frame and makeRoom() will not take
    // its picture for another one.
    entry->frame = m_frame;
    if (entry->picture == nullptr && !entry->failed) {
        bake(*entry);
    }
    if (entry->picture == nullptr) {
        return false;
    }
    // Has the same size as `box`, so the copy is unscaled. The corner colours are already in the
    // picture, hence the plain 255s.
    const SDL_Rect whole{0, 0, entry->width, entry->height};
    if (!m_target->copy(entry->picture, whole, box, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND)) {
        return false;
    }
    ++m_cachedDraws;
    return true;
}

void SdlGeometryCache::bake(Entry& entry) {
    const int pixels = entry.width * entry.height;
    makeRoom(pixels);
    if (m_keptPixels + pixels > kBudgetInScreens * m_outputWidth * m_outputHeight) {
        return; // tried again the next time it is drawn
    }
    // Set in advance so that the early returns below leave it set and draw() does not retry on
    // every frame; only success clears it.
    entry.failed = true;
    SDL_Texture* scratch = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_TARGET, entry.width, entry.height);
    if (scratch == nullptr) {
        Log::print("SdlGeometryCache: cannot make a %dx%d picture: %s", entry.width, entry.height,
                   SDL_GetError());
        return;
    }
    // SDL's own triangles over transparent pixels, the texels and the corners' colours written
    // as they are: blended 1:1 later, they blend as SDL's triangles would over the target.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    // Remembered because baking switches the texture to no blending, and other draws need its own
    // mode back.
    SDL_GetTextureBlendMode(entry.texture, &blend);
    bool drawn = SDL_SetRenderTarget(m_renderer, scratch) == 0;
    if (drawn) {
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
        SDL_RenderClear(m_renderer);
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(entry.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(entry.texture, 255);
        // No index list is needed, because describe() has already written out three corners per
        // triangle.
        drawn = SDL_RenderGeometry(m_renderer, entry.texture, entry.corners.data(),
                                   static_cast<int>(entry.corners.size()), nullptr, 0) == 0;
        // Four bytes per pixel: an 82x62 box needs 20336 bytes, in rows of 328.
        m_pixels.resize(static_cast<std::size_t>(pixels) * 4u);
        drawn = drawn && SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                              m_pixels.data(), entry.width * 4) == 0;
        // The readback above needs the scratch texture as target. Returning to null restores the
        // earlier state, since draw() goes ahead only when no target is set.
        SDL_SetRenderTarget(m_renderer, nullptr);
        SDL_SetTextureBlendMode(entry.texture, blend);
    }
    SDL_DestroyTexture(scratch);
    if (!drawn) {
        Log::print("SdlGeometryCache: cannot draw a picture: %s", SDL_GetError());
        return;
    }
    // The pixel loops draw only textures that lock.
    SDL_Texture* picture = SDL_CreateTexture(
        m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, entry.width, entry.height);
    // Leaving here keeps `failed` set and the pixel count untouched.
    if (picture == nullptr ||
        SDL_UpdateTexture(picture, nullptr, m_pixels.data(), entry.width * 4) != 0) {
        if (picture != nullptr) {
            SDL_DestroyTexture(picture);
        }
        return;
    }
    entry.picture = picture;
    entry.failed = false;
    // Added only once the picture exists, matching what destroy() and makeRoom() subtract.
    m_keptPixels += pixels;
}

} // namespace engine
