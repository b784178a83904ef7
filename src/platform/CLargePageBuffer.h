#pragma once
#include <cstddef>
#include <cstdint>

namespace varnel {

// Memory for a large block, in pages of the system's large size where it
// gives them (transparent huge pages): filling a 16 MB block then costs a
// few page faults, not thousands, which on a virtual machine is much of the
// time of filling it. Grows without keeping its bytes; new memory reads as
// zeros.
class CLargePageBuffer {
public:
    CLargePageBuffer() = default;
    CLargePageBuffer(const CLargePageBuffer&) = delete;
    CLargePageBuffer& operator=(const CLargePageBuffer&) = delete;
    ~CLargePageBuffer() { Release(); }

    // Room for bytes (at least 1); false when there is no memory for it.
    bool Reserve(size_t bytes);
    uint8_t* Data() const { return m_pData; }

private:
    static constexpr size_t LargePage = size_t(2) << 20;
    void Release();

    uint8_t* m_pData = nullptr;
    size_t m_nCapacity = 0;
};

} // namespace varnel
