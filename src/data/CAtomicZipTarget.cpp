/*
 * Connects libzip's write path to CAtomicFile. Create opens the save's new file and hands the
 * library a function source whose state is this object, and Callback answers each command the
 * library sends through it. Writes land at a position kept in m_nPos, which seek and tell commands
 * move and report. The library's commit becomes CAtomicFile::Commit, and its rollback or removal
 * becomes Discard. Every failure is recorded in m_error, which the library reads back through the
 * error command.
 */
#include "data/CAtomicZipTarget.h"

#include <cerrno>
#include <cstring>

#include "platform/IPlatform.h"

namespace varnel {

CAtomicZipTarget::CAtomicZipTarget(std::string target) : m_file(std::move(target))
{
    // m_error must be ready before the library can ask for it through ZIP_SOURCE_ERROR; the
    // destructor finalises it.
    zip_error_init(&m_error);
}

CAtomicZipTarget::~CAtomicZipTarget()
{
    zip_error_fini(&m_error);
}

zip_t* CAtomicZipTarget::Create(std::string& error)
{
    // The new file is opened before the archive exists, so BEGIN_WRITE finds it open; a
    // write-protected target fails here with the system's reason.
    if (!m_file.Open()) {
        error = "could not create the file: " + Platform().ErrorText(m_file.Error());
        return nullptr;
    }
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* src = zip_source_function_create(Callback, this, &zerr);
    zip_t* zip = src ? zip_open_from_source(src, ZIP_CREATE | ZIP_TRUNCATE, &zerr) : nullptr;
    if (!zip) {
        error = std::string("could not create the file: ") + zip_error_strerror(&zerr);
        // No archive took the source, so it is freed here; Discard then drops the new file and the
        // target stays untouched.
        if (src)
            zip_source_free(src);
        m_file.Discard();
    }
    zip_error_fini(&zerr);
    return zip;
}

zip_int64_t CAtomicZipTarget::Fail(int zipError, int systemError)
{
    // Returns -1 so a case can record its error and report failure in one return.
    zip_error_set(&m_error, zipError, systemError);
    return -1;
}

zip_int64_t CAtomicZipTarget::Callback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto& t = *static_cast<CAtomicZipTarget*>(state);
    switch (cmd) {
    case ZIP_SOURCE_STAT:
        // There is no archive to read: the library starts a new one.
        return t.Fail(ZIP_ER_READ, ENOENT);
    case ZIP_SOURCE_BEGIN_WRITE:
        t.m_nPos = 0;
        return t.m_file.IsOpen() ? 0 : t.Fail(ZIP_ER_OPEN, t.m_file.Error());
    case ZIP_SOURCE_WRITE:
        // WriteAt at m_nPos rather than Append, because seek commands can move the position back
        // over bytes already written.
        if (!t.m_file.WriteAt(data, size_t(len), t.m_nPos))
            return t.Fail(ZIP_ER_WRITE, t.m_file.Error());
        t.m_nPos += int64_t(len);
        return zip_int64_t(len);
    case ZIP_SOURCE_SEEK_WRITE: {
        // The whence and offset come from data and are checked against the furthest byte written;
        // a bad request sets m_error there, so -1 is returned without Fail.
        const zip_int64_t to = zip_source_seek_compute_offset(zip_uint64_t(t.m_nPos), zip_uint64_t(t.m_file.Size()),
                                                              data, len, &t.m_error);
        if (to < 0)
            return -1;
        t.m_nPos = to;
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
        return t.m_nPos;
    case ZIP_SOURCE_COMMIT_WRITE:
        return t.m_file.Commit() ? 0 : t.Fail(ZIP_ER_WRITE, t.m_file.Error());
    case ZIP_SOURCE_ROLLBACK_WRITE:
        t.m_file.Discard();
        return 0;
    case ZIP_SOURCE_REMOVE:
        // An archive without entries: nothing is written, the target stays.
        t.m_file.Discard();
        return 0;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&t.m_error, data, len);
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // The write commands listed are handled above; the listed read commands reach the default
        // case.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE,
                                              ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_SEEK_WRITE,
                                              ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
    default:
        // Reading back: the library never reads an archive it creates.
        return t.Fail(ZIP_ER_OPNOTSUPP, 0);
    }
}

} // namespace varnel
