#include "library/storage/KTAtomicFile.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string describeErrno(int code) { return std::strerror(code); }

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

} // namespace

namespace KTAtomicFile {

bool write(const std::string& path, std::string_view bytes, std::string* error)
{
    std::string folder = parentFolder(path);
    std::string pattern = path + ".tmp.XXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        if (error)
            *error = describeErrno(errno);
        return false;
    }
    auto fail = [&](int code) {
        ::close(fd);
        ::unlink(pattern.c_str());
        if (error)
            *error = describeErrno(code);
        return false;
    };
    if (::fchmod(fd, modeForTarget(path)) != 0)
        return fail(errno);
    if (!writeAll(fd, bytes))
        return fail(errno);
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        int code = errno;
        ::unlink(pattern.c_str());
        if (error)
            *error = describeErrno(code);
        return false;
    }
    if (::rename(pattern.c_str(), path.c_str()) != 0) {
        int code = errno;
        ::unlink(pattern.c_str());
        if (error)
            *error = describeErrno(code);
        return false;
    }
    int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0) {
        ::fsync(dirfd);
        ::close(dirfd);
    }
    return true;
}

bool read(const std::string& path, std::string& out, std::size_t maxBytes, std::string* error)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = describeErrno(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int code = errno ? errno : EISDIR;
        ::close(fd);
        if (error)
            *error = S_ISREG(st.st_mode) ? describeErrno(code) : "not a regular file";
        return false;
    }
    if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        ::close(fd);
        if (error)
            *error = "file is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    out.clear();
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
            if (error)
                *error = describeErrno(code);
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    if (got > maxBytes) {
        if (error)
            *error = "file is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    return true;
}

} // namespace KTAtomicFile
