#include "core/sqlite_library.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
// SQLite's small allocations (the values of every row a statement reads or
// writes, freed again when it ends) from free lists kept per size, as the
// library's own lookaside would give them where the distribution leaves it
// out. Each block carries its capacity in the 8 bytes before it.
constexpr std::size_t kHeader = 8;
constexpr std::size_t kStep = 16;
constexpr std::size_t kLargestPooled = 1024;
constexpr std::size_t kClasses = kLargestPooled / kStep;
constexpr std::size_t kChunk = 64 * 1024;

struct FreeBlock {
    FreeBlock *next;
};

// Per thread, so that the lists need no lock; a block freed on another
// thread than its own simply joins that thread's list.
struct Pool {
    FreeBlock *free[kClasses + 1] = {};
    char *chunk = nullptr;
    std::size_t left = 0;
};
thread_local Pool pool;

std::size_t capacityFor(std::size_t n)
{
    return n <= kLargestPooled ? (n + kStep - 1) / kStep * kStep : (n + 7) & ~std::size_t(7);
}

std::uint64_t &header(void *p)
{
    return *reinterpret_cast<std::uint64_t *>(static_cast<char *>(p) - kHeader);
}

void *poolMalloc(int bytes)
{
    const std::size_t cap = capacityFor(bytes > 0 ? std::size_t(bytes) : 1);
    char *block;
    if (cap > kLargestPooled) {
        block = static_cast<char *>(std::malloc(cap + kHeader));
        if (!block)
            return nullptr;
    } else if (FreeBlock *reused = pool.free[cap / kStep]) {
        pool.free[cap / kStep] = reused->next;
        return reused;
    } else {
        if (pool.left < cap + kHeader) {
            // The rest of the old chunk is left unused; chunks live as long as the program.
            pool.chunk = static_cast<char *>(std::malloc(kChunk));
            if (!pool.chunk) {
                pool.left = 0;
                return nullptr;
            }
            pool.left = kChunk;
        }
        block = pool.chunk;
        pool.chunk += cap + kHeader;
        pool.left -= cap + kHeader;
    }
    void *p = block + kHeader;
    header(p) = cap;
    return p;
}

void poolFree(void *p)
{
    if (!p)
        return;
    const std::size_t cap = header(p);
    if (cap > kLargestPooled) {
        std::free(static_cast<char *>(p) - kHeader);
        return;
    }
    FreeBlock *block = static_cast<FreeBlock *>(p);
    block->next = pool.free[cap / kStep];
    pool.free[cap / kStep] = block;
}

int poolSize(void *p)
{
    return p ? int(header(p)) : 0;
}

void *poolRealloc(void *p, int bytes)
{
    const std::size_t old = header(p);
    if (capacityFor(std::size_t(bytes)) == old)
        return p;
    void *grown = poolMalloc(bytes);
    if (!grown)
        return nullptr;
    std::memcpy(grown, p, old < std::size_t(bytes) ? old : std::size_t(bytes));
    poolFree(p);
    return grown;
}

int poolRoundup(int bytes)
{
    return int(capacityFor(std::size_t(bytes)));
}

int poolInit(void *)
{
    return SQLITE_OK;
}

void poolShutdown(void *) {}
} // namespace

QSqlDatabase addSqliteConnection(const QString &connection)
{
    static const bool configured = [] {
        // Refused (SQLITE_MISUSE) once the library is running, should some
        // other code have started it: then it stays as it is, only slower.
        sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        const sqlite3_mem_methods methods{poolMalloc, poolFree, poolRealloc, poolSize,
                                          poolRoundup, poolInit, poolShutdown, nullptr};
        sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
        return true;
    }();
    (void)configured;
    return QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
}
