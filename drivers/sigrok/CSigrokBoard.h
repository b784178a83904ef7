// One sigrok device as an input board: its channels in bit order, the sample
// rates it supports, and the acquisition, run by libsigrok's session on a
// thread of its own into the board memory (CCaptureMemory).
#pragma once
#include <libsigrok/libsigrok.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CCaptureMemory.h"
#include "CSigrokConfig.h"

namespace sorelsigrok {

// The error codes the operations return (the ABI's: 0 done, negative refused).
enum : int { Done = 0, Refused = -1, Busy = -2, DeviceFailed = -3 };

// Trigger sources of the trigger-control call.
enum : int { SourceExternal = 4, SourceSoftware = 5 };

class CSigrokBoard {
public:
    CSigrokBoard(sr_context* context, sr_dev_inst* device);
    ~CSigrokBoard();
    CSigrokBoard(const CSigrokBoard&) = delete;
    CSigrokBoard& operator=(const CSigrokBoard&) = delete;

    // Opens the device and sets it up by the configuration; FALSE with the
    // reason in *error when it cannot serve as a board.
    bool Open(const CSigrokConfig& config, std::string* error);

    const std::string& Name() const { return m_strName; }
    int Channels() const { return static_cast<int>(m_aBits.size()); }
    // The sample width reported to the application: 8, 16 or 32.
    int SampleBits() const;
    int64_t MemorySamples() const { return m_nMemorySamples; }
    bool CanTrigger() const { return m_bCanTrigger; }
    uint64_t SampleRate() const { return m_nRate; }
    // The rates the device supports, in Hz (for a stepped range: its ends).
    const std::vector<uint64_t>& Rates() const { return m_aRates; }
    bool SupportsRate(uint64_t hz) const;

    // Settings, applied at the next start.
    int SetMode(int widthCode, uint64_t rateHz);
    int SetPretrigger(int32_t pretrigger);
    int SetTrigger(int source, int slope, int32_t depth);

    // The acquisition.
    int Start(bool autoTrigger);
    // Completes a capture still waiting for its trigger: the trigger falls on
    // the next sample; with the device's own trigger armed nothing arrives
    // before it, so the acquisition stops and keeps what arrived.
    void Force();
    // Stops the acquisition and keeps what arrived.
    void Abort();
    bool IsBusy();
    bool IsTriggered();
    // The device failed during the last acquisition (it disappeared).
    bool Failed();
    int32_t TriggerAddress();
    // The captured word at board address a; 0 where nothing was captured.
    uint32_t Sample(int64_t a);
    // Copies count words from board address a on (locked once).
    void Samples(int64_t a, int32_t count, uint32_t* words);
    // Width code of the capture: 1, 2 or 3.
    int WidthCode() const { return m_nWidthCode; }

    // Stops the acquisition from another thread as a vanishing device would
    // (for the tests of the failure path).
    void StopSession();

private:
    static void OnFeed(const sr_dev_inst* sdi, const sr_datafeed_packet* packet, void* board);
    void Feed(const sr_datafeed_packet* packet);
    void FeedLogic(const sr_datafeed_logic& logic);
    void Run();
    void Join();
    void RequestStop();
    uint32_t Word(const uint8_t* p, unsigned unitsize) const;
    void ReadRates();
    bool ApplyOption(const std::string& key, const std::string& value, std::string* error);
    uint32_t WidthMask() const;

    sr_context* m_pContext;
    sr_dev_inst* m_pDevice;
    bool m_bOpen = false;
    std::string m_strName;
    std::vector<int> m_aBits;             // device bit index of our bit 0 upward
    std::vector<sr_channel*> m_aChannels; // the channels behind m_aBits
    bool m_bIdentity = true;              // our bit b is the device's bit b
    int64_t m_nMemorySamples = CSigrokConfig::DefaultMemorySamples;
    int m_nTriggerBit = 0;
    bool m_bCanTrigger = false;
    std::vector<uint64_t> m_aRates;
    uint64_t m_nRateMin = 0, m_nRateMax = 0, m_nRateStep = 0; // a stepped range
    bool m_bNarrowSaid = false;

    // Settings.
    int m_nWidthCode = 1;
    uint64_t m_nRate = 0;
    int m_nSource = SourceExternal;
    int m_nSlope = 1;
    int32_t m_nPretrigger = 512;
    int32_t m_nDepth = 2048;

    // The acquisition (guarded by m_mutex, written by the session thread).
    std::mutex m_mutex;
    std::thread m_thread;
    sr_session* m_pSession = nullptr;
    sr_trigger* m_pTrigger = nullptr;
    CCaptureMemory m_memory;
    bool m_bRunning = false;
    bool m_bStopping = false;
    bool m_bForceNext = false;
    bool m_bAuto = false;
    bool m_bDeviceTrigger = false;
    bool m_bFailed = false;
    std::atomic<bool> m_bStarted{false};
};

} // namespace sorelsigrok
