// Tests of the slab allocator behind every engine object: blocks aligned as asked and never
// overlapping, within one chunk and across chunk boundaries; freed blocks reused, each once,
// and only for objects they are aligned for; fully freed chunks carved again for any size.
#include "engine/base/SlabAllocator.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using engine::SlabAllocator;

std::uintptr_t addressOf(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block);
}

struct Block {
    void* address;
    std::size_t bytes;
    std::size_t alignment;
    unsigned char fill;
};

// A fresh allocator and the blocks it handed out, each filled with a byte of its own so that
// an overlap shows up as a changed byte.
class SlabAllocatorTest : public ::testing::Test {
protected:
    ~SlabAllocatorTest() override {
        for (const Block& block : m_blocks) {
            m_allocator.deallocate(block.address, block.bytes, block.alignment);
        }
    }

    void* take(std::size_t bytes, std::size_t alignment = 16) {
        void* address = m_allocator.allocate(bytes, alignment);
        EXPECT_NE(address, nullptr);
        if (address != nullptr) {
            const auto fill = static_cast<unsigned char>(++m_taken % 251 + 1);
            std::memset(address, fill, bytes);
            m_blocks.push_back({address, bytes, alignment, fill});
        }
        return address;
    }

    void giveBack(std::size_t index) {
        const Block block = m_blocks[index];
        m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(index));
        m_allocator.deallocate(block.address, block.bytes, block.alignment);
    }

    void giveBackAll() {
        while (!m_blocks.empty()) {
            giveBack(m_blocks.size() - 1);
        }
    }

    // Every block still holds its own fill: nothing else was written over it.
    void expectIntact() const {
        for (std::size_t i = 0; i < m_blocks.size(); ++i) {
            const auto* bytes = static_cast<const unsigned char*>(m_blocks[i].address);
            const unsigned char expected = m_blocks[i].fill;
            const bool intact =
                std::all_of(bytes, bytes + m_blocks[i].bytes,
                            [expected](unsigned char byte) { return byte == expected; });
            EXPECT_TRUE(intact) << "block " << i << " of " << m_blocks[i].bytes << " bytes";
        }
    }

    SlabAllocator m_allocator;
    std::vector<Block> m_blocks;
    std::size_t m_taken = 0;
};

TEST_F(SlabAllocatorTest, EveryBlockIsAlignedAsAskedAndNoneOverlaps) {
    // Sizes around the granule and the largest slab block (1025 and the 128-byte alignment
    // come from the heap), mixed so that blocks of one alignment follow blocks of another.
    const std::pair<std::size_t, std::size_t> cases[] = {
        {1, 1},     {1, 16},    {15, 16},  {16, 16},   {17, 16}, {24, 8},
        {100, 32},  {64, 64},   {65, 64},  {200, 64},  {1, 64},  {1024, 16},
        {1024, 64}, {1025, 16}, {40, 128}, {3000, 64}, {48, 32}};
    for (int round = 0; round < 50; ++round) {
        for (const auto& [bytes, alignment] : cases) {
            void* block = take(bytes, alignment);
            EXPECT_EQ(addressOf(block) % alignment, 0U) << bytes << " bytes at " << alignment;
        }
    }
    expectIntact();
}

TEST_F(SlabAllocatorTest, AFreedBlockIsReusedForTheSameSize) {
    take(48);
    void* freed = take(48);
    take(48);
    giveBack(1);
    EXPECT_EQ(take(40), freed) << "48 and 40 bytes share a size class";
    expectIntact();
}

TEST_F(SlabAllocatorTest, AFreedBlockIsNotReusedForAStricterAlignment) {
    // Take 16-aligned 64-byte blocks until one lies off a 64-byte boundary, then free it.
    take(8);
    void* looselyAligned = take(64);
    ASSERT_NE(addressOf(looselyAligned) % 64, 0U);
    take(8);
    giveBack(1);
    void* strict = take(64, 64);
    EXPECT_EQ(addressOf(strict) % 64, 0U);
    EXPECT_EQ(take(64), looselyAligned);
    expectIntact();
}

TEST_F(SlabAllocatorTest, ManyBlocksFillSeveralChunksWithoutStraddlingOne) {
    constexpr std::size_t kBytes = 208;
    // Three and a half chunks' worth.
    const std::size_t count = 7 * SlabAllocator::kChunkBytes / (2 * kBytes);
    std::vector<std::uintptr_t> starts;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uintptr_t start = addressOf(take(kBytes));
        const std::uintptr_t last = start + kBytes - 1;
        EXPECT_EQ(start / SlabAllocator::kChunkBytes, last / SlabAllocator::kChunkBytes)
            << "block " << i << " crosses a chunk boundary";
        starts.push_back(start);
    }
    EXPECT_GE(m_allocator.chunkCount(), 4U);
    EXPECT_EQ(m_allocator.liveBlocks(), count);
    std::sort(starts.begin(), starts.end());
    for (std::size_t i = 1; i < starts.size(); ++i) {
        ASSERT_GE(starts[i] - starts[i - 1], kBytes) << "blocks " << i - 1 << " and " << i;
    }
    expectIntact();
}

