#pragma once
#include <cstdint>
#include <string>

namespace varnel {

// The 512-byte header of a signal file. Every field is read from and written
// to its own byte offset, little-endian; bytes that carry no named field
// (reserved words) are kept as they were read, so a header read and written
// back keeps them.
class CSignalHeader {
public:
    static constexpr int Size = 512;

    // The default header of a new file.
    CSignalHeader();

    // Takes the fields from 512 bytes / writes them into 512 bytes.
    void Decode(const uint8_t* bytes);
    void Encode(uint8_t* bytes) const;

    // TRUE when the line marks, the end-of-text mark and the channel mode,
    // trigger slope and trigger source ranges are those of a signal file.
    bool IsValid() const;

    // Bytes one stored sample occupies: 1, 2 or 4 (from nSampleBits and
    // nSampleResolution).
    int StorageSize() const;

    // Fills the sample format fields for data of the given width: the format
    // code, the sample offset and resolution (and their 32-bit pair).
    void SetSampleFormat(int bits);
    // Addresses of a block of count samples from index 0 with no pretrigger,
    // as the pattern writers store them.
    void SetPatternAddresses(int count);
    // Addresses of a block of count samples from index 0 whose first
    // pretrigger samples come before the trigger (clamped to 0..count).
    void SetCaptureAddresses(int count, int pretrigger);
    // The sample period of data taken on the external clock (clock entry
    // ExternalClockIndex): the clock index and the external clock rate and
    // period fields, as an input board writes them for that clock. Nothing
    // is set for a period of 0 or less.
    void SetExternalClockPeriod(double seconds);
    // The period SetExternalClockPeriod stored; 0 when the header does not
    // name the external clock or holds no rate.
    double ExternalClockPeriod() const;
    static constexpr int ExternalClockIndex = 47;
    // The trigger fields a board writes. A slope or source the reader would
    // refuse (slope outside 0..15, source outside 0..255) is stored as the
    // board uses it: slope 1, the source's low byte (0x1001, a manual
    // trigger, runs as source 1).
    void SetTrigger(int slope, int source, int level, int option);

    // The date and time words of a header write.
    static uint16_t DosDate(int year, int month, int day);
    static uint32_t DosTime(int hour, int minute, int second, int hundredths);

    std::string szVersion;       // 0, 14 bytes
    uint16_t wCrLf1;             // 14
    std::string szChannel;       // 16, 9 bytes
    uint16_t wCrLf2;             // 25
    std::string szComment;       // 27, 256 bytes
    uint16_t wCrLf3;             // 283
    int16_t wEofMark;            // 285
    int16_t nRateIndex;          // 287
    int16_t nChannelMode;        // 289
    int32_t nPostTrigger;        // 291
    int16_t nTrigSlope;          // 295
    int16_t nTrigSource;         // 297
    int16_t nTrigLevel;          // 299
    int32_t nSampleCount;        // 301
    int32_t nStartAddress;       // 313
    int32_t nTriggerAddress;     // 317
    int32_t nEndAddress;         // 321
    int16_t nReserved325;        // 325, cleared with the time stamp
    uint16_t wDate;              // 327
    int16_t nReserved329;        // 329, 1 (the input board writes 1 explicitly)
    int16_t nTrigOption;         // 331
    int16_t bInverted;           // 335
    int16_t nBoardType;          // 337
    int16_t nFormatCode;         // 339
    int16_t bMultipleRecord;     // 341
    int16_t nSampleOffset;       // 345
    int16_t nSampleResolution;   // 347
    int16_t nSampleBits;         // 349
    uint32_t dwTime;             // 351
    int16_t nInputParam1;        // 355
    int16_t nInputParam2;        // 357
    float fExtClockPeriod;       // 359
    float fExtClockRate;         // 363
    int16_t nInputParam3;        // 371
    int32_t nInputParam4;        // 373
    int32_t nSampleOffset32;     // 385
    int32_t nSampleResolution32; // 389
    std::string szPadding;       // 393, 119 bytes

    static constexpr const char* DefaultComment = "Varnel signal file. The default file type is 32 bits.";

private:
    uint8_t m_aRaw[Size]; // the bytes as read; reserved words come from here
};

} // namespace varnel
