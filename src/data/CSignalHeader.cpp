/*
 * Converts the file's 512-byte header between its raw bytes and named fields at fixed byte
 * offsets. Decode keeps a copy of the whole block in m_aRaw, and Encode starts from that copy
 * before writing the fields over it, so bytes that no field covers come back out unchanged. The
 * setters keep related fields consistent: sample width with format code, offset and resolution;
 * the count with the trigger and end addresses; the clock rate with its period; and trigger values
 * within the ranges IsValid accepts.
 */
#include "data/CSignalHeader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/SampleFormat.h"

namespace varnel {

namespace {

uint16_t Get16(const uint8_t* b, int at)
{
    return SampleFormat::Load16(b + at);
}
uint32_t Get32(const uint8_t* b, int at)
{
    return SampleFormat::Load32(b + at);
}
void Put16(uint8_t* b, int at, uint16_t v)
{
    SampleFormat::Store16(b + at, v);
}
void Put32(uint8_t* b, int at, uint32_t v)
{
    SampleFormat::Store32(b + at, v);
}

// A NUL-terminated text field of size bytes; a field without terminator is
// taken whole.
std::string GetText(const uint8_t* b, int at, int size)
{
    const auto* p = reinterpret_cast<const char*>(b + at);
    return std::string(p, strnlen(p, static_cast<size_t>(size)));
}

// Writes the text and zero-fills the rest; the last byte stays a terminator.
void PutText(uint8_t* b, int at, int size, const std::string& text)
{
    std::memset(b + at, 0, static_cast<size_t>(size));
    std::memcpy(b + at, text.data(), std::min(text.size(), static_cast<size_t>(size - 1)));
}

float GetFloat(const uint8_t* b, int at)
{
    return SampleFormat::LoadFloat(b + at);
}
void PutFloat(uint8_t* b, int at, float f)
{
    SampleFormat::StoreFloat(b + at, f);
}

} // namespace

CSignalHeader::CSignalHeader()
{
    // Reserved bytes that no field maps are zero, except the two words set to 1 below. Encode
    // keeps them because it starts from m_aRaw.
    std::memset(m_aRaw, 0, sizeof m_aRaw);
    // Reserved words whose default is 1.
    Put16(m_aRaw, 305, 1);
    Put16(m_aRaw, 307, 1);
    szVersion = "SS V.3.00";
    wCrLf1 = wCrLf2 = wCrLf3 = 0x0A0D;
    szChannel = "CH_A";
    szComment = DefaultComment;
    wEofMark = 26;
    nRateIndex = 0;
    nChannelMode = 2;
    nPostTrigger = 0;
    nTrigSlope = 1;
    nTrigSource = 4;
    nTrigLevel = 128;
    nSampleCount = 0;
    nStartAddress = 0;
    nTriggerAddress = 0;
    nEndAddress = 0;
    nReserved325 = 0;
    wDate = 0;
    nReserved329 = 1;
    nTrigOption = 1;
    bInverted = 0;
    nBoardType = 0;
    nFormatCode = 3;
    bMultipleRecord = 0;
    nSampleOffset = 0;
    nSampleResolution = 0;
    nSampleBits = 32;
    dwTime = 0;
    nInputParam1 = nInputParam2 = nInputParam3 = 0;
    nInputParam4 = 0;
    fExtClockPeriod = fExtClockRate = 0.0f;
    nSampleOffset32 = 0;
    nSampleResolution32 = 0;
    szPadding = "Beginning of padding.";
}

void CSignalHeader::Decode(const uint8_t* b)
{
    // Copying first keeps the unmapped gaps, such as 305..312 and 333, so that a header read and
    // written again keeps those bytes.
    std::memcpy(m_aRaw, b, Size);
    szVersion = GetText(b, 0, 14);
    wCrLf1 = Get16(b, 14);
    szChannel = GetText(b, 16, 9);
    wCrLf2 = Get16(b, 25);
    szComment = GetText(b, 27, 256);
    wCrLf3 = Get16(b, 283);
    wEofMark = static_cast<int16_t>(Get16(b, 285));
    // The 16-bit words are cast to int16_t, so a stored 0xFFFF reads as -1.
    nRateIndex = static_cast<int16_t>(Get16(b, 287));
    nChannelMode = static_cast<int16_t>(Get16(b, 289));
    nPostTrigger = static_cast<int32_t>(Get32(b, 291));
    nTrigSlope = static_cast<int16_t>(Get16(b, 295));
    nTrigSource = static_cast<int16_t>(Get16(b, 297));
    nTrigLevel = static_cast<int16_t>(Get16(b, 299));
    nSampleCount = static_cast<int32_t>(Get32(b, 301));
    nStartAddress = static_cast<int32_t>(Get32(b, 313));
    nTriggerAddress = static_cast<int32_t>(Get32(b, 317));
    nEndAddress = static_cast<int32_t>(Get32(b, 321));
    nReserved325 = static_cast<int16_t>(Get16(b, 325));
    wDate = Get16(b, 327);
    nReserved329 = static_cast<int16_t>(Get16(b, 329));
    nTrigOption = static_cast<int16_t>(Get16(b, 331));
    bInverted = static_cast<int16_t>(Get16(b, 335));
    nBoardType = static_cast<int16_t>(Get16(b, 337));
    nFormatCode = static_cast<int16_t>(Get16(b, 339));
    bMultipleRecord = static_cast<int16_t>(Get16(b, 341));
    nSampleOffset = static_cast<int16_t>(Get16(b, 345));
    nSampleResolution = static_cast<int16_t>(Get16(b, 347));
    nSampleBits = static_cast<int16_t>(Get16(b, 349));
    dwTime = Get32(b, 351);
    nInputParam1 = static_cast<int16_t>(Get16(b, 355));
    nInputParam2 = static_cast<int16_t>(Get16(b, 357));
    fExtClockPeriod = GetFloat(b, 359);
    fExtClockRate = GetFloat(b, 363);
    nInputParam3 = static_cast<int16_t>(Get16(b, 371));
    nInputParam4 = static_cast<int32_t>(Get32(b, 373));
    nSampleOffset32 = static_cast<int32_t>(Get32(b, 385));
    nSampleResolution32 = static_cast<int32_t>(Get32(b, 389));
    szPadding = GetText(b, 393, 119);
}

void CSignalHeader::Encode(uint8_t* b) const
{
    std::memcpy(b, m_aRaw, Size);
    PutText(b, 0, 14, szVersion);
    Put16(b, 14, wCrLf1);
    PutText(b, 16, 9, szChannel);
    Put16(b, 25, wCrLf2);
    PutText(b, 27, 256, szComment);
    Put16(b, 283, wCrLf3);
    Put16(b, 285, static_cast<uint16_t>(wEofMark));
    Put16(b, 287, static_cast<uint16_t>(nRateIndex));
    Put16(b, 289, static_cast<uint16_t>(nChannelMode));
    Put32(b, 291, static_cast<uint32_t>(nPostTrigger));
    Put16(b, 295, static_cast<uint16_t>(nTrigSlope));
    Put16(b, 297, static_cast<uint16_t>(nTrigSource));
    Put16(b, 299, static_cast<uint16_t>(nTrigLevel));
    Put32(b, 301, static_cast<uint32_t>(nSampleCount));
    Put32(b, 313, static_cast<uint32_t>(nStartAddress));
    Put32(b, 317, static_cast<uint32_t>(nTriggerAddress));
    Put32(b, 321, static_cast<uint32_t>(nEndAddress));
    Put16(b, 325, static_cast<uint16_t>(nReserved325));
    Put16(b, 327, wDate);
    Put16(b, 329, static_cast<uint16_t>(nReserved329));
    Put16(b, 331, static_cast<uint16_t>(nTrigOption));
    Put16(b, 335, static_cast<uint16_t>(bInverted));
    Put16(b, 337, static_cast<uint16_t>(nBoardType));
    Put16(b, 339, static_cast<uint16_t>(nFormatCode));
    Put16(b, 341, static_cast<uint16_t>(bMultipleRecord));
    Put16(b, 345, static_cast<uint16_t>(nSampleOffset));
    Put16(b, 347, static_cast<uint16_t>(nSampleResolution));
    Put16(b, 349, static_cast<uint16_t>(nSampleBits));
    Put32(b, 351, dwTime);
    Put16(b, 355, static_cast<uint16_t>(nInputParam1));
    Put16(b, 357, static_cast<uint16_t>(nInputParam2));
    PutFloat(b, 359, fExtClockPeriod);
    PutFloat(b, 363, fExtClockRate);
    Put16(b, 371, static_cast<uint16_t>(nInputParam3));
    Put32(b, 373, static_cast<uint32_t>(nInputParam4));
    Put32(b, 385, static_cast<uint32_t>(nSampleOffset32));
    Put32(b, 389, static_cast<uint32_t>(nSampleResolution32));
    PutText(b, 393, 119, szPadding);
}

bool CSignalHeader::IsValid() const
{
    // Only the three separator words, the end mark and three small ranges are checked. Addresses,
    // counts and sample format are accepted as stored.
    return wCrLf1 == 0x0A0D && wCrLf2 == 0x0A0D && wCrLf3 == 0x0A0D && wEofMark == 26 && nChannelMode >= 0 &&
           nChannelMode <= 255 && nTrigSlope >= 0 && nTrigSlope <= 15 && nTrigSource >= 0 && nTrigSource <= 255;
}

int CSignalHeader::StorageSize() const
{
    // The resolution tests also size files whose nSampleBits was not set. A header with resolution
    // 128 gives 1 byte, and one with 2048 gives 2, whatever its bit count.
    if (nSampleBits == 8 || nSampleResolution == 128)
        return 1;
    if (nSampleBits == 12 || nSampleBits == 16 || nSampleResolution == 2048)
        return 2;
    // Every other header gives 4 bytes. For example, bits 14 with resolution 8192 (as
    // SetSampleFormat(14) leaves it) matches neither test above and gives 4.
    return 4;
}

void CSignalHeader::SetSampleFormat(int bits)
{
    // For a width other than 8, 12, 14, 16, 24 or 32, only nSampleBits changes and the format
    // fields stay as they were.
    nSampleBits = static_cast<int16_t>(bits);
    if (bits == 8) {
        nFormatCode = 0;
        nSampleOffset = 127;
        nSampleResolution = 128;
    } else if (bits == 12 || bits == 14 || bits == 16) {
        nFormatCode = 1;
        nSampleOffset = -1;
        // Resolution is half the value range: 12 bits gives 1 << 11 = 2048, the value StorageSize
        // maps to 2 bytes.
        nSampleResolution = static_cast<int16_t>(1u << (bits - 1));
    } else if (bits == 24 || bits == 32) {
        nFormatCode = 3;
        nSampleOffset = 0;
        nSampleResolution = 0;
        nSampleOffset32 = 0;
        nSampleResolution32 = static_cast<int32_t>(1u << (bits - 1));
    }
}

void CSignalHeader::SetPatternAddresses(int count)
{
    // Every sample counts as post-trigger, with the trigger at address 0. A count of 0 gives an
    // end address of -1, and nStartAddress is left as it was.
    nSampleCount = count;
    nPostTrigger = count;
    nTriggerAddress = 0;
    nEndAddress = count - 1;
    bMultipleRecord = 0;
}

void CSignalHeader::SetCaptureAddresses(int count, int pretrigger)
{
    SetPatternAddresses(count);
    // The trigger is clamped into 0..count. For example, count 1000 with pretrigger 1500 gives a
    // trigger of 1000 and a post-trigger of 0. A negative count clamps the trigger to 0.
    nTriggerAddress = std::clamp(pretrigger, 0, std::max(count, 0));
    nPostTrigger = count - nTriggerAddress;
}

void CSignalHeader::SetExternalClockPeriod(double seconds)
{
    // Negative, zero and NaN periods fail the first test. A period so short that its rate would
    // not fit in a float fails the second. Either way nothing changes.
    if (!(seconds > 0) || !(1.0 / seconds < 3.4e38))
        return;
    nRateIndex = ExternalClockIndex;
    fExtClockRate = static_cast<float>(1.0 / seconds);
    fExtClockPeriod = static_cast<float>(seconds);
}

double CSignalHeader::ExternalClockPeriod() const
{
    // The period comes from the stored rate, not from fExtClockPeriod. A rate of 1e6 gives 1e-6 s,
    // and any other rate index gives 0.
    if (nRateIndex != ExternalClockIndex || !(fExtClockRate > 0) || !std::isfinite(fExtClockRate))
        return 0;
    return 1.0 / double(fExtClockRate);
}

void CSignalHeader::SetTrigger(int slope, int source, int level, int option)
{
    // The slope and source are forced into the ranges IsValid checks. A slope of 20 becomes 1, and
    // a source of 300 becomes 300 & 0xFF = 44 (-1 becomes 255). The level and option are stored
    // without checks.
    nTrigSlope = static_cast<int16_t>(slope >= 0 && slope <= 15 ? slope : 1);
    nTrigSource = static_cast<int16_t>(source >= 0 && source <= 255 ? source : source & 0xFF);
    nTrigLevel = static_cast<int16_t>(level);
    nTrigOption = static_cast<int16_t>(option);
}

uint16_t CSignalHeader::DosDate(int year, int month, int day)
{
    // Years since 1980 go in bits 9 and up, the month in bits 5..8 and the day in bits 0..4.
    // Nothing is range-checked, so a day of 32 carries into the month bits.
    return static_cast<uint16_t>((year - 1980) * 512 + month * 32 + day);
}

uint32_t CSignalHeader::DosTime(int hour, int minute, int second, int hundredths)
{
    // The hour goes in bits 19 and up, minutes in bits 13..18, seconds in bits 7..12 and
    // hundredths in bits 0..6 (99 fits in 7 bits). Fields are joined with OR and not masked, so a
    // value too large for its field overlaps the next one.
    return uint32_t(hour) << 19 | uint32_t(minute) << 13 | uint32_t(second) << 7 | uint32_t(hundredths);
}

} // namespace varnel
