#include "platform/os/file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/os/file_info_at.h"
#include "platform/os/path.h"
#include "platform/os/temporary_names.h"
#include "platform/os/text.h"

namespace fs = std::filesystem;

namespace os {

namespace {

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

Error failed(std::string_view what, const fs::path& path, int code = errno) {
    return system_error(std::string(what) + " " + quoted(path), code);
}

int open_retrying(const fs::path& path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

Status write_all(int fd, const std::uint8_t* data, std::size_t size, const fs::path& path) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return failed("write", path);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return {};
}

// Why a path may not be read or written as a file, from its mode: a folder
// or anything but a regular file.
std::optional<Error> refused_type(std::string_view what, const fs::path& path, mode_t mode) {
    if (S_ISREG(mode)) return std::nullopt;
    return failed(what, path, S_ISDIR(mode) ? EISDIR : kNotRegularFile);
}

// Opens an existing regular file. The path is looked at before it is opened,
// so a device is never opened at all, and opened without blocking, so a FIFO
// put there in between is refused instead of waited on.
Result<int> open_regular(const fs::path& path, int flags, struct stat& info) {
    if (::stat(path.c_str(), &info) == 0)
        if (auto refusal = refused_type("open", path, info.st_mode)) return *refusal;
    const int fd = open_retrying(path, flags | O_NONBLOCK);
    if (fd < 0) return failed("open", path);
    std::optional<Error> refusal;
    if (::fstat(fd, &info) != 0)
        refusal = failed("open", path);
    else
        refusal = refused_type("open", path, info.st_mode);
    if (refusal) {
        ::close(fd);
        return *refusal;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Whether `path` may be written or removed as an output, told by the name
// the caller gave, `named`.
std::optional<Error> refused_output(const fs::path& path, const fs::path& named) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::nullopt;  // a new file, or a link to nothing
        return failed("create", named);
    }
    if (auto refusal = refused_type("create", named, info.st_mode)) return refusal;
    // A read-only file is not replaced behind its owner's back, as opening it
    // for writing would fail too; no write bit at all holds even for root.
    if ((info.st_mode & 0222) == 0) return failed("create", named, EACCES);
    // Otherwise the system says why (no permission, a read-only file system).
    if (::access(path.c_str(), W_OK) != 0) return failed("create", named);
    return std::nullopt;
}

// Where the chain of symbolic links starting at `name` ends (`name` itself
// when it is no link), each relative link taken from its own link's folder.
// A chain longer than the system follows ends on a link, which the system
// then refuses with ELOOP.
fs::path link_end(const fs::path& name) {
    constexpr int kMostLinksFollowed = 40;
    fs::path path = name;
    for (int followed = 0; followed < kMostLinksFollowed; ++followed) {
        std::error_code error;
        const fs::path leads_to = fs::read_symlink(path, error);
        if (error) break;
        path = leads_to.is_absolute() ? leads_to : path.parent_path() / leads_to;
    }
    return path;
}

// The file an output named `name` is written to: where its links lead, so a
// link stays one and every name of the file shows the new bytes. A link that
// leads to no file is refused rather than followed: a file made there would
// land where the user does not look for it.
Result<fs::path> output_file(const fs::path& name) {
    const fs::path file = link_end(name);
    struct stat info {};
    if (file != name && ::lstat(file.c_str(), &info) != 0 && errno == ENOENT)
        return failed("create", name, kLinkToNothing);
    if (auto refusal = refused_output(file, name)) return *refusal;
    return file;
}

template <class Container>
Result<Container> read_whole(std::string_view spelled, std::uint64_t max_size) {
    const fs::path path = resolve_existing(spelled);
    struct stat info {};
    auto opened = open_regular(path, O_RDONLY, info);
    if (!opened) return opened.error();
    const int fd = *opened;
    const auto too_large = [&] {
        ::close(fd);
        return failed("read", path, EFBIG);
    };
    const auto known = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
    if (known > max_size) return too_large();
    // Read straight into the result; files whose size stat does not know
    // (/proc) grow it as they go, never past one byte more than allowed.
    Container bytes(static_cast<std::size_t>(known) + 1, 0);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > max_size) return too_large();
            bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size() * 2, max_size + 1)));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int code = errno;
            ::close(fd);
            return failed("read", path, code);
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > max_size) return too_large();
    ::close(fd);
    bytes.resize(filled);
    return bytes;
}

}  // namespace

Result<Bytes> read_file(std::string_view path, std::uint64_t max_size) { return read_whole<Bytes>(path, max_size); }
Result<std::string> read_text_file(std::string_view path, std::uint64_t max_size) {
    return read_whole<std::string>(path, max_size);
}

