// The board memory of the sigrok input driver: the samples of one capture,
// laid out as the application reads board memory. The trigger sample sits
// at address P (the pretrigger), the P samples before it below, the D
// samples from it on above. Before the trigger only the last P samples are
// kept (a ring), so the memory never holds more than P + D samples.
#pragma once
#include <cstdint>
#include <vector>

namespace sorelsigrok {

class CCaptureMemory {
public:
    // Empties the memory for a capture of pretrigger samples before the
    // trigger and depth samples from it on.
    void Start(int32_t pretrigger, int32_t depth);
    // Takes the next sample; FALSE once the capture is full (the sample is
    // then dropped).
    bool Push(uint32_t value);
    // The next sample pushed is the trigger sample.
    void Trigger();
    bool Triggered() const { return m_bTriggered; }
    bool Full() const { return m_bTriggered && static_cast<int64_t>(m_aPost.size()) >= m_nDepth; }
    // Samples seen before the trigger (all of them, not only those kept).
    int64_t SeenBefore() const { return m_nSeen; }
    int32_t Pretrigger() const { return m_nPretrigger; }
    // Samples kept before the trigger (at most P).
    int64_t KeptBefore() const;
    int64_t KeptAfter() const { return static_cast<int64_t>(m_aPost.size()); }
    // The sample at board address a; 0 where nothing was captured.
    uint32_t At(int64_t a) const;
    // Frees the samples.
    void Clear();

private:
    int32_t m_nPretrigger = 0;
    int32_t m_nDepth = 0;
    bool m_bTriggered = false;
    int64_t m_nSeen = 0;
    std::vector<uint32_t> m_aRing; // the last P samples before the trigger
    std::vector<uint32_t> m_aPost; // the trigger sample and those after it
};

} // namespace sorelsigrok
