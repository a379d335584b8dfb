/*
 * Shares fixed-size row blocks through one process-wide list guarded by a mutex. Take reuses the
 * block most recently given back before allocating a new one. Release keeps a returned block while
 * fewer than kKeptBlocks are held, and frees it otherwise.
 */
#include "db/BlockPool.h"

#include <mutex>
#include <vector>

namespace {
struct Kept {
    std::mutex lock;
    std::vector<char*> blocks;
};

// Never destroyed: a recordset closed while the program ends may still give its blocks back.
Kept& kept() {
    static Kept* pool = new Kept;
    return *pool;
}
} // namespace

void CBlockPool::Release::operator()(char* block) const {
    Kept& pool = kept();
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        if (pool.blocks.size() < kKeptBlocks) {
            pool.blocks.push_back(block);
            return;
        }
    }
    // Freed after the lock is released, once the pool is already full.
    delete[] block;
}

CBlockPool::Block CBlockPool::Take() {
    Kept& pool = kept();
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        if (!pool.blocks.empty()) {
            char* block = pool.blocks.back();
            pool.blocks.pop_back();
            return Block(block);
        }
    }
    return Block(new char[kBlockBytes]);
}
