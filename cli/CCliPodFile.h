#pragma once
#include <memory>
#include <string>

namespace varnel {

class IPodSource;

// The files compare and run read and write, chosen by the file's extension:
// the one place the commands open and save pods.
class CCliPodFile {
public:
    // The pods of a file, read-only and streaming; nullptr with error set
    // (naming the file) when it cannot be read.
    static std::unique_ptr<IPodSource> Open(const std::string& path, std::string& error);
    // Writes every pod of the source the file's format holds; FALSE with
    // error set when it could not be written (the old file is then kept).
    static bool Save(const std::string& path, const IPodSource& pods, std::string& error);
};

} // namespace varnel
