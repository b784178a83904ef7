#pragma once
// The platform of the fuzz targets: answers every question at once and
// silently; the File Format question is answered with a choice the target
// sets from its input.
#include "platform/CPlatformBase.h"

namespace varnel {

class CFuzzPlatform : public CPlatformBase {
public:
    int MessageBox(const std::string&, unsigned) override { return IDOK; }
    std::optional<CFileDialogResult> AskFileName(const CFileDialogRequest&) override { return std::nullopt; }
    std::optional<CFileFormatChoice> AskFileFormat(const CFileFormatRequest&) override { return m_choice; }
    std::unique_ptr<IProgress> CreateProgress(bool) override { return std::make_unique<CSilentProgress>(); }
    void Beep() override {}

    std::optional<CFileFormatChoice> m_choice;

private:
    class CSilentProgress : public IProgress {
    public:
        void SetTitle(const std::string&) override {}
        void SetMessage(const std::string&, bool) override {}
        void SetRange(int, int) override {}
        void SetPos(int) override {}
        void Close(int) override {}
    };
};

} // namespace varnel