Status check_output(std::string_view path) {
    if (auto file = output_file(resolve_for_create(path)); !file) return file.error();
    return {};
}

Status remove_output(std::string_view spelled) {
    const fs::path path = resolve_existing(spelled);
    if (auto refusal = refused_output(path, path)) return *refusal;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return failed("delete", path);
    return {};
}

std::optional<FileIdentity> file_identity(std::string_view path) {
    struct stat info {};
    if (::stat(resolve_existing(path).c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

namespace {

// The name a file that may not exist yet is known by: made whole, each
// existing component as it exists in any case, the existing folders followed
// through their links.
std::string settled_name(std::string_view path) {
    const fs::path whole = resolve_for_create(full_path(path).string());
    std::error_code error;
    const fs::path settled = fs::weakly_canonical(whole, error);
    return (error ? whole : settled).string();
}

}  // namespace

bool same_file(std::string_view a, std::string_view b) {
    // Names equal in any letter case are one file whatever the disk holds; most
    // callers compare a name with itself, and this spares them the disk.
    if (equals_ignore_case(a, b)) return true;
    const auto identity = file_identity(a);
    const auto other = file_identity(b);
    if (identity && other) return identity == other;
    return equals_ignore_case(settled_name(a), settled_name(b));
}

// ---- AtomicFile ------------------------------------------------------------

namespace {

// pread and pwrite of all `size` bytes at `offset`, going on after a signal;
// false with errno set when they fail (EIO for a file that ends before).
bool read_at(int fd, std::uint8_t* data, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t got = ::pread(fd, data, size, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = EIO;
            return false;
        }
        data += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

bool write_at(int fd, const std::uint8_t* data, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size, offset);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
        offset += written;
    }
    return true;
}

// Copies the `size` bytes of `from_fd` over the start of `to_fd`.
bool copy_over(int from_fd, int to_fd, off_t size) {
    Bytes chunk(static_cast<std::size_t>(std::min<off_t>(size, off_t{1} << 20)));
    for (off_t done = 0; done < size;) {
        const auto part = static_cast<std::size_t>(std::min<off_t>(size - done, static_cast<off_t>(chunk.size())));
        if (!read_at(from_fd, chunk.data(), part, done) || !write_at(to_fd, chunk.data(), part, done)) return false;
        done += static_cast<off_t>(part);
    }
    return true;
}

// A file with more names than one (hard links) stays one file under all of
// them only when it is written where it is: a rename would part the names.
// The new bytes, already whole in the temporary `from_fd`, are copied over
// the old ones, which are kept in memory meanwhile and put back when the
// copy, the cut to its size or the flush fails, so a failure leaves the old
// bytes. Only a crash during the copy itself can leave the file mixed.
Status rewrite_in_place(int from_fd, const fs::path& file, const fs::path& named, Durability durability) {
    const int fd = open_retrying(file, O_RDWR);
    if (fd < 0) return failed("open", named);
    struct stat old_info {};
    struct stat new_info {};
    Bytes old;
    bool read = ::fstat(fd, &old_info) == 0 && ::fstat(from_fd, &new_info) == 0;
    if (read) {
        old.resize(static_cast<std::size_t>(old_info.st_size));
        read = read_at(fd, old.data(), old.size(), 0);
    }
    if (!read) {
        Error error = failed("read", named);
        ::close(fd);
        return error;
    }
    if (copy_over(from_fd, fd, new_info.st_size) && ::ftruncate(fd, new_info.st_size) == 0 &&
        (durability != Durability::flushed || ::fsync(fd) == 0)) {
        ::close(fd);
        return {};
    }
    Error error = failed("write", named);
    // Under a file-size limit the bytes past it fail to come back, but they
    // were not written over either.
    (void)write_at(fd, old.data(), old.size(), 0);
    (void)::ftruncate(fd, old_info.st_size);
    if (durability == Durability::flushed) (void)::fsync(fd);
    ::close(fd);
    return error;
}

}  // namespace

AtomicFile::AtomicFile(int fd, fs::path target, fs::path file, fs::path temp, Durability durability)
    : fd_(fd), durability_(durability), target_(std::move(target)), file_(std::move(file)), temp_(std::move(temp)) {}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      durability_(other.durability_),
      target_(std::move(other.target_)),
      file_(std::move(other.file_)),
      temp_(std::move(other.temp_)) {}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
    if (this != &other) {
        discard();
        fd_ = std::exchange(other.fd_, -1);
        durability_ = other.durability_;
        target_ = std::move(other.target_);
        file_ = std::move(other.file_);
        temp_ = std::move(other.temp_);
    }
    return *this;
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(temp_.c_str());
    fd_ = -1;
}

Result<AtomicFile> AtomicFile::create(std::string_view spelled, Durability durability) {
    const fs::path target = resolve_for_create(spelled);
    if (target.filename().empty()) return failed("create", target, EISDIR);
    auto file = output_file(target);
    if (!file) return file.error();
    // The temporary goes beside the file written, so that a rename can put it there.
    remove_dead_temporaries(file->parent_path());
    std::string temporary;
    const int fd = create_temporary(*file, temporary);
    if (fd < 0) return failed("create", target);
    // Keep the mode of the file being replaced.
    if (struct stat existing{}; ::stat(file->c_str(), &existing) == 0) ::fchmod(fd, existing.st_mode & 07777);
    return AtomicFile(fd, target, *file, fs::path(temporary), durability);
}

Status AtomicFile::write(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0) return failed("write", target_, EBADF);
    // A failure names the file the caller writes: the temporary one is gone with it.
    Status status = write_all(fd_, bytes.data(), bytes.size(), target_);
    if (!status) discard();
    return status;
}

