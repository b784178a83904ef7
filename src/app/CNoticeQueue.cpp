/*
 * Holds OK-only notices during start-up and drops repeated texts. It gives them back in the order
 * they came once holding ends.
 */
#include "app/CNoticeQueue.h"

#include <algorithm>
#include <utility>

#include "platform/IPlatform.h"

namespace varnel {

bool CNoticeQueue::Offer(const std::string& text, unsigned style)
{
    // Any other button set, such as OK and Cancel, is returned for showing at once.
    if (!m_bHolding || (style & MB_TYPEMASK) != MB_OK)
        return false;
    const bool known =
        std::any_of(m_aHeld.begin(), m_aHeld.end(), [&](const CNotice& held) { return held.strText == text; });
    if (!known)
        m_aHeld.push_back({text, style});
    return true;
}

std::vector<CNoticeQueue::CNotice> CNoticeQueue::TakeHeld()
{
    m_bHolding = false;
    return std::exchange(m_aHeld, {});
}

} // namespace varnel
