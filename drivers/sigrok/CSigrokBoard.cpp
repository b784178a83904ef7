/*
 * Drives one sigrok device as a capture board. Open applies the device options, chooses and orders
 * the logic channels, and reads the sample rates and edge-trigger support. SetMode, SetPretrigger
 * and SetTrigger store the settings while no capture runs. Start builds a session and runs it on
 * its own thread, whose datafeed callback packs each sample into a word and pushes it into a
 * CCaptureMemory. m_mutex guards that memory and the run flags shared with callers, and Join must
 * run before a new session is made or the old one is freed.
 */
#include "CSigrokBoard.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "SigrokLog.h"
#include "SigrokOptions.h"

namespace sorelsigrok {

namespace {

uint32_t MaskOf(int bits)
{
    // MaskOf(9) is 0x1FF. The 32-bit case is handled apart because shifting a 32-bit value by 32
    // is undefined.
    return bits >= 32 ? 0xFFFFFFFFu : (uint32_t(1) << bits) - 1;
}

int WidthBits(int widthCode)
{
    // Code 1 gives 8 bits, 2 gives 16 and 3 gives 32; any other value falls through to 8.
    return widthCode == 3 ? 32 : widthCode == 2 ? 16 : 8;
}

std::string DeviceName(sr_dev_inst* sdi)
{
    std::string name;
    for (const char* part : {sr_dev_inst_vendor_get(sdi), sr_dev_inst_model_get(sdi)})
        if (part && *part)
            name += (name.empty() ? "" : " ") + std::string(part);
    const sr_dev_driver* driver = sr_dev_inst_driver_get(sdi);
    return std::string(driver ? driver->name : "sigrok") + ": " + (name.empty() ? "device" : name);
}

} // namespace

CSigrokBoard::CSigrokBoard(sr_context* context, sr_dev_inst* device) : m_pContext(context), m_pDevice(device)
{
    m_strName = DeviceName(device);
}

CSigrokBoard::~CSigrokBoard()
{
    // The capture thread is stopped and joined before the memory is freed, because its feed
    // callback writes into that memory.
    Abort();
    m_memory.Clear();
    if (m_bOpen)
        sr_dev_close(m_pDevice);
}

bool CSigrokBoard::Open(const CSigrokConfig& config, std::string* error)
{
    if (sr_dev_open(m_pDevice) != SR_OK) {
        *error = "cannot open " + m_strName + " (permissions of the USB device?)";
        return false;
    }
    m_bOpen = true;
    // A refused option ends Open with m_bOpen already set, so the destructor still closes the
    // device.
    for (const auto& [key, value] : config.aDeviceOptions)
        if (!ApplyOption(key, value, error))
            return false;

    std::vector<sr_channel*> logic;
    for (GSList* l = sr_dev_inst_channels_get(m_pDevice); l; l = l->next) {
        auto* ch = static_cast<sr_channel*>(l->data);
        if (ch->type == SR_CHANNEL_LOGIC)
            logic.push_back(ch);
        else
            sr_dev_channel_enable(ch, FALSE); // only logic data are captured
    }
    // Sorting by index makes the default channel order, and so bit b of each word, follow the
    // device's channel numbering.
    std::sort(logic.begin(), logic.end(), [](sr_channel* a, sr_channel* b) { return a->index < b->index; });
    if (config.aChannels.empty()) {
        m_aChannels = logic;
    } else {
        for (const std::string& name : config.aChannels) {
            auto it = std::find_if(logic.begin(), logic.end(), [&](sr_channel* ch) { return name == ch->name; });
            if (it == logic.end()) {
                *error = m_strName + " has no logic channel " + name;
                return false;
            }
            m_aChannels.push_back(*it);
        }
    }
    // Samples are 32-bit words, so channels beyond the 32nd are dropped.
    if (m_aChannels.size() > 32)
        m_aChannels.resize(32);
    if (m_aChannels.empty()) {
        *error = m_strName + " has no logic channels";
        return false;
    }
    m_aBits.clear();
    for (size_t b = 0; b < m_aChannels.size(); ++b) {
        m_aBits.push_back(m_aChannels[b]->index);
        // Any channel whose index differs from its position clears m_bIdentity. Word then takes
        // the per-bit path instead of copying bytes.
        if (m_aChannels[b]->index != static_cast<int>(b))
            m_bIdentity = false;
    }
    m_nTriggerBit = config.nTriggerBit;
    m_nMemorySamples = config.nMemorySamples;
    ReadRates();

    const sr_dev_driver* driver = sr_dev_inst_driver_get(m_pDevice);
    GVariant* data = nullptr;
    if (sr_config_get(driver, m_pDevice, nullptr, SR_CONF_SAMPLERATE, &data) == SR_OK && data) {
        m_nRate = g_variant_get_uint64(data);
        g_variant_unref(data);
    }
    data = nullptr;
    if (sr_config_list(driver, m_pDevice, nullptr, SR_CONF_TRIGGER_MATCH, &data) == SR_OK && data) {
        gsize n = 0;
        const auto* matches = static_cast<const int32_t*>(g_variant_get_fixed_array(data, &n, sizeof(int32_t)));
        bool rising = false, falling = false;
        for (gsize i = 0; i < n; ++i) {
            rising = rising || matches[i] == SR_TRIGGER_RISING;
            falling = falling || matches[i] == SR_TRIGGER_FALLING;
        }
        // The edge trigger counts as supported only when the device offers both rising and falling
        // matches.
        m_bCanTrigger = rising && falling;
        g_variant_unref(data);
    }
    LogLine(SR_LOG_INFO, "board " + m_strName + ": " + std::to_string(m_aChannels.size()) + " channels, " +
                             (m_bCanTrigger ? "edge trigger" : "no edge trigger"));
    return true;
}

bool CSigrokBoard::ApplyOption(const std::string& key, const std::string& value, std::string* error)
{
    uint32_t id = 0;
    GVariant* data = OptionValue(key, value, &id, error);
    if (!data)
        return false;
    // Sinking the floating reference keeps data alive across the several sr_config_set calls
    // below; the unref after them frees it.
    g_variant_ref_sink(data);
    int rc = sr_config_set(m_pDevice, nullptr, id, data);
    // Options such as the pattern belong to a channel group.
    for (GSList* l = sr_dev_inst_channel_groups_get(m_pDevice); rc != SR_OK && l; l = l->next)
        rc = sr_config_set(m_pDevice, static_cast<sr_channel_group*>(l->data), id, data);
    g_variant_unref(data);
    if (rc != SR_OK)
        *error = m_strName + " refuses the option " + key + "=" + value;
    return rc == SR_OK;
}

void CSigrokBoard::ReadRates()
{
    GVariant* data = nullptr;
    if (sr_config_list(sr_dev_inst_driver_get(m_pDevice), m_pDevice, nullptr, SR_CONF_SAMPLERATE, &data) != SR_OK ||
        !data)
        return;
    for (const char* name : {"samplerates", "samplerate-steps"}) {
        GVariant* list = g_variant_lookup_value(data, name, G_VARIANT_TYPE("at"));
        if (!list)
            continue;
        gsize n = 0;
        const auto* rates = static_cast<const uint64_t*>(g_variant_get_fixed_array(list, &n, sizeof(uint64_t)));
        // A plain list is taken as it stands. A steps entry gives a minimum, maximum and step,
        // which SupportsRate checks arithmetically.
        if (std::strcmp(name, "samplerates") == 0) {
            m_aRates.assign(rates, rates + n);
        } else if (n >= 3) {
            m_nRateMin = rates[0];
            m_nRateMax = rates[1];
            m_nRateStep = rates[2];
            m_aRates = {rates[0], rates[1]};
        }
        g_variant_unref(list);
    }
    g_variant_unref(data);
}

bool CSigrokBoard::SupportsRate(uint64_t hz) const
{
    // With a minimum of 1000 Hz and a step of 500 Hz, 2500 Hz is accepted and 2700 Hz is not.
    if (m_nRateMax != 0)
        return hz >= m_nRateMin && hz <= m_nRateMax && (m_nRateStep == 0 || (hz - m_nRateMin) % m_nRateStep == 0);
    return std::find(m_aRates.begin(), m_aRates.end(), hz) != m_aRates.end();
}

int CSigrokBoard::SampleBits() const
{
    const int n = Channels();
    // Nine channels need a 16-bit sample; seventeen or more need 32 bits.
    return n > 16 ? 32 : n > 8 ? 16 : 8;
}

uint32_t CSigrokBoard::WidthMask() const
{
    // Width code 2 on a 9-channel device gives min(16, 9) = 9 bits, a mask of 0x1FF.
    return MaskOf(std::min(WidthBits(m_nWidthCode), Channels()));
}

int CSigrokBoard::SetMode(int widthCode, uint64_t rateHz)
{
    if (IsBusy())
        return Busy;
    const int code = widthCode & 0x7F;
    if (code < 1 || code > 3)
        return Refused;
    m_nWidthCode = code;
    // The warning is given once for the board's lifetime, however often the mode is set.
    if (WidthBits(code) > Channels() && !m_bNarrowSaid) {
        m_bNarrowSaid = true;
        LogLine(SR_LOG_WARN, m_strName + " has " + std::to_string(Channels()) + " channels: bits " +
                                 std::to_string(Channels()) + " and up read 0");
    }
    if (rateHz == 0 || !SupportsRate(rateHz)) {
        LogLine(SR_LOG_WARN, m_strName + " does not sample at " + std::to_string(rateHz) + " Hz; it keeps " +
                                 std::to_string(m_nRate) + " Hz");
        // A refused rate still leaves the new width code in place.
        return Refused;
    }
    if (rateHz != m_nRate) {
        if (sr_config_set(m_pDevice, nullptr, SR_CONF_SAMPLERATE, g_variant_new_uint64(rateHz)) != SR_OK)
            return Refused;
        m_nRate = rateHz;
    }
    return Done;
}

int CSigrokBoard::SetPretrigger(int32_t pretrigger)
{
    if (IsBusy())
        return Busy;
    // The pretrigger is clamped to 0 to memory - 1 and stored even when the call reports Refused.
    m_nPretrigger = static_cast<int32_t>(std::clamp<int64_t>(pretrigger, 0, m_nMemorySamples - 1));
    return m_nPretrigger == pretrigger ? Done : Refused;
}

int CSigrokBoard::SetTrigger(int source, int slope, int32_t depth)
{
    if (IsBusy())
        return Busy;
    m_nSource = source;
    m_nSlope = slope == 2 ? 2 : 1;
    // The depth is clamped to the memory left after the pretrigger, so SetPretrigger must come
    // before SetTrigger. Source, slope and depth are stored even on Refused.
    m_nDepth = static_cast<int32_t>(std::clamp<int64_t>(depth, 1, m_nMemorySamples - m_nPretrigger));
    if (source == SourceExternal && (!m_bCanTrigger || m_nTriggerBit >= Channels()))
        return Refused;
    if (source != SourceExternal && source != SourceSoftware)
        return Refused;
    return m_nDepth == depth ? Done : Refused;
}

int CSigrokBoard::Start(bool autoTrigger)
{
    if (IsBusy())
        return Busy;
    // Joining frees the previous capture's session and trigger before new ones are made.
    Join();
    const bool deviceTrigger = m_nSource == SourceExternal;
    if (deviceTrigger && (!m_bCanTrigger || m_nTriggerBit >= Channels()))
        return Refused;
    const uint64_t p = static_cast<uint64_t>(m_nPretrigger), d = static_cast<uint64_t>(m_nDepth);
    uint64_t limit = p + d, ratio = 0;
    if (deviceTrigger) {
        // The pre-trigger buffer is captureratio percent of limit_samples,
        // and some devices (the demo) count limit_samples from the start of
        // the acquisition, not from the trigger: 1 percent of 100 (P + D)
        // keeps P + D samples before the trigger and leaves the trigger
        // 99 (P + D) - D samples to come; the driver keeps exactly P and D.
        ratio = p > 0 ? 1 : 0;
        // With P = 100 and D = 900, limit is 100000 and 1 percent of it keeps 1000 samples before
        // the trigger.
        limit = 100 * (p + d);
        sr_config_set(m_pDevice, nullptr, SR_CONF_CAPTURE_RATIO, g_variant_new_uint64(ratio));
    } else if (!autoTrigger) {
        limit = 0; // Manual Trigger: runs until forced
    }
    sr_config_set(m_pDevice, nullptr, SR_CONF_LIMIT_SAMPLES, g_variant_new_uint64(limit));

    // The lock is held until the thread exists, so Run and Feed find every field below already
    // set.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (sr_session_new(m_pContext, &m_pSession) != SR_OK)
        return DeviceFailed;
    sr_session_dev_add(m_pSession, m_pDevice);
    sr_session_datafeed_callback_add(m_pSession, &CSigrokBoard::OnFeed, this);
    if (deviceTrigger) {
        m_pTrigger = sr_trigger_new(nullptr);
        sr_trigger_match_add(sr_trigger_stage_add(m_pTrigger), m_aChannels[static_cast<size_t>(m_nTriggerBit)],
                             m_nSlope == 2 ? SR_TRIGGER_FALLING : SR_TRIGGER_RISING, 0);
        sr_session_trigger_set(m_pSession, m_pTrigger);
    }
    m_memory.Start(m_nPretrigger, m_nDepth);
    m_bDeviceTrigger = deviceTrigger;
    m_bAuto = !deviceTrigger && autoTrigger;
    m_bForceNext = m_bStopping = m_bFailed = false;
    m_bStarted = false;
    m_bRunning = true;
    m_thread = std::thread(&CSigrokBoard::Run, this);
    return Done;
}

void CSigrokBoard::Run()
{
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    int rc = sr_session_start(m_pSession);
    if (rc == SR_OK) {
        bool stop = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bStarted = true;
            // A stop asked for before the session started is carried out here, because RequestStop
            // calls sr_session_stop only once m_bStarted is set.
            stop = m_bStopping;
        }
        if (stop)
            sr_session_stop(m_pSession);
        rc = sr_session_run(m_pSession);
    }
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bRunning = false;
    // Ended neither by us nor full: the device went away or failed.
    if (rc != SR_OK || (!m_bStopping && !m_memory.Full())) {
        m_bFailed = true;
        LogLine(SR_LOG_ERR, m_strName + " stopped during the capture: " + std::to_string(m_memory.KeptAfter()) +
                                " of " + std::to_string(m_nDepth) + " samples after the trigger arrived");
    } else if (m_memory.Triggered() && m_memory.KeptBefore() < m_memory.Pretrigger()) {
        LogLine(SR_LOG_WARN, m_strName + ": the trigger came after " + std::to_string(m_memory.KeptBefore()) +
                                 " samples; the earlier pretrigger samples read 0");
    }
}

