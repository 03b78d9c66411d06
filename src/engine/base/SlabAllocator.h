// Memory for the engine's reference-counted objects: 2 MB chunks advised for huge pages, cut
// into blocks in the order objects are made, so the nodes and actions of one scene lie close
// together and a frame over thousands of them touches few pages; objects aligned to a cache
// line (what a frame walks) in a lane of chunks of their own. A freed block waits for the
// next object of its size; chunks whose every block is free are carved afresh, in order.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Not thread-safe: engine objects are made and released on the main thread only.
class SlabAllocator {
public:
    static constexpr std::size_t kChunkBytes = std::size_t{2} << 20;
    // Larger blocks, and blocks aligned more strictly, come from the ordinary heap.
    static constexpr std::size_t kLargestBlock = 1024;
    static constexpr std::size_t kLargestAlignment = 64;

    SlabAllocator() = default;
    // Gives every chunk back; blocks still handed out become invalid.
    ~SlabAllocator();
    SlabAllocator(const SlabAllocator&) = delete;
    SlabAllocator& operator=(const SlabAllocator&) = delete;

    // At least `alignment` (a power of two) aligned; null only when the system has no memory.
    void* allocate(std::size_t bytes, std::size_t alignment);
    // `bytes` and `alignment` must be those the block was allocated with.
    void deallocate(void* block, std::size_t bytes, std::size_t alignment);

    // Chunks mapped, in use or emptied and kept for reuse; all go with the allocator.
    std::size_t chunkCount() const { return m_chunks.size(); }
    // Blocks handed out from chunks and not yet given back (heap blocks not counted).
    std::size_t liveBlocks() const { return m_liveBlocks; }

    // The one every engine object uses. Never destroyed: singletons release objects while
    // the program's statics are torn down.
    static SlabAllocator& shared();

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    // At the start of every chunk, found from any block in it by masking its address.
    struct ChunkHeader {
        std::size_t liveBlocks;
        // Carved since the chunk was last started: those not live are in the free lists.
        std::size_t carvedBlocks;
        bool inEmptied;
    };

    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kSizeClasses = kLargestBlock / kGranule;
    // Blocks aligned to 16, 32 and 64 bytes are kept apart, so a block reused for an
    // over-aligned object is aligned as it needs.
    static constexpr std::size_t kAlignmentClasses = 3;

    static bool fromChunks(std::size_t bytes, std::size_t alignment);
    static std::size_t sizeClass(std::size_t bytes);
    static std::size_t alignmentClass(std::size_t alignment);
    static ChunkHeader& headerOf(const void* block);

    // A new block from the unused end of its lane's chunk, or a new chunk for the lane.
    void* carve(std::size_t bytes, std::size_t alignment);
    bool startChunk(std::size_t lane);
    // Objects aligned to a cache line are carved in a lane of their own: they are the ones a
    // frame walks (sprites, endless repeats), and so lie next to each other instead of among
    // the many small objects made with them that no frame reads.
    static std::size_t laneOf(std::size_t alignment) {
        return alignment >= kLargestAlignment ? 1 : 0;
    }
    static constexpr std::size_t kLanes = 2;
    // Called when the chunk's last live block is freed.
    void noteEmptied(ChunkHeader& chunk);
    // Takes the blocks of every chunk still empty out of the free lists, and those chunks
    // back for carving. One walk over the free lists, done only once it drops at least half
    // of the free blocks, so its cost is shared among the frees that made them.
    void reclaimEmptied();

    std::vector<char*> m_chunks;
    // Emptied chunks, carved again before a new one is mapped.
    std::vector<char*> m_spareChunks;
    // Chunks that became empty since the last reclaim (some may hold live blocks again).
    std::vector<ChunkHeader*> m_emptied;
    char* m_cursor[kLanes] = {};
    char* m_end[kLanes] = {};
    std::size_t m_liveBlocks = 0;
    std::size_t m_freeBlocks = 0;
    FreeBlock* m_free[kAlignmentClasses][kSizeClasses] = {};
};

} // namespace engine
