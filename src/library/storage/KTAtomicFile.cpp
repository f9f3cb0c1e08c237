#include "library/storage/KTAtomicFile.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryInfix = ".tmp.";
constexpr std::size_t kTemporarySuffixLength = 6; // mkstemp's XXXXXX
// A folder tree larger than this is not searched further for left-over files: start-up stays quick.
constexpr std::size_t kMaximumEntriesSearched = 200000;

std::string describeErrno(int code) { return std::strerror(code); }

bool fail(std::string* error, std::string reason)
{
    if (error)
        *error = std::move(reason);
    return false;
}

std::string parentFolder(const std::string& path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, std::string_view bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// New files get the usual permissions (0666 less the umask); a replaced file keeps its own.
mode_t modeForTarget(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return st.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

// The path whose file the write replaces: the path itself, or where a symbolic link leads.
bool resolveTarget(const std::string& path, std::string& target, std::string* error)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            // A new file: its folder must be there, and the message says which one is missing.
            const std::string folder = parentFolder(path);
            struct stat inside {};
            if (::stat(folder.c_str(), &inside) != 0 || !S_ISDIR(inside.st_mode))
                return fail(error, "the folder '" + folder + "' does not exist");
            target = path;
            return true;
        }
        return fail(error, describeErrno(errno));
    }
    if (S_ISREG(st.st_mode)) {
        target = path;
        return true;
    }
    if (!S_ISLNK(st.st_mode))
        return fail(error, std::string("it exists and is ") + kindOf(st.st_mode) + ", not a regular file; refusing to replace it");
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return fail(error, "it is a symbolic link to nothing that exists; refusing to write through it");
    struct stat to {};
    if (::stat(resolved, &to) != 0 || !S_ISREG(to.st_mode))
        return fail(error, std::string("it is a symbolic link to ") + kindOf(to.st_mode) + "; refusing to write through it");
    target = resolved;
    return true;
}

// A new temporary file next to the target, locked for as long as this writer holds it. The lock
// is taken before the file is trusted: a start-up clean-up that deleted the file in the moment
// between its creation and the lock leaves it unlinked, and then another one is made.
int createLockedTemporary(const std::string& target, std::string& name)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        name = target + std::string(kTemporaryInfix) + std::string(kTemporarySuffixLength, 'X');
        int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat st {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

// Deletes one left-over temporary file, unless a living writer holds its lock.
bool removeIfStale(const fs::path& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat opened {}, now {};
    bool stale = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                 ::lstat(path.c_str(), &now) == 0 && now.st_ino == opened.st_ino && now.st_dev == opened.st_dev;
    bool removed = stale && ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

} // namespace

namespace KTAtomicFile {

bool isWritableTarget(const std::string& path, std::string* error)
{
    std::string target;
    return resolveTarget(path, target, error);
}

bool write(const std::string& path, std::string_view bytes, std::string* error)
{
    std::string target;
    if (!resolveTarget(path, target, error))
        return false;
    std::string folder = parentFolder(target);
    std::string temporary;
    int fd = createLockedTemporary(target, temporary);
    if (fd < 0)
        return fail(error, describeErrno(errno));
    auto abandon = [&](int code) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return fail(error, describeErrno(code));
    };
    if (::fchmod(fd, modeForTarget(target)) != 0)
        return abandon(errno);
    if (!writeAll(fd, bytes))
        return abandon(errno);
    if (::fsync(fd) != 0)
        return abandon(errno);
    // The lock stays until the file has its final name, so it is never taken for a left-over.
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return abandon(errno);
    if (::close(fd) != 0)
        return fail(error, describeErrno(errno));
    int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0) {
        ::fsync(dirfd);
        ::close(dirfd);
    }
    return true;
}

bool read(const std::string& path, std::string& out, std::size_t maxBytes, std::string* error)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(error, describeErrno(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int code = errno;
        ::close(fd);
        return fail(error, describeErrno(code));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(error, std::string("it is ") + kindOf(st.st_mode) + ", not a regular file");
    }
    if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(error, "file is larger than " + std::to_string(maxBytes) + " bytes");
    }
    out.clear();
    // Room for the file and one more read that finds its end, so that a whole file is never copied
    // to a larger buffer.
    out.reserve(std::min(maxBytes + 1, static_cast<std::size_t>(st.st_size) + 65536));
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (true) {
        if (got == out.size()) {
            // The file may have grown since fstat; read on until the end or the cap.
            if (out.size() >= maxBytes + 1)
                break;
            out.resize(std::min(maxBytes + 1, out.size() + 65536));
        }
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int code = errno;
            ::close(fd);
            return fail(error, describeErrno(code));
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    if (got > maxBytes)
        return fail(error, "file is larger than " + std::to_string(maxBytes) + " bytes");
    return true;
}

bool isTemporaryFilename(std::string_view filename)
{
    if (filename.size() <= kTemporaryInfix.size() + kTemporarySuffixLength)
        return false;
    std::string_view suffix = filename.substr(filename.size() - kTemporarySuffixLength);
    std::string_view infix = filename.substr(filename.size() - kTemporarySuffixLength - kTemporaryInfix.size(), kTemporaryInfix.size());
    return infix == kTemporaryInfix &&
           std::all_of(suffix.begin(), suffix.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::size_t removeStaleTemporaryFiles(const std::string& folder, bool recursive)
{
    std::size_t removed = 0, searched = 0;
    std::error_code ec;
    auto consider = [&](const fs::directory_entry& entry) {
        std::error_code statError;
        if (isTemporaryFilename(entry.path().filename().native()) && entry.is_regular_file(statError) &&
            !entry.is_symlink(statError) && removeIfStale(entry.path()))
            ++removed;
    };
    if (recursive) {
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end && searched < kMaximumEntriesSearched; it.increment(ec), ++searched)
            consider(*it);
    } else {
        fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end && searched < kMaximumEntriesSearched; it.increment(ec), ++searched)
            consider(*it);
    }
    return removed;
}

} // namespace KTAtomicFile
