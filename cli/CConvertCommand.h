#pragma once
#include "CCliCommand.h"
#include "data/CPodFileIO.h"
#include "platform/IPlatform.h"

namespace varnel {

class CCliArguments;
class CSignalFile;

// varnel-cli convert: reads a signal file with the File Format choices, or a
// VCD, sigrok session or CSV file, and writes its samples in the format the
// output's extension names (CPodFileIO). The samples are streamed, so files
// larger than memory convert too.
class CConvertCommand : public CCliCommand {
public:
    const char* Name() const override { return "convert"; }
    const char* Summary() const override { return "convert between .sig, .asc, .vcd, .sr and .csv files"; }
    const char* Help() const override;
    int Run(const std::vector<std::string>& args) override;

private:
    // The File Format choice the options make for a file with this header.
    CFileFormatChoice Choice(const CFileFormatRequest& request) const;
    int Write(CSignalFile& in, const std::string& out);
    // Reads a file of a format other than the signal file and saves it.
    int Interchange(const std::string& inPath, const std::string& outPath);
    int Save(const IPodSource& source, const std::string& outPath);
    // .sig and .asc hold one pod: without --pod, a source of several pods is
    // written one file per pod (OUT-P1.sig ...).
    int SavePerPod(const IPodSource& source, const std::string& outPath);
    int SaveOne(const IPodSource& source, const std::string& outPath);
    // A sigrok session into signal files: the samples go from the session
    // straight into the files (CSigrokToSignal), the same files Save writes.
    int SigrokToSignal(const std::string& inPath, const std::string& outPath);
    // OUT-P<pod>.ext of OUT.ext.
    static std::string PodPath(const std::string& outPath, int pod);
    static void PrintPodWritten(int count, int pod, int bits, const std::string& path);

    bool m_bFromStart = false;
    int m_nTo = -1;
    int m_nStartBit = 0;
    int m_nWidth = 0; // 0: the file's width
    int m_nReadOption = 2;
    int m_nBits = 0; // 0: the file's width
    bool m_bTimeColumn = false;
    bool m_bPodGiven = false;
    CPodSaveOptions m_save;
    CPodOpenOptions m_open;
};

} // namespace varnel
