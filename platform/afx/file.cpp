/*
 * CFile wraps a POSIX file descriptor. Open turns the mode flags into open(2) flags and fills a
 * CFileException on failure, while Read, Write, Seek and the other calls throw a CFileException
 * through throw_os_error, naming the file. CMemFile keeps its bytes in a vector with a position
 * and grows on a write past the end; its Open returns FALSE. The static helpers stat, unlink and
 * rename files by name.
 */
#include "platform/afx/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/os/path.h"

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CMemFile, CFile)

CFile::CFile(const char* file_name, UINT open_flags) {
    CFileException error;
    // The constructor throws where Open would return FALSE.
    if (!Open(file_name, open_flags, &error)) AfxThrowFileException(error.m_cause, error.m_lOsError, file_name);
}

CFile::~CFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

BOOL CFile::Open(const char* file_name, UINT open_flags, CFileException* error) {
    // Any descriptor still open is closed first, so one object can be opened again.
    Abort();
    int flags = O_CLOEXEC;
    // The low two bits choose the access: modeRead gives read-only, modeWrite gives write-only and
    // any other value gives read-write.
    switch (open_flags & 3) {
        case modeRead: flags |= O_RDONLY; break;
        case modeWrite: flags |= O_WRONLY; break;
        default: flags |= O_RDWR; break;
    }
    // modeCreate truncates an existing file unless modeNoTruncate is also set.
    if (open_flags & modeCreate) flags |= O_CREAT | ((open_flags & modeNoTruncate) ? 0 : O_TRUNC);
    // Named as every open of the kit names a file: the exact spelling when it
    // exists, else the file in another letter case.
    const std::filesystem::path path = !file_name                  ? std::filesystem::path()
                                       : (open_flags & modeCreate) ? os::resolve_for_create(file_name)
                                                                   : os::resolve_existing(file_name);
    // Opened without blocking, so a FIFO with no writer (or no reader) is
    // never waited on for good; reads and writes then block as usual.
    descriptor_ = file_name ? ::open(path.c_str(), flags | O_NONBLOCK, 0666) : -1;
    // Blocking is switched back on once the open has succeeded.
    if (descriptor_ >= 0) ::fcntl(descriptor_, F_SETFL, ::fcntl(descriptor_, F_GETFL) & ~O_NONBLOCK);
    if (descriptor_ < 0) {
        // A null name is reported as ENOENT.
        const int os_error = file_name ? errno : ENOENT;
        if (error) {
            error->m_cause = CFileException::OsErrorToException(os_error);
            error->m_lOsError = os_error;
            error->m_strFileName = file_name ? file_name : "";
        }
        return FALSE;
    }
    // path_ keeps the name as the caller gave it, not the resolved one; GetFileName and the thrown
    // errors use it.
    path_ = file_name;
    return TRUE;
}

void CFile::throw_os_error(int os_error) const {
    AfxThrowFileException(CFileException::OsErrorToException(os_error), os_error, path_);
}

UINT CFile::Read(void* buffer, UINT count) {
    UINT total = 0;
    // Short reads are repeated until count bytes arrive, and EINTR is retried. End of file ends
    // the loop early, so the result can be smaller than count.
    while (total < count) {
        const ssize_t got = ::read(descriptor_, static_cast<char*>(buffer) + total, count - total);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw_os_error(errno);
        if (got == 0) break;
        total += UINT(got);
    }
    return total;
}

void CFile::Write(const void* buffer, UINT count) {
    UINT total = 0;
    while (total < count) {
        const ssize_t put = ::write(descriptor_, static_cast<const char*>(buffer) + total, count - total);
        if (put < 0 && errno == EINTR) continue;
        // A write that returns 0 is reported as ENOSPC.
        if (put <= 0) throw_os_error(put < 0 ? errno : ENOSPC);
        total += UINT(put);
    }
}

long CFile::Seek(long offset, UINT from) {
    // `current` and `end` map to SEEK_CUR and SEEK_END; any other value seeks from the start.
    const off_t at = ::lseek(descriptor_, offset, from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET);
    if (at < 0) throw_os_error(errno);
    return long(at);
}

DWORD CFile::GetLength() const {
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0) throw_os_error(errno);
    // Sizes beyond the DWORD range are clipped to its maximum.
    return DWORD(std::min<off_t>(info.st_size, std::numeric_limits<DWORD>::max()));
}

