// Slab allocator: chunks from the system, blocks carved in order, free lists per size class.
#include "engine/base/SlabAllocator.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace engine {

namespace {

// Room for the chunk's header, keeping the first block aligned to the largest alignment.
constexpr std::size_t kHeaderBytes = SlabAllocator::kLargestAlignment;

char* alignUp(char* address, std::size_t alignment) {
    const auto value = reinterpret_cast<std::uintptr_t>(address);
    return reinterpret_cast<char*>((value + alignment - 1) & ~(alignment - 1));
}

// A chunk aligned to its own size, so that the kernel can back it with one huge page: twice
// the size is mapped and the unaligned ends are given back.
char* mapChunk() {
    const std::size_t mapped = 2 * SlabAllocator::kChunkBytes;
    void* area =
        ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) {
        return nullptr;
    }
    char* start = static_cast<char*>(area);
    char* chunk = alignUp(start, SlabAllocator::kChunkBytes);
    if (chunk > start) {
        ::munmap(start, static_cast<std::size_t>(chunk - start));
    }
    char* chunkEnd = chunk + SlabAllocator::kChunkBytes;
    const std::size_t tail = static_cast<std::size_t>((start + mapped) - chunkEnd);
    if (tail > 0) {
        ::munmap(chunkEnd, tail);
    }
#ifdef MADV_HUGEPAGE
    // Only advice: where huge pages are off or none is free, the chunk has ordinary pages.
    ::madvise(chunk, SlabAllocator::kChunkBytes, MADV_HUGEPAGE);
#endif
    return chunk;
}

} // namespace

SlabAllocator::~SlabAllocator() {
    for (char* chunk : m_chunks) {
        ::munmap(chunk, kChunkBytes);
    }
}

SlabAllocator& SlabAllocator::shared() {
    static SlabAllocator* const allocator = new SlabAllocator();
    return *allocator;
}

bool SlabAllocator::fromChunks(std::size_t bytes, std::size_t alignment) {
    return bytes <= kLargestBlock && alignment <= kLargestAlignment;
}

std::size_t SlabAllocator::sizeClass(std::size_t bytes) {
    return bytes == 0 ? 0 : (bytes - 1) / kGranule;
}

std::size_t SlabAllocator::alignmentClass(std::size_t alignment) {
    return alignment <= kGranule ? 0 : (alignment <= 2 * kGranule ? 1 : 2);
}

SlabAllocator::ChunkHeader& SlabAllocator::headerOf(const void* block) {
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    return *reinterpret_cast<ChunkHeader*>(address & ~(kChunkBytes - 1));
}

void* SlabAllocator::allocate(std::size_t bytes, std::size_t alignment) {
    if (!fromChunks(bytes, alignment)) {
        if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            return ::operator new(bytes, std::align_val_t(alignment), std::nothrow);
        }
        return ::operator new(bytes, std::nothrow);
    }
    const std::size_t size = sizeClass(bytes);
    FreeBlock*& freeList = m_free[alignmentClass(alignment)][size];
    void* block = freeList;
    if (block != nullptr) {
        freeList = freeList->next;
        --m_freeBlocks;
    } else {
        // Carved at the alignment of its class, so any object of the class can reuse it.
        block = carve((size + 1) * kGranule, std::max(alignment, kGranule));
        if (block == nullptr) {
            return nullptr;
        }
        ++headerOf(block).carvedBlocks;
    }
    ++headerOf(block).liveBlocks;
    ++m_liveBlocks;
    return block;
}

void SlabAllocator::deallocate(void* block, std::size_t bytes, std::size_t alignment) {
    if (block == nullptr) {
        return;
    }
    if (!fromChunks(bytes, alignment)) {
        if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            ::operator delete(block, std::align_val_t(alignment));
        } else {
            ::operator delete(block);
        }
        return;
    }
    FreeBlock*& freeList = m_free[alignmentClass(alignment)][sizeClass(bytes)];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = freeList;
    freeList = freed;
    ++m_freeBlocks;
    --m_liveBlocks;
    ChunkHeader& chunk = headerOf(block);
    if (--chunk.liveBlocks == 0) {
        noteEmptied(chunk);
    }
}

void SlabAllocator::noteEmptied(ChunkHeader& chunk) {
    if (!chunk.inEmptied) {
        chunk.inEmptied = true;
        m_emptied.push_back(&chunk);
    }
    std::size_t reclaimable = 0;
    for (const ChunkHeader* emptied : m_emptied) {
        reclaimable += emptied->liveBlocks == 0 ? emptied->carvedBlocks : 0;
    }
    if (2 * reclaimable >= m_freeBlocks) {
        reclaimEmptied();
    }
}

void SlabAllocator::reclaimEmptied() {
    for (auto& lists : m_free) {
        for (FreeBlock*& list : lists) {
            FreeBlock** link = &list;
            while (*link != nullptr) {
                if (headerOf(*link).liveBlocks == 0) {
                    *link = (*link)->next;
                } else {
                    link = &(*link)->next;
                }
            }
        }
    }
    for (ChunkHeader* chunk : m_emptied) {
        chunk->inEmptied = false;
        if (chunk->liveBlocks != 0) {
            continue;
        }
        m_freeBlocks -= chunk->carvedBlocks;
        chunk->carvedBlocks = 0;
        // A chunk being carved is given up by its lane too, so that either lane may take it
        // and carve it again from its beginning.
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            if (m_end[lane] != nullptr && &headerOf(m_end[lane] - 1) == chunk) {
                m_cursor[lane] = nullptr;
                m_end[lane] = nullptr;
            }
        }
        m_spareChunks.push_back(reinterpret_cast<char*>(chunk));
    }
    m_emptied.clear();
}

void* SlabAllocator::carve(std::size_t bytes, std::size_t alignment) {
    const std::size_t lane = laneOf(alignment);
    char*& cursor = m_cursor[lane];
    char* block = cursor != nullptr ? alignUp(cursor, alignment) : nullptr;
    if (block == nullptr || block + bytes > m_end[lane]) {
        if (!startChunk(lane)) {
            return nullptr;
        }
        block = alignUp(cursor, alignment);
    }
    cursor = block + bytes;
    return block;
}

bool SlabAllocator::startChunk(std::size_t lane) {
    char* chunk = nullptr;
    if (!m_spareChunks.empty()) {
        chunk = m_spareChunks.back();
        m_spareChunks.pop_back();
    } else {
        chunk = mapChunk();
        if (chunk == nullptr) {
            return false;
        }
        m_chunks.push_back(chunk);
    }
    *reinterpret_cast<ChunkHeader*>(chunk) = ChunkHeader{0, 0, false};
    m_cursor[lane] = chunk + kHeaderBytes;
    m_end[lane] = chunk + kChunkBytes;
    return true;
}

} // namespace engine
