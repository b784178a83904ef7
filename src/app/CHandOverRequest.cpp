/*
 * Builds the open request and parses it piece by piece. Feed splits the arriving bytes at NULs and
 * keeps an unfinished field in m_strField across calls. It hands each ended field to TakeField,
 * which checks the header and version, collects names, and sets Complete on the empty field.
 * Refuse records why and drops what was gathered, so Files stays empty.
 */
#include "app/CHandOverRequest.h"

#include <cstring>

namespace varnel {

namespace {

constexpr char kHeader[] = "varnel-open";
constexpr char kVersion[] = "1";

} // namespace

std::string CHandOverRequest::Encode(const std::vector<std::string>& files)
{
    std::string request;
    request.append(kHeader, sizeof kHeader); // with its NUL
    // Like the header, sizeof takes the version's own NUL along as its separator.
    request.append(kVersion, sizeof kVersion);
    for (const std::string& file : files) {
        request += file;
        request += '\0';
    }
    request += '\0';
    return request;
}

CHandOverRequest::EState CHandOverRequest::Refuse(const char* why)
{
    m_eState = Refused;
    m_strError = why;
    m_strField.clear();
    m_aFiles.clear();
    return m_eState;
}

CHandOverRequest::EState CHandOverRequest::Feed(const char* data, std::size_t size)
{
    if (m_eState != NeedMore)
        return size == 0 ? m_eState : Refuse("bytes after the end of the request");
    // Written as a subtraction so that it cannot overflow: m_nTotal never passes kMaxBytes, so the
    // difference does not wrap.
    if (size > kMaxBytes - m_nTotal)
        return Refuse("the request is too large");
    m_nTotal += size;
    const char* const end = data + size;
    while (data < end && m_eState == NeedMore) {
        const void* nul = std::memchr(data, '\0', static_cast<std::size_t>(end - data));
        if (!nul) {
            m_strField.append(data, end);
            break;
        }
        const char* stop = static_cast<const char*>(nul);
        m_strField.append(data, stop);
        data = stop + 1;
        TakeField(std::move(m_strField));
        // The moved-from string has an unspecified value, so clearing it gives the next field an
        // empty start.
        m_strField.clear();
    }
    // The empty field ends the loop at Complete; bytes left over in the same piece are refused.
    if (m_eState == Complete && data != end)
        return Refuse("bytes after the end of the request");
    return m_eState;
}

CHandOverRequest::EState CHandOverRequest::TakeField(std::string field)
{
    switch (m_nFieldsRead++) {
    case 0:
        return field == kHeader ? m_eState : Refuse("not a request to open files");
    case 1:
        return field == kVersion ? m_eState : Refuse("a request of another version");
    default:
        break;
    }
    if (field.empty()) {
        m_eState = Complete;
        return m_eState;
    }
    if (field.front() != '/')
        return Refuse("a file name that is not an absolute path");
    if (m_aFiles.size() == kMaxFiles)
        return Refuse("too many files in one request");
    m_aFiles.push_back(std::move(field));
    return m_eState;
}

} // namespace varnel
