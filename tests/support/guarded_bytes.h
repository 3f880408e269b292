// A host buffer of exactly n bytes that ends where a page no one may touch
// begins: a plug-in that reads or writes one byte past it faults at once, in
// every build and not only under a sanitizer.
#pragma once

#include <cstddef>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

class GuardedBytes {
public:
    explicit GuardedBytes(size_t n) : size(n) {
        page = pageSize();
        span = (n + page - 1) / page * page + page;
#ifdef _WIN32
        base = static_cast<char*>(
            VirtualAlloc(nullptr, span, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old = 0;
        if (base) VirtualProtect(base + span - page, page, PAGE_NOACCESS, &old);
#else
        void* p = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base = p == MAP_FAILED ? nullptr : static_cast<char*>(p);
        if (base) mprotect(base + span - page, page, PROT_NONE);
#endif
    }
    ~GuardedBytes() {
#ifdef _WIN32
        if (base) VirtualFree(base, 0, MEM_RELEASE);
#else
        if (base) munmap(base, span);
#endif
    }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    char* data() const {
        return base ? base + span - page - size : nullptr;
    }
    void fill(char c) const {
        std::memset(data(), c, size);
    }

    const size_t size;

private:
    static size_t pageSize() {
#ifdef _WIN32
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        return info.dwPageSize;
#else
        return size_t(sysconf(_SC_PAGESIZE));
#endif
    }

    size_t page = 0;
    size_t span = 0;
    char* base = nullptr;
};
