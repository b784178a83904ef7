#pragma once
#include <cstdint>

namespace varnel {

// The fixed waveforms a new pattern can be filled with. Each is defined on the
// raw sample words of the pattern's width: their bit patterns are what the
// output board emits.
class CPatternSynthesizer {
public:
    // Fills samples 0..length-1 of zeroed memory with the waveform of kind
    // (1 Sine wave, 2 Triangle, 3 Square, 4 TTL, 5 Counter). Kind 0 and
    // widths other than 8, 12, 16, 24 and 32 leave the samples 0.
    static void Fill(uint8_t* data, int length, int bits, int kind);

private:
    static void Sine(uint8_t* data, int n, int bits, int bytes);
    static void Triangle(uint8_t* data, int n, int bits, int bytes);
    static void Halves(uint8_t* data, int n, int bytes, uint32_t low, uint32_t high);
    static void Counter(uint8_t* data, int n, int bits, int bytes);
};

} // namespace varnel
