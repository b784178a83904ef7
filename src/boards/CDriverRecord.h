#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/SampleFormat.h"

namespace varnel {

// A driver record (the input board's information record, the output board's
// settings record): raw bytes that belong to the driver, of which the
// application reads and writes a few fields by byte offset, little-endian.
// Every access is range-checked: a field that does not lie wholly inside the
// record reads as 0 and is not written.
class CDriverRecord {
public:
    explicit CDriverRecord(size_t size) : m_aBytes(size, 0) {}

    size_t Size() const { return m_aBytes.size(); }
    uint8_t* Data() { return m_aBytes.data(); }
    const uint8_t* Data() const { return m_aBytes.data(); }
    void Clear() { std::fill(m_aBytes.begin(), m_aBytes.end(), uint8_t(0)); }
    void CopyFrom(const CDriverRecord& other)
    {
        const size_t n = std::min(Size(), other.Size());
        std::memcpy(Data(), other.Data(), n);
    }

    uint16_t GetU16(size_t offset) const { return static_cast<uint16_t>(Get(offset, 2)); }
    int16_t GetI16(size_t offset) const { return static_cast<int16_t>(GetU16(offset)); }
    uint32_t GetU32(size_t offset) const { return Get(offset, 4); }
    int32_t GetI32(size_t offset) const { return static_cast<int32_t>(GetU32(offset)); }
    float GetF32(size_t offset) const { return std::bit_cast<float>(GetU32(offset)); }

    void SetU16(size_t offset, uint16_t value) { Set(offset, 2, value); }
    void SetI16(size_t offset, int value) { Set(offset, 2, static_cast<uint16_t>(value)); }
    void SetU32(size_t offset, uint32_t value) { Set(offset, 4, value); }
    void SetI32(size_t offset, int32_t value) { Set(offset, 4, static_cast<uint32_t>(value)); }
    void SetF32(size_t offset, float value) { Set(offset, 4, std::bit_cast<uint32_t>(value)); }

private:
    uint32_t Get(size_t offset, size_t width) const
    {
        if (offset > m_aBytes.size() || width > m_aBytes.size() - offset)
            return 0;
        return SampleFormat::Load(m_aBytes.data() + offset, static_cast<int>(width));
    }
    void Set(size_t offset, size_t width, uint32_t value)
    {
        if (offset > m_aBytes.size() || width > m_aBytes.size() - offset)
            return;
        SampleFormat::Store(m_aBytes.data() + offset, static_cast<int>(width), value);
    }

    std::vector<uint8_t> m_aBytes;
};

} // namespace varnel