void CSigrokBoard::Join()
{
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pSession) {
        sr_session_destroy(m_pSession);
        m_pSession = nullptr;
    }
    if (m_pTrigger) {
        sr_trigger_free(m_pTrigger);
        m_pTrigger = nullptr;
    }
}

void CSigrokBoard::RequestStop()
{
    bool stop = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A stop asked for when nothing runs, or a second stop, does nothing.
        if (!m_bRunning || m_bStopping)
            return;
        m_bStopping = true;
        stop = m_bStarted;
    }
    if (stop)
        sr_session_stop(m_pSession);
}

void CSigrokBoard::StopSession()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bRunning && m_bStarted)
        sr_session_stop(m_pSession);
}

void CSigrokBoard::Force()
{
    bool stop = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bRunning || m_memory.Triggered())
            return;
        // With a device trigger the memory is marked triggered at once and the capture stops.
        // Otherwise the next logic sample becomes the trigger sample.
        if (m_bDeviceTrigger) {
            m_memory.Trigger();
            stop = true;
        } else {
            m_bForceNext = true;
        }
    }
    if (stop)
        RequestStop();
}

void CSigrokBoard::Abort()
{
    RequestStop();
    Join();
}

bool CSigrokBoard::IsBusy()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bRunning;
}

bool CSigrokBoard::IsTriggered()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A capture the device ended early is over: there is no trigger to wait for.
    return m_memory.Triggered() || m_bFailed;
}

