#pragma once
#include <functional>

#include "platform/CPlatformBase.h"

namespace varnel {

// The platform of the command-line front end: messages go to standard error;
// questions take their default answer (OK, or Cancel when there is one, so
// nothing is overwritten or discarded without a person saying so); file
// dialogs are never shown.
class CConsolePlatform : public CPlatformBase {
public:
    int MessageBox(const std::string& text, unsigned style) override;
    std::optional<CFileDialogResult> AskFileName(const CFileDialogRequest& request) override;
    std::optional<CFileFormatChoice> AskFileFormat(const CFileFormatRequest& request) override;
    std::unique_ptr<IProgress> CreateProgress(bool bShowClose) override;
    void Beep() override;

    // The answer to the File Format question: the command line sets it from
    // its options. Without one the file's own format is kept.
    using CFileFormatAnswer = std::function<std::optional<CFileFormatChoice>(const CFileFormatRequest&)>;
    // Installs an answer on the current platform (when it is a console
    // platform) for the scope's lifetime and restores the previous one, so an
    // answer that refers to its caller never outlives it.
    class CFileFormatAnswerScope {
    public:
        explicit CFileFormatAnswerScope(CFileFormatAnswer answer);
        ~CFileFormatAnswerScope();
        CFileFormatAnswerScope(const CFileFormatAnswerScope&) = delete;
        CFileFormatAnswerScope& operator=(const CFileFormatAnswerScope&) = delete;

    private:
        CConsolePlatform* m_pConsole;
        CFileFormatAnswer m_previous;
    };

protected:
    // The answer a question gets without a person: OK, or Cancel / No when
    // the question offers them.
    static int DefaultAnswer(unsigned style);

private:
    CFileFormatAnswer m_fileFormatAnswer;
};

} // namespace varnel
