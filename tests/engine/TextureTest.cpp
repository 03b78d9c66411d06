// Textures give their backend pixels back exactly once, when the last reference goes.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TextureTest, ReleaserRunsOnceWithTheHandleWhenTheLastReferenceGoes) {
    std::vector<uintptr_t> released;
    auto releaser = [&](uintptr_t handle) { released.push_back(handle); };
    // Two references exist once this runs: the one given to the RefPtr and the one the pool still
    // keeps.
    engine::RefPtr<engine::Texture> texture(
        engine::Texture::create("card.png", 98, 117, 7u, releaser));
    // The pool's reference has to go first. Otherwise reset below would not drop the last one, and
    // the releaser would not yet have run.
    engine::AutoreleasePool::shared().drain();
    ASSERT_TRUE(texture);
    EXPECT_TRUE(released.empty());
    texture.reset();
    EXPECT_EQ(released, std::vector<uintptr_t>{7u});
}

TEST(TextureTest, RefusedSizeGivesNullAndStillFreesTheHandle) {
    std::vector<uintptr_t> released;
    auto releaser = [&](uintptr_t handle) { released.push_back(handle); };
    // Zero width and negative height are both refused. The handles differ, so the final list shows
    // one release for each.
    EXPECT_EQ(engine::Texture::create("empty.png", 0, 10, 3u, releaser), nullptr);
    EXPECT_EQ(engine::Texture::create("empty.png", 10, -1, 4u, releaser), nullptr);
    EXPECT_EQ(released, (std::vector<uintptr_t>{3u, 4u}));
}

} // namespace
