// Reading and writing the remembered window through the settings store.
#include "app/WindowSettings.h"

#include "engine/services/SettingsStore.h"

namespace {

// Leaves value untouched when it returns false, so a caller must check the result before using it.
bool readInt(engine::SettingsStore& store, const char* key, int lowest, int highest, int& value) {
    if (!store.hasKey(key)) {
        return false;
    }
    // A boolean under the key reads as the sentinel below the range.
    const int read = store.getInt(key, lowest - 1);
    if (read < lowest || read > highest) {
        return false;
    }
    value = read;
    return true;
}

// Passing value ^ 1 as the fallback (801 for 800) can never equal value, so an entry that reads
// back as the fallback is rewritten.
void writeInt(engine::SettingsStore& store, const char* key, int value) {
    if (!store.hasKey(key) || store.getInt(key, value ^ 1) != value) {
        store.setInt(key, value);
    }
}

} // namespace

engine::WindowGeometry WindowSettings::load(engine::SettingsStore& store,
                                            const engine::WindowGeometry& defaults) {
    engine::WindowGeometry geometry = defaults;
    int width = 0;
    int height = 0;
    // Both sides must pass before either is copied: a stored 800 x 100 fails on the height, below
    // 160, and the default width stays too.
    if (readInt(store, kWidthKey, kSmallestSide, kLargestSide, width) &&
        readInt(store, kHeightKey, kSmallestSide, kLargestSide, height)) {
        geometry.width = width;
        geometry.height = height;
    }
    // Filled apart from geometry, so a good x with a bad y is dropped whole and the position from
    // defaults stays.
    engine::WindowGeometry::Position position;
    if (readInt(store, kLeftKey, -kFarthestPlace, kFarthestPlace, position.x) &&
        readInt(store, kTopKey, -kFarthestPlace, kFarthestPlace, position.y)) {
        geometry.position = position;
    }
    geometry.fullscreen = store.getBool(kFullscreenKey, defaults.fullscreen);
    return geometry;
}

void WindowSettings::save(engine::SettingsStore& store, const engine::WindowGeometry& geometry) {
    writeInt(store, kWidthKey, geometry.width);
    writeInt(store, kHeightKey, geometry.height);
    // Without a position the stored x and y stay as they were, and the next load can still return
    // them.
    if (geometry.position) {
        writeInt(store, kLeftKey, geometry.position->x);
        writeInt(store, kTopKey, geometry.position->y);
    }
    // The negated flag as fallback makes an unreadable entry count as different, so it gets
    // written.
    if (!store.hasKey(kFullscreenKey) ||
        store.getBool(kFullscreenKey, !geometry.fullscreen) != geometry.fullscreen) {
        store.setBool(kFullscreenKey, geometry.fullscreen);
    }
}
