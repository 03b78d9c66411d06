// fusecell_particlegen OUTPUT_DIR: paints every particle texture and writes every emitter
// property list of the game into OUTPUT_DIR (the game's res/Particle/), and prints what each
// effect is for. Exits non-zero when a file cannot be written or an emitter names a texture
// that is not painted here.
#include "EmitterCatalogue.h"
#include "EmitterPlist.h"
#include "ParticleTextures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

using particlegen::Emitter;
using particlegen::TextureRecipe;

bool writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path directory(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        std::fprintf(stderr, "particlegen: cannot create %s: %s\n", argv[1],
                     error.message().c_str());
        return 1;
    }
    bool good = true;
    std::set<std::string> painted;
    for (const TextureRecipe& texture : particlegen::ParticleTextures::all()) {
        const bool written =
            particlegen::ParticleTextures::write(texture, (directory / texture.fileName).string());
        if (written) {
            painted.insert(texture.fileName);
            std::printf("%-34s %dx%d\n", texture.fileName.c_str(), texture.size, texture.size);
        }
        good = written && good;
    }
    for (const Emitter& emitter : particlegen::EmitterCatalogue::all()) {
        if (painted.count(emitter.textureName) == 0) {
            std::fprintf(stderr, "particlegen: %s names %s, which is not painted\n",
                         emitter.fileName.c_str(), emitter.textureName.c_str());
            good = false;
        }
        if (!writeText(directory / emitter.fileName,
                       particlegen::EmitterPlist::document(emitter))) {
            std::fprintf(stderr, "particlegen: cannot write %s\n", emitter.fileName.c_str());
            good = false;
            continue;
        }
        std::printf("%-34s %3d particles over %.2f s, life %.2f s, %s (%s)\n",
                    emitter.fileName.c_str(), emitter.maxParticles, emitter.duration, emitter.life,
                    emitter.textureName.c_str(), emitter.moment.c_str());
    }
    return good ? 0 : 1;
}
