// The particle pictures, painted with cairo: white glows and shapes that the emitters tint
// (spark, twinkle, soft dot, smoke puff, confetti piece) and the five coloured confetti pieces
// "parhiscore1.png" to "parhiscore5.png" that the new-best celebrations put on their confetti.
// Straight (not premultiplied) RGBA PNGs, transparent around the shape so that a spinning
// particle never shows a square edge.
#pragma once

#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace particlegen {

struct TextureRecipe {
    std::string fileName; // under res/Particle/
    int size = 64;        // square, in pixels
    void (*paint)(cairo_t* cairo, double size) = nullptr;
};

class ParticleTextures {
public:
    static const std::vector<TextureRecipe>& all();
    // Paints one picture and writes it as PNG to `path`. False, with a message on stderr, when
    // cairo cannot.
    static bool write(const TextureRecipe& recipe, const std::string& path);
};

} // namespace particlegen
