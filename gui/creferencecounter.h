// Shared ownership by counting: whoever keeps a pointer calls remember, and
// gives it back with forget; the last forget deletes the object.
#pragma once

#include <cstdint>

class CReferenceCounter {
public:
    CReferenceCounter() = default;
    virtual ~CReferenceCounter() = default;
    CReferenceCounter(const CReferenceCounter&) = delete;
    CReferenceCounter& operator=(const CReferenceCounter&) = delete;

    void remember() { ++references; }
    void forget() {
        if (--references == 0) delete this;
    }
    int32_t getNbReference() const { return references; }

private:
    int32_t references = 1; // the creator's
};
