// The game's sound effects, one recipe each: the file name the game plays, its container, the
// level it is finished to, the longest it may last, and the function that composes it.
#pragma once

#include "SampleBuffer.h"

#include <string>
#include <vector>

namespace soundgen {

struct SoundRecipe {
    enum class Container { eMp3, eOgg };
    // How the sound is finished. A one-shot fades into silence; the count-up's loop of ticks
    // keeps its last tick whole with a short fade; the music is already a seamless loop, so
    // nothing may touch its ends.
    enum class Ending { eFadeOut, eTickLoop, eSeamlessLoop };

    std::string fileName; // under res/Sounds/
    Container container = Container::eMp3;
    Ending ending = Ending::eFadeOut;
    // The peak the finished sound is scaled to (0..1). Sounds heard many times a turn sit
    // lower than the rare celebrations.
    double targetPeak = 0.5;
    // The longest the sound may last; the generator refuses a recipe that runs over.
    double maxSeconds = 1.0;
    // Where the game plays it, for the report.
    std::string moment;
    SampleBuffer (*compose)() = nullptr;
};

class SoundCatalogue {
public:
    static const std::vector<SoundRecipe>& all();
    // Composes a recipe and finishes it as its ending says (the offset removed, a fade at the
    // end unless it is the seamless loop), scaled to its target peak.
    static SampleBuffer render(const SoundRecipe& recipe);
};

} // namespace soundgen
