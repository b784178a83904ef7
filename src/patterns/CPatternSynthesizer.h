#pragma once
#include <cstdint>

namespace varnel {

// The fixed waveforms a new pattern can be filled with. Each is defined on the
// raw sample words of the pattern's width: their bit patterns are what the
// output board emits. A synthesizer makes one pattern's samples in order, in
// pieces of any size, so a pattern of any length can be written in blocks of
// constant memory; the samples are the same whatever the pieces.
class CPatternSynthesizer {
public:
    // A pattern of length samples of the width bits and the kind (1 Sine
    // wave, 2 Triangle, 3 Square, 4 TTL, 5 Counter). Kind 0 and widths other
    // than 8, 12, 16, 24 and 32 give samples 0.
    CPatternSynthesizer(int length, int bits, int kind);

    // Writes the next count samples (words of the width's bytes) into data;
    // samples past the pattern's length are 0.
    void Generate(uint8_t* data, int count);
    // Samples made so far.
    int64_t Position() const { return m_nNext; }

    // Fills samples 0..length-1 of zeroed memory with the waveform of kind.
    static void Fill(uint8_t* data, int length, int bits, int kind);

private:
    uint32_t Sample(int64_t i);
    // Makes the next count samples, all within the pattern, in words of
    // Bytes; m_nNext is left for the caller to move on.
    template <int Bytes> void GenerateWords(uint8_t* data, int count);

    int m_nLength;
    int m_nBits;
    int m_nKind;
    int m_nBytes;
    int64_t m_nNext = 0;
    // Triangle: the running level, summed sample by sample as it always was.
    double m_dLevel = 0.0;
};

} // namespace varnel
