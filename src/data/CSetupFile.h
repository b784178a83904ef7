#pragma once
#include <string>

namespace varnel {

class ISetupInputBoard;
class ISetupOptions;
class ISetupOutputBoard;
class ISetupPane;
class CSetupReader;
class CSetupWriter;

// Who owns the values of a setup file. The boards are null when the system
// has no board of that kind; their sections are then written empty and not
// read.
struct CSetupParticipants {
    ISetupOptions* pOptions = nullptr;
    ISetupPane* pOutputPane = nullptr;
    ISetupPane* pInputPane = nullptr;
    ISetupOutputBoard* pOutputBoard = nullptr;
    ISetupInputBoard* pInputBoard = nullptr;
};

// Saves and loads the working configuration as a setup file (".set").
class CSetupFile {
public:
    enum : int { LoadOk = 61250, LoadFailed = 61251, LoadCancelled = 61252, LoadNotSetupFile = 61257 };
    static constexpr const char* DefaultName = "Varnel.set";
    static constexpr size_t MaxFileBytes = 16 * 1024 * 1024;

    // Asks for the name when path is empty or saveAs is set (path receives
    // the choice) and writes the file; it replaces an existing one only when
    // complete. FALSE when cancelled or not written (with a message).
    static bool Save(std::string& path, bool saveAs, const CSetupParticipants& from);
    // Asks for the file (pre-filled with path, which receives the choice),
    // reads it and applies every key found. Returns the string id of the
    // outcome; LoadCancelled has no message.
    static int Load(std::string& path, const CSetupParticipants& to);

    // The text of a setup file for the participants' current values.
    static std::string Compose(const std::string& path, const CSetupParticipants& from);
    // Applies the keys of a setup text; LoadNotSetupFile when it is not one.
    static int Apply(const std::string& text, const CSetupParticipants& to);

private:
    static void WritePane(CSetupWriter& w, const ISetupPane* pane, bool output);
    static void WriteOutputBoard(CSetupWriter& w, const ISetupOutputBoard& board);
    static void WriteInputBoard(CSetupWriter& w, const ISetupInputBoard& board);
    static void ReadPane(const CSetupReader& r, const char* section, ISetupPane& pane);
    static void ReadOutputBoard(const CSetupReader& r, ISetupOutputBoard& board);
    static void ReadInputBoard(const CSetupReader& r, ISetupInputBoard& board);
};

} // namespace varnel
