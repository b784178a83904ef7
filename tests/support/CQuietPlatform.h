#pragma once
// The console platform without its voice: messages are dropped (questions
// take the console's default answer), no beep, progress is the console's
// silent one, and temporary files can be refused. The fuzz targets, the
// benchmarks and the test helper programs run on it; the File Format question
// is answered through the console's CFileFormatAnswerScope.
#include "platform/CConsolePlatform.h"

namespace varnel {

class CQuietPlatform : public CConsolePlatform {
public:
    int MessageBox(const std::string&, unsigned style) override { return DefaultAnswer(style); }
    void Beep() override {}
    std::string CreateTempFile(const std::string& prefix) override
    {
        return m_bNoTempFiles ? std::string() : CConsolePlatform::CreateTempFile(prefix);
    }

    // Set: no temporary file can be had, so no working copy is made and a
    // large file is mapped read-only in place.
    bool m_bNoTempFiles = false;
};

} // namespace varnel
