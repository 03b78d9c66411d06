// A recorded run in memory: how it started, the input it was given at which tick, and how it
// ended. What the replay file holds, read or about to be written.
#pragma once

#include "engine/input/InputEvent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ReplayEvent {
    enum class Kind { eInput, eBackground, eForeground, eResize };

    // Delivered after this many ticks have run (0: before the first).
    std::uint64_t tick = 0;
    Kind kind = Kind::eInput;
    engine::InputEvent input;
    // The new drawable size in pixels, for eResize.
    int width = 0;
    int height = 0;
};

// A tick that advanced more than one frame (every other tick advanced one).
struct ReplayLongTick {
    std::uint64_t tick = 0;
    int frames = 1;
};

struct ReplayLog {
    static constexpr int kVersion = 1;

    std::uint32_t seed = 0;
    // ready, slow, failing or offline.
    std::string adsMode = "ready";
    // The piece generator after the tutorial: lomir (the game's) or varek.
    std::string generator = "lomir";
    // The balance file's text the run played by (its values as the game writes them); empty
    // for the built-in values, and for every recording older than balance files.
    std::optional<std::string> balance;
    // The --sound and --music choices of the run; empty when the saved choice was used.
    std::optional<bool> soundOn;
    std::optional<bool> musicOn;
    // The drawable size in pixels when the game started: the layout follows its aspect.
    int frameWidth = 640;
    int frameHeight = 1136;
    // The files of the data folder at the start; empty when there was none.
    std::optional<std::string> startSave;
    std::optional<std::string> startSettings;

    std::vector<ReplayEvent> events;
    // In tick order.
    std::vector<ReplayLongTick> longTicks;

    // The run ended normally: how many ticks it ran and the data.sav it left (empty: none).
    bool ended = false;
    std::uint64_t endTick = 0;
    std::optional<std::string> finalSave;
};
