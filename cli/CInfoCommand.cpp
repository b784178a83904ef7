/*
 * Implements the info command, which opens one signal file at 32 bits and prints every header
 * field on its own line as a name padded to 20 columns followed by the value. Text fields are
 * printed as strings, line-break words in hexadecimal, counts in decimal and clock values with %g.
 * The file length and the bytes per sample come last.
 */
#include "CInfoCommand.h"

#include <cstdio>

#include "CCliArguments.h"
#include "data/CSignalFile.h"

namespace varnel {

const char* CInfoCommand::Help() const
{
    return "Usage: varnel-cli info FILE.sig\n"
           "\n"
           "Prints every header field of a signal file by name, and the samples it holds.\n"
           "\n"
           "  --help         show this help\n";
}

int CInfoCommand::Run(const std::vector<std::string>& args)
{
    if (PrintHelpIfAsked(args))
        return ExitOk;
    // No value options or flags are declared, so any option besides --help fails the parse.
    CCliArguments a({}, {});
    if (!a.Parse(args))
        return UsageError(a.Error());
    if (a.Positional().size() != 1)
        return UsageError("give exactly one signal file");
    CSignalFile file;
    int result = file.Open(a.Positional()[0].c_str(), 32, false, false);
    if (result != CSignalFile::OpenOk)
        return OpenFailure(a.Positional()[0], result);
    Print(file);
    return ExitOk;
}

void CInfoCommand::Print(const CSignalFile& file)
{
    const CSignalHeader& h = file.m_header;
    auto text = [](const char* name, const std::string& v) { std::printf("%-20s %s\n", name, v.c_str()); };
    auto num = [](const char* name, long long v) { std::printf("%-20s %lld\n", name, v); };
    // Hexadecimal values are printed with at least four digits, zero-padded.
    auto hex = [](const char* name, unsigned long v) { std::printf("%-20s 0x%04lX\n", name, v); };
    auto real = [](const char* name, double v) { std::printf("%-20s %g\n", name, v); };
    text("szVersion", h.szVersion);
    hex("wCrLf1", h.wCrLf1);
    text("szChannel", h.szChannel);
    hex("wCrLf2", h.wCrLf2);
    text("szComment", h.szComment);
    hex("wCrLf3", h.wCrLf3);
    num("wEofMark", h.wEofMark);
    num("nRateIndex", h.nRateIndex);
    num("nChannelMode", h.nChannelMode);
    num("nPostTrigger", h.nPostTrigger);
    num("nTrigSlope", h.nTrigSlope);
    num("nTrigSource", h.nTrigSource);
    num("nTrigLevel", h.nTrigLevel);
    num("nSampleCount", h.nSampleCount);
    num("nStartAddress", h.nStartAddress);
    num("nTriggerAddress", h.nTriggerAddress);
    num("nEndAddress", h.nEndAddress);
    // The date word is split as packed: the year sits in bits 9 and up and is added to 1980, the
    // month in bits 5 to 8, and the day in bits 0 to 4.
    std::printf("%-20s 0x%04X (%04d-%02d-%02d)\n", "wDate", h.wDate, 1980 + (h.wDate >> 9), (h.wDate >> 5) & 15,
                h.wDate & 31);
    num("nTrigOption", h.nTrigOption);
    num("bInverted", h.bInverted);
    num("nBoardType", h.nBoardType);
    num("nFormatCode", h.nFormatCode);
    num("bMultipleRecord", h.bMultipleRecord);
    num("nSampleOffset", h.nSampleOffset);
    num("nSampleResolution", h.nSampleResolution);
    num("nSampleBits", h.nSampleBits);
    // The time word is split the same way: hours in bits 19 and up, minutes in bits 13 to 18,
    // seconds in bits 7 to 12, and the low 7 bits last.
    std::printf("%-20s 0x%08X (%02u:%02u:%02u.%02u)\n", "dwTime", h.dwTime, h.dwTime >> 19, (h.dwTime >> 13) & 63,
                (h.dwTime >> 7) & 63, h.dwTime & 127);
    num("nInputParam1", h.nInputParam1);
    num("nInputParam2", h.nInputParam2);
    real("fExtClockPeriod", h.fExtClockPeriod);
    real("fExtClockRate", h.fExtClockRate);
    num("nInputParam3", h.nInputParam3);
    num("nInputParam4", h.nInputParam4);
    num("nSampleOffset32", h.nSampleOffset32);
    num("nSampleResolution32", h.nSampleResolution32);
    text("szPadding", h.szPadding);
    num("file length", file.m_nFileLength);
    // This is the storage size the header implies for one sample, which can differ from
    // nSampleBits divided by 8.
    num("bytes per sample", h.StorageSize());
}

} // namespace varnel
