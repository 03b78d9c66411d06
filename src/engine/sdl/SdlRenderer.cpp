// SDL drawing of engine commands.
#include "engine/sdl/SdlRenderer.h"

#include "engine/render/Texture.h"
#include "engine/sdl/SdlTextureHandle.h"

#include <cmath>

namespace engine {

namespace {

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

// The engine's quad layout: corners bottom-left, bottom-right, top-right, top-left and the
// triangles (0, 1, 2) and (0, 2, 3).
bool isStandardQuad(const DrawCommand& command) {
    static const uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (command.vertexCount != 4 || command.indexCount != 6) {
        return false;
    }
    for (int i = 0; i < 6; ++i) {
        if (command.indices[i] != kQuad[i]) {
            return false;
        }
    }
    return true;
}

SDL_BlendMode sdlBlend(BlendMode blend) {
    return blend == BlendMode::eAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : m_renderer(renderer) {}

void SdlRenderer::beginFrame(const Size& designSize, const Color4B& clearColor) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
    m_designHeight = designSize.height;
    m_scale = designSize.height > 0.0f ? static_cast<float>(height) / designSize.height : 1.0f;
    m_copiedQuads = 0;
    m_geometryBatches = 0;
    SDL_SetRenderDrawColor(m_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(m_renderer);
}

SDL_FPoint SdlRenderer::toPixels(const Vec2& design) const {
    return {design.x * m_scale, (m_designHeight - design.y) * m_scale};
}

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

void SdlRenderer::draw(const DrawCommand& command) {
    if (command.vertexCount <= 0 || command.indexCount <= 0) {
        return;
    }
    SDL_Texture* texture = textureFor(command);
    if (command.texture != nullptr && texture == nullptr) {
        return; // a headless texture: nothing to show
    }
    if (isStandardQuad(command) && sameColor(command.vertices, 4) && drawAsCopy(command, texture)) {
        ++m_copiedQuads;
        return;
    }
    drawAsGeometry(command, texture);
    ++m_geometryBatches;
}

bool SdlRenderer::drawAsCopy(const DrawCommand& command, SDL_Texture* texture) {
    const Vertex* v = command.vertices;
    const SDL_FPoint bottomLeft = toPixels(v[0].position);
    const SDL_FPoint bottomRight = toPixels(v[1].position);
    const SDL_FPoint topRight = toPixels(v[2].position);
    const SDL_FPoint topLeft = toPixels(v[3].position);
    const bool axisAligned = near(bottomLeft.x, topLeft.x) && near(bottomRight.x, topRight.x) &&
                             near(bottomLeft.y, bottomRight.y) && near(topLeft.y, topRight.y) &&
                             bottomRight.x > bottomLeft.x && bottomLeft.y > topLeft.y;
    if (!axisAligned) {
        return false;
    }
    const SDL_FRect destination{topLeft.x, topLeft.y, bottomRight.x - topLeft.x,
                                bottomRight.y - topLeft.y};
    const Color4B color = v[0].color;
    if (texture == nullptr) {
        SDL_SetRenderDrawBlendMode(m_renderer, sdlBlend(command.blend));
        SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(m_renderer, &destination);
        return true;
    }
    // The texture coordinates must be an upright rectangle too (a rotated atlas frame is not).
    const Vec2 uvTopLeft = v[3].texCoord;
    const Vec2 uvBottomRight = v[1].texCoord;
    const bool uprightSource =
        v[0].texCoord.x == uvTopLeft.x && v[0].texCoord.y == uvBottomRight.y &&
        v[2].texCoord.x == uvBottomRight.x && v[2].texCoord.y == uvTopLeft.y &&
        uvBottomRight.x > uvTopLeft.x && uvBottomRight.y > uvTopLeft.y;
    if (!uprightSource) {
        return false;
    }
    const float width = static_cast<float>(command.texture->getPixelWidth());
    const float height = static_cast<float>(command.texture->getPixelHeight());
    const SDL_Rect source{static_cast<int>(std::lround(uvTopLeft.x * width)),
                          static_cast<int>(std::lround(uvTopLeft.y * height)),
                          static_cast<int>(std::lround((uvBottomRight.x - uvTopLeft.x) * width)),
                          static_cast<int>(std::lround((uvBottomRight.y - uvTopLeft.y) * height))};
    SDL_SetTextureBlendMode(texture, sdlBlend(command.blend));
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyF(m_renderer, texture, &source, &destination);
    return true;
}

void SdlRenderer::drawAsGeometry(const DrawCommand& command, SDL_Texture* texture) {
    m_vertices.resize(static_cast<std::size_t>(command.vertexCount));
    for (int i = 0; i < command.vertexCount; ++i) {
        const Vertex& source = command.vertices[i];
        SDL_Vertex& target = m_vertices[static_cast<std::size_t>(i)];
        target.position = toPixels(source.position);
        target.color = {source.color.r, source.color.g, source.color.b, source.color.a};
        target.tex_coord = {source.texCoord.x, source.texCoord.y};
    }
    m_indices.assign(command.indices, command.indices + command.indexCount);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, sdlBlend(command.blend));
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    } else {
        SDL_SetRenderDrawBlendMode(m_renderer, sdlBlend(command.blend));
    }
    SDL_RenderGeometry(m_renderer, texture, m_vertices.data(), command.vertexCount,
                       m_indices.data(), command.indexCount);
}

void SdlRenderer::endFrame() {}

} // namespace engine
