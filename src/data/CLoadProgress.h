#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace varnel {

class IProgress;

// The progress window of a read of a foreign file that expands into many
// samples, for the scope of the load. Every CPodFileBuilder at work while it
// lives reports the samples it has written; the window, with Cancel, opens
// once a load reaches ShowAtSamples (or reserves as many), so small files
// show none. After Cancel, Step answers false and the load stops: its
// temporary files are unnamed, so nothing of it is left.
class CLoadProgress {
public:
    static constexpr int64_t ShowAtSamples = int64_t(1) << 20;

    // name: the file being read, shown in the window's title.
    explicit CLoadProgress(std::string name);
    ~CLoadProgress();
    CLoadProgress(const CLoadProgress&) = delete;
    CLoadProgress& operator=(const CLoadProgress&) = delete;

    // The load in progress, or null.
    static CLoadProgress* Current();

    // done samples of total (0: not known in advance) are written. False
    // once Cancel was pressed.
    bool Step(int64_t done, int64_t total);
    bool IsCancelled() const { return m_bCancelled; }
    // The text a load stopped by Cancel fails with.
    static const char* CancelledText() { return "the load was cancelled; nothing was loaded"; }

private:
    std::string m_strName;
    std::unique_ptr<IProgress> m_pProgress;
    bool m_bCancelled = false;
    CLoadProgress* m_pPrevious;
};

} // namespace varnel