Status AtomicFile::write(std::string_view bytes) {
    return write({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

Status AtomicFile::commit() {
    if (fd_ < 0) return failed("write", target_, EBADF);
    if (durability_ == Durability::flushed && ::fsync(fd_) != 0) {
        Error error = failed("write", target_);
        discard();
        return error;
    }
    // The file may have changed since the writer was made.
    if (auto refusal = refused_output(file_, target_)) {
        discard();
        return *refusal;
    }
    if (struct stat info{}; ::stat(file_.c_str(), &info) == 0 && info.st_nlink > 1) {
        Status status = rewrite_in_place(fd_, file_, target_, durability_);
        discard();
        return status;
    }
    ::close(std::exchange(fd_, -1));
    if (::rename(temp_.c_str(), file_.c_str()) != 0) {
        Error error = failed("rename to", target_);
        ::unlink(temp_.c_str());
        return error;
    }
    return {};
}

Status write_file(std::string_view path, std::span<const std::uint8_t> bytes, Durability durability) {
    auto file = AtomicFile::create(path, durability);
    if (!file) return file.error();
    if (Status status = file->write(bytes); !status) return status;
    return file->commit();
}

Status write_file(std::string_view path, std::string_view bytes, Durability durability) {
    return write_file(path, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, durability);
}

// ---- MappedFile ------------------------------------------------------------

namespace {

// A read-only view is a private copy of the file's `size` bytes as they are
// now, in pages of its own: a file cut short or rewritten in place by another
// program, or a disk failing under it, then never ends the reader with SIGBUS
// at a page that is gone. MAP_FAILED with errno set when it cannot be made,
// or when the file was cut before it was read whole.
void* copy_of_file(int fd, std::size_t size) {
    void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED) return data;
    auto* bytes = static_cast<std::uint8_t*>(data);
    for (std::size_t filled = 0; filled < size;) {
        const ssize_t got = ::read(fd, bytes + filled, size - filled);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        const int code = got < 0 ? errno : EIO;
        ::munmap(data, size);
        errno = code;
        return MAP_FAILED;
    }
    ::mprotect(data, size, PROT_READ);
    return data;
}

}  // namespace

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      writable_(std::exchange(other.writable_, false)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        unmap();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        writable_ = std::exchange(other.writable_, false);
    }
    return *this;
}

MappedFile::~MappedFile() { unmap(); }

void MappedFile::unmap() {
    if (data_) ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

Result<MappedFile> MappedFile::open_read(std::string_view path, std::uint64_t max_size) {
    return open(path, false, max_size);
}
Result<MappedFile> MappedFile::open_read_write(std::string_view path) {
    return open(path, true, std::numeric_limits<std::size_t>::max());
}

Result<MappedFile> MappedFile::open(std::string_view spelled, bool writable, std::uint64_t max_size) {
    const fs::path path = resolve_existing(spelled);
    struct stat info {};
    auto opened = open_regular(path, writable ? O_RDWR : O_RDONLY, info);
    if (!opened) return opened.error();
    const int fd = *opened;
    if (info.st_size == 0 || static_cast<std::uint64_t>(info.st_size) > max_size) {
        ::close(fd);
        if (info.st_size != 0) return failed("map", path, EFBIG);
        return Error{EINVAL, "map " + quoted(path) + ": the file is empty"};
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    void* data = writable ? ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : copy_of_file(fd, size);
    const int code = errno;
    ::close(fd);
    if (data == MAP_FAILED) return failed(writable ? "map" : "read", path, code);
    MappedFile mapped;
    mapped.data_ = static_cast<std::uint8_t*>(data);
    mapped.size_ = size;
    mapped.writable_ = writable;
    return mapped;
}

Status MappedFile::flush() {
    if (!data_ || !writable_) return {};
    if (::msync(data_, size_, MS_SYNC) != 0) return system_error("flush mapping");
    return {};
}

// ---- File ------------------------------------------------------------------

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

File::~File() {
    if (fd_ >= 0) ::close(fd_);
}

Result<File> File::open(std::string_view spelled, Mode mode) {
    const bool creates = mode == Mode::create_always || mode == Mode::open_always;
    const fs::path path = creates ? resolve_for_create(spelled) : resolve_existing(spelled);
    int flags = O_RDWR;
    switch (mode) {
        case Mode::read: flags = O_RDONLY; break;
        case Mode::read_write: break;
        case Mode::create_always: flags |= O_CREAT | O_TRUNC; break;
        case Mode::open_always: flags |= O_CREAT; break;
    }
    if (creates) {
        // A file to create or truncate: the same rule as every output.
        auto file = output_file(path);
        if (!file) return file.error();
        const int fd = open_retrying(*file, flags, 0666);
        if (fd < 0) return failed("open", path);
        return File(fd, path);
    }
    struct stat info {};
    auto opened = open_regular(path, flags, info);
    if (!opened) return opened.error();
    return File(*opened, path);
}

Result<std::size_t> File::read(std::span<std::uint8_t> into) {
    std::size_t total = 0;
    while (total < into.size()) {
        const ssize_t got = ::read(fd_, into.data() + total, into.size() - total);
        if (got < 0) {
            if (errno == EINTR) continue;
            return failed("read", path_);
        }
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

Status File::write(std::span<const std::uint8_t> bytes) { return write_all(fd_, bytes.data(), bytes.size(), path_); }

Status File::seek(std::uint64_t offset) {
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) return failed("seek", path_);
    return {};
}

Result<std::uint64_t> File::size() const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return failed("stat", path_);
    return static_cast<std::uint64_t>(info.st_size);
}

// ---- Attributes and whole-file operations ----------------------------------

FileInfo file_info_at(int folder_fd, const char* name) {
    FileInfo result;
    struct stat info {};
    if (::fstatat(folder_fd, name, &info, 0) != 0) return result;
    result.exists = true;
    result.is_directory = S_ISDIR(info.st_mode);
    // Read-only as the platform's attribute means it: nobody has a write bit
    // (which holds even for root), or this user may not write it.
    result.read_only = (info.st_mode & 0222) == 0 || ::faccessat(folder_fd, name, W_OK, 0) != 0;
    result.size = static_cast<std::uint64_t>(info.st_size);
    result.modified_ns = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return result;
}

FileInfo file_info(std::string_view spelled) { return file_info_at(AT_FDCWD, resolve_existing(spelled).c_str()); }

bool file_exists(std::string_view path) { return file_info(path).exists; }

Status copy_file(std::string_view from, std::string_view to, std::uint64_t max_size) {
    auto bytes = read_file(from, max_size);
    if (!bytes) return bytes.error();
    return write_file(to, *bytes);
}

Status delete_file(std::string_view spelled) {
    const fs::path path = resolve_existing(spelled);
    if (::unlink(path.c_str()) != 0) return failed("delete", path);
    return {};
}

Status move_file(std::string_view from, std::string_view to) {
    const fs::path source = resolve_existing(from);
    const fs::path target = resolve_for_create(to);
    if (::rename(source.c_str(), target.c_str()) != 0) return failed("move", source);
    return {};
}

Status create_directory(std::string_view spelled) {
    const fs::path path = resolve_for_create(spelled);
    if (::mkdir(path.c_str(), 0777) == 0) return {};
    const int code = errno;
    struct stat info {};
    if (code == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return {};
    return failed("create folder", path, code);
}

Status set_current_directory(std::string_view spelled) {
    const fs::path path = resolve_existing(spelled);
    if (::chdir(path.c_str()) != 0) return failed("change to folder", path);
    return {};
}

fs::path current_directory() {
    std::error_code error;
    return fs::current_path(error);
}

std::string to_crlf(std::string_view text) {
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) result += '\r';
        result += text[i];
    }
    return result;
}

std::string strip_cr(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n') result += text[i];
    return result;
}

}  // namespace os
