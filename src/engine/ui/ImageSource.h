// Where a widget's picture comes from: a picture file or a frame of the loaded sprite sheets.
#pragma once

namespace engine {

enum class ImageSource {
    eFile,  // a picture file found through the resource search paths
    eFrame, // a frame of the sprite-frame cache
};

} // namespace engine
