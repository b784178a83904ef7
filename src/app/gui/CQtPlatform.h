#pragma once
#include "app/CNoticeQueue.h"
#include "platform/CPlatformBase.h"

namespace varnel {

// The platform of the window application: Qt message boxes and file dialogs,
// the desktop clipboard, a settings-backed profile and the desktop's opener.
class CQtPlatform : public CPlatformBase {
public:
    int MessageBox(const std::string& text, unsigned style) override;
    std::optional<CFileDialogResult> AskFileName(const CFileDialogRequest& request) override;
    std::optional<CFileFormatChoice> AskFileFormat(const CFileFormatRequest& request) override;
    std::unique_ptr<IProgress> CreateProgress(bool bShowClose) override;
    void Beep() override;

    int GetProfileInt(const std::string& section, const std::string& key, int nDefault) override;
    void WriteProfileInt(const std::string& section, const std::string& key, int value) override;
    std::string GetProfileString(const std::string& section, const std::string& key) override;
    void WriteProfileString(const std::string& section, const std::string& key, const std::string& value) override;

    void SetClipboardBlock(const std::string& format, const std::vector<uint8_t>& data,
                           const std::string& text) override;
    std::optional<std::vector<uint8_t>> GetClipboardBlock(const std::string& format) override;
    std::optional<std::string> GetClipboardText() override;
    bool HasClipboardData(const std::string& format) override;

    // Every help topic opens the manual, at its start: the desktop's PDF
    // viewers take no section to open at.
    void ShowHelpTopic(int topic) override;
    bool OpenDocument(const std::string& path) override;

    // While a sink is set, messages that only inform (a lone OK button) are
    // added to it instead of shown, so that a batch of work can report its
    // failures together; nullptr shows them again.
    void CollectMessages(std::vector<std::string>* pSink) { m_pCollected = pSink; }
    // Notices raised from now on wait (each text once) until ShowHeldNotices.
    void HoldNotices() { m_notices.Hold(); }
    // Shows the notices held since HoldNotices, and shows later ones at once.
    void ShowHeldNotices();

private:
    int ShowMessageBox(const std::string& text, unsigned style);

    std::vector<std::string>* m_pCollected = nullptr;
    CNoticeQueue m_notices;
};

} // namespace varnel
