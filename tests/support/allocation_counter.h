// Every operator new of the process, a plug-in's included, counts while
// gCountAllocations is set. Include it in one source file of a test program:
// it replaces the program's allocation functions. new and delete are malloc
// and free here, a pair the compiler cannot see.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
std::atomic<bool> gCountAllocations{false};
std::atomic<int> gAllocations{0};

void* operator new(std::size_t size) {
    if (gCountAllocations.load()) gAllocations.fetch_add(1);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The library's temporary buffers come this way.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (gCountAllocations.load()) gAllocations.fetch_add(1);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
