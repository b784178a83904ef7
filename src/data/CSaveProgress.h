#pragma once
#include <cstdint>
#include <memory>

namespace varnel {

class IProgress;

// The progress window of a save of sample data: no Close button, title
// "Saving file to disk.  Please wait...", range 0..100, and the message
// "<done> K of <total> K saved, Time used = …" with the time since the
// window opened. It closes one second after Finish, so that the last
// message can be read.
class CSaveProgress {
public:
    explicit CSaveProgress(uint64_t totalBytes);
    ~CSaveProgress();
    CSaveProgress(const CSaveProgress&) = delete;
    CSaveProgress& operator=(const CSaveProgress&) = delete;

    // done of total samples are saved, doneBytes of the file are written.
    void Step(int64_t done, int64_t total, uint64_t doneBytes);
    // The save ended: position 100, the total against the total.
    void Finish();
    // The save failed: the window closes at once (its error message follows).
    void Abandon();

    // Percentage of done in total; a save of nothing counts as complete.
    static int Percent(int64_t done, int64_t total);

private:
    void ShowMessage(uint64_t doneBytes);

    std::unique_ptr<IProgress> m_pProgress;
    uint64_t m_nTotalBytes;
    uint32_t m_nStart;
};

} // namespace varnel
