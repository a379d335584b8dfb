#pragma once

#include <cstddef>
#include <memory>

// Fixed-size memory blocks for the rows recordsets hold. A block given back is kept (up to a bound) for the
// next recordset instead of going back to the system: a large result read again then costs no fresh pages,
// whose first touch is most of what holding it costs.
class CBlockPool {
public:
    static constexpr std::size_t kBlockBytes = 64 * 1024;
    static constexpr std::size_t kKeptBlocks = 512; // 32 MiB at most stay with the process

    struct Release {
        void operator()(char* block) const;
    };
    using Block = std::unique_ptr<char[], Release>;

    static Block Take();
};
