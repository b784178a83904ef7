/*
 * Keeps a stack of nested loads through g_pCurrent. Each instance links to the one it replaced and
 * restores it when destroyed, so instances must end in the reverse order of their creation.
 */
#include "data/CLoadProgress.h"

#include <algorithm>

#include "platform/IPlatform.h"
#include "platform/IProgress.h"
#include "platform/Format.h"

namespace varnel {

namespace {
CLoadProgress* g_pCurrent = nullptr;
}

CLoadProgress::CLoadProgress(std::string name) : m_strName(std::move(name)), m_pPrevious(g_pCurrent)
{
    g_pCurrent = this;
}

CLoadProgress::~CLoadProgress()
{
    if (m_pProgress)
        m_pProgress->Close(-1);
    g_pCurrent = m_pPrevious;
}

CLoadProgress* CLoadProgress::Current()
{
    return g_pCurrent;
}

bool CLoadProgress::Step(int64_t done, int64_t total)
{
    if (m_bCancelled)
        return false;
    if (!m_pProgress) {
        // The window opens only once done or total reaches ShowAtSamples, 1048576 samples.
        if (done < ShowAtSamples && total < ShowAtSamples)
            return true;
        m_pProgress = Platform().CreateProgress(false);
        m_pProgress->SetTitle("Reading " + m_strName + ".  Please wait...");
        m_pProgress->AllowCancel();
        m_pProgress->SetRange(0, 100);
    }
    if (total > 0)
        m_pProgress->SetPos(int(std::min<int64_t>(done, total) * 100 / total));
    m_pProgress->SetMessage(
        total > 0 ? Format("%lld of %lld samples read", static_cast<long long>(done), static_cast<long long>(total))
                  : Format("%lld samples read", static_cast<long long>(done)),
        false);
    m_bCancelled = m_pProgress->IsCancelled();
    return !m_bCancelled;
}

} // namespace varnel
