/*
 * Serves the command-line front end. Messages go to standard error and take DefaultAnswer, file
 * dialogs return no choice, and progress is discarded. The File Format question is answered by
 * whatever callback a CFileFormatAnswerScope has installed, or by nothing.
 */
#include "platform/CConsolePlatform.h"

#include <cstdio>

namespace varnel {

namespace {

// Progress on the console is silent: each command prints its own result.
class CConsoleProgress : public IProgress {
public:
    void SetTitle(const std::string&) override {}
    void SetMessage(const std::string&, bool) override {}
    void SetRange(int, int) override {}
    void SetPos(int) override {}
    void Close(int) override {}
};

} // namespace

int CConsolePlatform::MessageBox(const std::string& text, unsigned style)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    return DefaultAnswer(style);
}

int CConsolePlatform::DefaultAnswer(unsigned style)
{
    // Only the button set counts, since the icon bits are masked off. MB_YESNOCANCEL gives
    // IDCANCEL, MB_YESNO gives IDNO, and any other set gives IDOK.
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    default:
        return IDOK;
    }
}

std::optional<CFileDialogResult> CConsolePlatform::AskFileName(const CFileDialogRequest&)
{
    return std::nullopt;
}

CConsolePlatform::CFileFormatAnswerScope::CFileFormatAnswerScope(CFileFormatAnswer answer)
    : m_pConsole(dynamic_cast<CConsolePlatform*>(&Platform()))
{
    // The cast yields null when the current platform is not a console one, and the scope then
    // changes nothing, here or in its destructor.
    if (m_pConsole) {
        // The old answer is kept so that nested scopes unwind in reverse order.
        m_previous = std::move(m_pConsole->m_fileFormatAnswer);
        m_pConsole->m_fileFormatAnswer = std::move(answer);
    }
}

CConsolePlatform::CFileFormatAnswerScope::~CFileFormatAnswerScope()
{
    if (m_pConsole)
        m_pConsole->m_fileFormatAnswer = std::move(m_previous);
}

std::optional<CFileFormatChoice> CConsolePlatform::AskFileFormat(const CFileFormatRequest& request)
{
    // The command line passes its read options through the answer it set.
    if (m_fileFormatAnswer)
        return m_fileFormatAnswer(request);
    return std::nullopt;
}

std::unique_ptr<IProgress> CConsolePlatform::CreateProgress(bool)
{
    return std::make_unique<CConsoleProgress>();
}

void CConsolePlatform::Beep()
{
    std::fputc('\a', stderr);
}

} // namespace varnel