bool CSigrokBoard::Failed()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bFailed;
}

int32_t CSigrokBoard::TriggerAddress()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_memory.Pretrigger();
}

uint32_t CSigrokBoard::Sample(int64_t a)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_memory.At(a);
}

void CSigrokBoard::Samples(int64_t a, int32_t count, uint32_t* words)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int32_t i = 0; i < count; ++i)
        words[i] = m_memory.At(a + i);
}

void CSigrokBoard::OnFeed(const sr_dev_inst*, const sr_datafeed_packet* packet, void* board)
{
    static_cast<CSigrokBoard*>(board)->Feed(packet);
}

namespace {

// Stops the session from its own main loop once the current dispatch is over.
gboolean StopLater(gpointer session)
{
    // Runs as an idle source in the capture thread's main context, after the feed callback has
    // returned.
    sr_session_stop(static_cast<sr_session*>(session));
    return G_SOURCE_REMOVE;
}

} // namespace

void CSigrokBoard::Feed(const sr_datafeed_packet* packet)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (packet->type == SR_DF_LOGIC)
        FeedLogic(*static_cast<const sr_datafeed_logic*>(packet->payload));
    else if (packet->type == SR_DF_TRIGGER && !m_memory.Triggered())
        m_memory.Trigger();
    // The session is not stopped inside the callback. Instead an idle source is queued on the
    // thread's context, and m_bStopping ensures only one is queued.
    if (m_memory.Full() && !m_bStopping) {
        m_bStopping = true;
        GSource* source = g_idle_source_new();
        g_source_set_callback(source, StopLater, m_pSession, nullptr);
        g_source_attach(source, g_main_context_get_thread_default());
        g_source_unref(source);
    }
}

