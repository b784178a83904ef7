#pragma once
#include <map>

#include "platform/IPlatform.h"

namespace varnel {

// The operating-system half of the platform, on POSIX: clock, libraries,
// temporary files, free space, error texts, and an in-memory profile and
// clipboard. The concrete platforms add the questions to the user.
class CPlatformBase : public IPlatform {
public:
    uint32_t GetTickCount() override;
    void Sleep(uint32_t ms) override;

    int GetProfileInt(const std::string& section, const std::string& key, int nDefault) override;
    void WriteProfileInt(const std::string& section, const std::string& key, int value) override;
    std::string GetProfileString(const std::string& section, const std::string& key) override;
    void WriteProfileString(const std::string& section, const std::string& key, const std::string& value) override;

    void SetClipboardBlock(const std::string& format, const std::vector<uint8_t>& data,
                           const std::string& text) override;
    std::optional<std::vector<uint8_t>> GetClipboardBlock(const std::string& format) override;
    std::optional<std::string> GetClipboardText() override;
    bool HasClipboardData(const std::string& format) override;
    // Text another program put on the clipboard (the block is gone).
    void SetClipboardText(const std::string& text);

    std::string DriverDirectory() override;
    void* LoadLibrary(const std::string& path) override;
    void* GetProcAddress(void* library, const char* name) override;
    void FreeLibrary(void* library) override;

    std::string CreateTempFile(const std::string& prefix) override;
    uint64_t FreeDiskSpace(const std::string& path) override;
    std::string VolumeRoot(const std::string& path) override;
    bool OpenDocument(const std::string& path) override;
    // Without a window there is nothing to show help in.
    void ShowHelpTopic(int) override {}
    std::string ErrorText(int error) override;
    std::string ApplicationDirectory() override;

    int CreateUnnamedFile(const std::string& dir) override;
    int64_t WriteFile(int fd, const void* data, size_t n, int64_t offset) override;

private:
    std::map<std::string, int> m_profile;
    std::map<std::string, std::string> m_profileText;
    std::map<std::string, std::vector<uint8_t>> m_clipboard;
};

} // namespace varnel
