#pragma once
// Helpers the file tests share: signal files built byte by byte.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/CSignalHeader.h"

namespace varnel::test {

inline std::vector<uint8_t> HeaderBytes(const CSignalHeader& h)
{
    std::vector<uint8_t> bytes(CSignalHeader::Size);
    h.Encode(bytes.data());
    return bytes;
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A header for count samples of the given width, trigger at 0.
inline CSignalHeader MakeHeader(int bits, int count)
{
    CSignalHeader h;
    h.SetSampleFormat(bits);
    h.SetPatternAddresses(count);
    return h;
}

// Writes a signal file: header, then the data bytes as given.
inline void WriteSignalFile(const std::string& path, const CSignalHeader& h, const std::vector<uint8_t>& data)
{
    auto bytes = HeaderBytes(h);
    bytes.insert(bytes.end(), data.begin(), data.end());
    WriteBytes(path, bytes);
}

inline uint32_t Le32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

} // namespace varnel::test