void CFile::SetLength(DWORD length) {
    if (::ftruncate(descriptor_, off_t(length)) != 0) throw_os_error(errno);
}

DWORD CFile::GetPosition() const {
    const off_t at = ::lseek(descriptor_, 0, SEEK_CUR);
    if (at < 0) throw_os_error(errno);
    return DWORD(at);
}

void CFile::Close() {
    if (descriptor_ < 0) return;
    const int result = ::close(descriptor_);
    // The descriptor is cleared before any throw, so the destructor never closes it a second time.
    descriptor_ = -1;
    if (result != 0) throw_os_error(errno);
}

void CFile::Abort() {
    // Close errors are ignored here.
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
}

CString CFile::GetFileName() const {
    const int slash = std::max(path_.ReverseFind('/'), path_.ReverseFind('\\'));
    return path_.Mid(slash + 1);
}

CString CFile::GetFileTitle() const {
    CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // With dot > 0, a name that starts with a dot such as ".profile" stays whole. "a.b.c" gives
    // "a.b".
    return dot > 0 ? name.Left(dot) : name;
}

BOOL CFile::GetStatus(const char* file_name, CFileStatus& status) {
    struct stat info {};
    if (!file_name || ::stat(file_name, &info) != 0) return FALSE;
    status.m_ctime = CTime(info.st_ctime);
    status.m_mtime = CTime(info.st_mtime);
    status.m_atime = CTime(info.st_atime);
    status.m_size = long(info.st_size);
    // 0x10 is set for a directory, and 0x01 when the process cannot write the file.
    status.m_attribute = BYTE((S_ISDIR(info.st_mode) ? 0x10 : 0) | (::access(file_name, W_OK) != 0 ? 0x01 : 0));
    // A name longer than m_szFullName is cut off to fit.
    std::snprintf(status.m_szFullName, sizeof status.m_szFullName, "%s", file_name);
    return TRUE;
}

void CFile::Remove(const char* file_name) {
    if (!file_name || ::unlink(file_name) != 0)
        AfxThrowFileException(CFileException::OsErrorToException(errno), errno, file_name);
}

void CFile::Rename(const char* old_name, const char* new_name) {
    if (!old_name || !new_name || ::rename(old_name, new_name) != 0)
        AfxThrowFileException(CFileException::OsErrorToException(errno), errno, old_name);
}

BOOL CMemFile::Open(const char*, UINT, CFileException* error) {
    if (error) error->m_cause = CFileException::generic;
    return FALSE;  // a memory file has no name to open
}

UINT CMemFile::Read(void* buffer, UINT count) {
    // A position at or past the end reads nothing and returns 0.
    const DWORD available = position_ < bytes_.size() ? DWORD(bytes_.size()) - position_ : 0;
    const UINT taken = std::min<UINT>(count, available);
    if (taken) std::memcpy(buffer, bytes_.data() + position_, taken);
    position_ += taken;
    return taken;
}

void CMemFile::Write(const void* buffer, UINT count) {
    // A write that would carry the position past the DWORD range throws diskFull before anything
    // grows.
    if (count > std::numeric_limits<DWORD>::max() - position_) AfxThrowFileException(CFileException::diskFull);
    // Growing fills any gap with zeros. Example: position 10, size 4 and a 2-byte write give size
    // 12, with bytes 4 to 9 zero.
    if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
    if (count) std::memcpy(bytes_.data() + position_, buffer, count);
    position_ += count;
}

long CMemFile::Seek(long offset, UINT from) {
    const long long base = from == current ? position_ : from == end ? (long long)bytes_.size() : 0;
    const long long target = base + offset;
    // An offset that lands below 0 or beyond the DWORD range throws badSeek and leaves the
    // position unchanged.
    if (target < 0 || target > std::numeric_limits<DWORD>::max()) AfxThrowFileException(CFileException::badSeek);
    position_ = DWORD(target);
    return long(target);
}

void CMemFile::SetLength(DWORD length) {
    bytes_.resize(length);
    // The position is pulled back when the file shrinks below it.
    position_ = std::min<DWORD>(position_, length);
}

void CMemFile::Close() {
    // Closing discards the bytes, so any data still needed must be taken first with Detach.
    bytes_.clear();
    position_ = 0;
}

std::vector<BYTE> CMemFile::Detach() {
    // The bytes move to the caller, and the file is left empty at position 0.
    std::vector<BYTE> taken = std::move(bytes_);
    Close();
    return taken;
}
