// An image the renderer can draw from: its file, pixel size and the backend's handle.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Size.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Texture : public Ref {
public:
    // Gives the backend's pixels back when the texture dies.
    using HandleReleaser = std::function<void(uintptr_t handle)>;

    // A texture of the given pixel size; `handle` is whatever the backend uses to find its
    // pixels (0 headless), and `releaser`, when set, frees them with the last reference.
    static Texture* create(const std::string& path, int pixelWidth, int pixelHeight,
                           uintptr_t handle, HandleReleaser releaser = {});

    const std::string& getPath() const { return m_path; }
    int getPixelWidth() const { return m_pixelWidth; }
    int getPixelHeight() const { return m_pixelHeight; }
    Size getContentSize() const {
        return {static_cast<float>(m_pixelWidth), static_cast<float>(m_pixelHeight)};
    }
    uintptr_t getHandle() const { return m_handle; }

protected:
    ~Texture() override;

private:
    Texture(std::string path, int pixelWidth, int pixelHeight, uintptr_t handle,
            HandleReleaser releaser);
    std::string m_path;
    int m_pixelWidth;
    int m_pixelHeight;
    uintptr_t m_handle;
    HandleReleaser m_releaser;
};

} // namespace engine