TEST_F(SlabAllocatorTest, FullyFreedChunksTakeBlocksOfAnotherSize) {
    // More than two chunks of small blocks, all freed, then as much again in larger blocks of
    // a stricter alignment: no free list of theirs has a block, so only a chunk given back
    // for carving saves mapping new ones.
    const std::size_t smallCount = 5 * SlabAllocator::kChunkBytes / (2 * 32);
    for (std::size_t i = 0; i < smallCount; ++i) {
        take(32);
    }
    const std::size_t chunksAtPeak = m_allocator.chunkCount();
    ASSERT_GE(chunksAtPeak, 3U);
    giveBackAll();
    EXPECT_EQ(m_allocator.liveBlocks(), 0U);

    for (std::size_t i = 0; i < smallCount / 16; ++i) {
        take(512, 64);
    }
    EXPECT_EQ(m_allocator.chunkCount(), chunksAtPeak);
    expectIntact();
}

TEST_F(SlabAllocatorTest, ChunksFreedInAnyOrderAreReusedAndNeverHandedOutTwice) {
    // Blocks of two sizes over several chunks, freed in an interleaved order (every other
    // block, then the rest), taken again: no address is live twice and every byte stays.
    const std::size_t count = 5 * SlabAllocator::kChunkBytes / (2 * (48 + 160));
    const auto fill = [&] {
        for (std::size_t i = 0; i < count; ++i) {
            take(48);
            take(160, 32);
        }
    };
    fill();
    const std::size_t chunksAtPeak = m_allocator.chunkCount();
    ASSERT_GE(chunksAtPeak, 3U);
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        giveBack(i);
    }
    giveBackAll();
    fill();
    EXPECT_EQ(m_allocator.chunkCount(), chunksAtPeak);
    EXPECT_EQ(m_allocator.liveBlocks(), 2 * count);
    std::vector<void*> addresses;
    for (const Block& block : m_blocks) {
        addresses.push_back(block.address);
    }
    std::sort(addresses.begin(), addresses.end());
    EXPECT_EQ(std::adjacent_find(addresses.begin(), addresses.end()), addresses.end());
    expectIntact();
}

TEST_F(SlabAllocatorTest, AChunkEmptiedWhileCarvedStartsAgainAtItsBeginning) {
    void* first = take(96);
    take(96);
    take(300, 32);
    giveBack(2);
    giveBack(0);
    giveBack(0);
    EXPECT_EQ(m_allocator.chunkCount(), 1U);
    // Its free blocks left the lists with it: a block of a third size starts where the first
    // one did, and the freed sizes are carved after it rather than handed out twice.
    EXPECT_EQ(take(500), first);
    void* again = take(96);
    EXPECT_GE(addressOf(again), addressOf(first) + 500);
    expectIntact();
}

TEST_F(SlabAllocatorTest, LineAlignedBlocksAreCarvedInALaneOfTheirOwn) {
    // Made alternately, as a sprite and its repeat are made among their small actions: each
    // kind lies packed against its own kind, in chunks of its own.
    void* small = take(48);
    void* aligned = take(192, 64);
    for (int i = 0; i < 3; ++i) {
        void* nextSmall = take(48);
        void* nextAligned = take(192, 64);
        EXPECT_EQ(addressOf(nextSmall), addressOf(small) + 48) << i;
        EXPECT_EQ(addressOf(nextAligned), addressOf(aligned) + 192) << i;
        small = nextSmall;
        aligned = nextAligned;
    }
    EXPECT_NE(addressOf(small) / SlabAllocator::kChunkBytes,
              addressOf(aligned) / SlabAllocator::kChunkBytes);
    EXPECT_EQ(m_allocator.chunkCount(), 2U);

    // Both lanes' chunks emptied while carved: neither is kept from the other, and no new
    // chunk is mapped while they can be carved again.
    giveBackAll();
    for (int i = 0; i < 4; ++i) {
        take(400, 64);
        take(400);
    }
    EXPECT_EQ(m_allocator.chunkCount(), 2U);
    expectIntact();
}

// Engine objects come through it (or through the heap under AddressSanitizer) with their own
// alignment: a sprite is aligned to a cache line.
TEST(SlabAllocatorObjectsTest, EngineObjectsKeepTheirAlignment) {
    static_assert(alignof(engine::Sprite) == 64, "the test needs an over-aligned class");
    for (int i = 0; i < 100; ++i) {
        const engine::Node* node = engine::Node::create();
        const engine::Sprite* sprite = engine::Sprite::create();
        EXPECT_EQ(addressOf(node) % alignof(engine::Node), 0U);
        EXPECT_EQ(addressOf(sprite) % alignof(engine::Sprite), 0U);
    }
    // The pool held the only references: draining deletes every one through its own size.
    engine::AutoreleasePool::shared().drain();
}

} // namespace
