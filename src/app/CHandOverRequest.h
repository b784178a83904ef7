#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace varnel {

// The request a later start sends to the running instance: come to the
// front, and open these files. On the wire it is raw bytes, safe for any file
// name the system allows: the header "varnel-open", a NUL, the version "1", a
// NUL, then each name (an absolute path, which the sender has resolved) ended
// by a NUL, and an empty name (a second NUL) to end the request. A name can
// hold newlines or bytes that are not UTF-8; only NUL cannot occur in one.
//
// The reader takes the bytes in pieces as they arrive and looks at each byte
// once. It refuses a request that breaks the format or the limits, so that a
// stray or hostile writer cannot queue work or grow memory without bound.
class CHandOverRequest {
public:
    static constexpr std::size_t kMaxBytes = 1 << 20; // per request
    static constexpr std::size_t kMaxFiles = 4096;    // names per request

    enum EState { NeedMore, Complete, Refused };

    // The request's bytes for these files (absolute paths).
    static std::string Encode(const std::vector<std::string>& files);

    // Takes the next piece of the request. Once Complete or Refused, further
    // bytes refuse the request (a request ends with its end mark).
    EState Feed(const char* data, std::size_t size);
    EState State() const { return m_eState; }
    // Why the request was refused (empty while it is not).
    const std::string& Error() const { return m_strError; }
    // The names read, once Complete.
    const std::vector<std::string>& Files() const { return m_aFiles; }

private:
    EState Refuse(const char* why);
    EState TakeField(std::string field);

    std::string m_strField; // the bytes of the field not yet ended by a NUL
    std::size_t m_nTotal = 0;
    int m_nFieldsRead = 0;
    std::vector<std::string> m_aFiles;
    EState m_eState = NeedMore;
    std::string m_strError;
};

} // namespace varnel