void CSigrokBoard::FeedLogic(const sr_datafeed_logic& logic)
{
    if (logic.unitsize == 0 || !logic.data)
        return;
    const auto* p = static_cast<const uint8_t*>(logic.data);
    const uint64_t n = logic.length / logic.unitsize;
    const uint32_t mask = WidthMask();
    for (uint64_t i = 0; i < n; ++i) {
        // With automatic triggering and P = 100, the sample pushed after 100 earlier ones, the
        // 101st, becomes the trigger sample.
        if (!m_memory.Triggered() && (m_bForceNext || (m_bAuto && m_memory.SeenBefore() >= m_memory.Pretrigger())))
            m_memory.Trigger();
        // A false from Push means the memory is full, and the rest of the packet is dropped.
        if (!m_memory.Push(Word(p + i * logic.unitsize, logic.unitsize) & mask))
            break;
    }
}

uint32_t CSigrokBoard::Word(const uint8_t* p, unsigned unitsize) const
{
    uint32_t v = 0;
    if (m_bIdentity) {
        // In the identity case the first four bytes are read little-endian, so channel b lands on
        // bit b.
        for (unsigned j = 0; j < std::min(unitsize, 4u); ++j)
            v |= uint32_t(p[j]) << (8 * j);
        return v;
    }
    for (size_t b = 0; b < m_aBits.size(); ++b) {
        const unsigned bit = static_cast<unsigned>(m_aBits[b]);
        // For device bit 11 the test reads byte 1, bit 3, and sets bit b of the word.
        if (bit / 8 < unitsize && (p[bit / 8] >> (bit % 8) & 1))
            v |= uint32_t(1) << b;
    }
    return v;
}

} // namespace sorelsigrok
