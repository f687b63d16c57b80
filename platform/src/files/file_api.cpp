// CreateFileA and the other file functions over host files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <strings.h>

#include "win32_errors.h"
#include "win32_files.h"
#include "win32_system.h"
#include "zv/comm_port.h"
#include "zv/devices.h"
#include "zv/handles.h"
#include "zv/paths.h"

namespace {
namespace fs = std::filesystem;

DWORD errnoToWin32(int err, const fs::path& path) {
    switch (err) {
        case ENOENT: {
            std::error_code ec;
            return fs::is_directory(path.parent_path(), ec) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
        }
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return ERROR_ACCESS_DENIED;
        case EEXIST:
            return ERROR_FILE_EXISTS;
        case ENOSPC:
            return ERROR_DISK_FULL;
        case EMFILE:
        case ENFILE:
            return ERROR_TOO_MANY_OPEN_FILES;
        case ENAMETOOLONG:
            return ERROR_FILENAME_EXCED_RANGE;
        case ENOTEMPTY:
            return ERROR_DIR_NOT_EMPTY;
        default:
            return ERROR_GEN_FAILURE;
    }
}

class FileObject : public zv::KernelObject {
public:
    explicit FileObject(int fd) : fd_(fd) {}
    ~FileObject() override { ::close(fd_); }
    int fd() const { return fd_; }

    BOOL read(void* buffer, DWORD size, DWORD* done) override {
        ssize_t n;
        do n = ::read(fd_, buffer, size);
        while (n < 0 && errno == EINTR);
        if (n < 0) {
            if (done) *done = 0;
            SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : ERROR_READ_FAULT);
            return FALSE;
        }
        if (done) *done = static_cast<DWORD>(n);
        return TRUE;
    }

    BOOL write(const void* buffer, DWORD size, DWORD* done) override {
        const char* p = static_cast<const char*>(buffer);
        DWORD written = 0;
        while (written < size) {
            ssize_t n = ::write(fd_, p + written, size - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (done) *done = written;
                SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
                return FALSE;
            }
            written += static_cast<DWORD>(n);
        }
        if (done) *done = written;
        return TRUE;
    }

    BOOL flush() override { return ::fsync(fd_) == 0 ? TRUE : FALSE; }

private:
    int fd_;
};

bool readOnlyBits(const struct stat& st) { return (st.st_mode & 0222) == 0; }

std::optional<fs::path> hostOrFail(LPCSTR name) {
    DWORD error = 0;
    auto host = zv::toHostPath(name ? name : "", error);
    if (!host) SetLastError(error);
    return host;
}

// "COM3", "com12", "\\.\COM3" -> 3, 12, 3; anything else -> 0.
int commPortNumber(const char* name) {
    if (std::strncmp(name, "\\\\.\\", 4) == 0) name += 4;
    if (strncasecmp(name, "COM", 3) != 0) return 0;
    int number = 0;
    const char* p = name + 3;
    if (!*p) return 0;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9') return *p == ':' && p[1] == 0 ? number : 0;
        number = number * 10 + (*p - '0');
        if (number > 255) return 0;
    }
    return number;
}

}  // namespace

HANDLE WINAPI CreateFileA(LPCSTR name, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD flags,
                          HANDLE) {
    if (!name || !*name) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (int port = commPortNumber(name); port > 0) {
        DWORD error = 0;
        auto object = zv::openCommPort(port, error);
        if (!object) {
            SetLastError(error ? error : ERROR_FILE_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        return zv::insertHandle(object);
    }
    if (std::strncmp(name, "\\\\.\\", 4) == 0) {
        DWORD error = ERROR_FILE_NOT_FOUND;
        auto device = zv::openDevice(name + 4, access, error);
        if (!device) {
            SetLastError(error);
            return INVALID_HANDLE_VALUE;
        }
        return zv::insertHandle(device);
    }
    auto host = hostOrFail(name);
    if (!host) return INVALID_HANDLE_VALUE;

    int mode;
    if ((access & (GENERIC_READ | GENERIC_ALL)) && (access & (GENERIC_WRITE | GENERIC_ALL))) mode = O_RDWR;
    else if (access & (GENERIC_WRITE | GENERIC_ALL)) mode = O_WRONLY;
    else if (access & GENERIC_ALL) mode = O_RDWR;
    else mode = O_RDONLY;
    bool writes = mode != O_RDONLY;

    struct stat st {};
    bool existed = ::stat(host->c_str(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    int oflags = mode | O_CLOEXEC;
    switch (disposition) {
        case CREATE_NEW:
            if (existed) {
                SetLastError(ERROR_FILE_EXISTS);
                return INVALID_HANDLE_VALUE;
            }
            oflags |= O_CREAT | O_EXCL;
            break;
        case CREATE_ALWAYS:
            oflags |= O_CREAT | O_TRUNC;
            break;
        case OPEN_EXISTING:
            break;
        case OPEN_ALWAYS:
            oflags |= O_CREAT;
            break;
        case TRUNCATE_EXISTING:
            if (!writes) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return INVALID_HANDLE_VALUE;
            }
            oflags |= O_TRUNC;
            break;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
    }
    // A read-only file cannot be opened for writing (the write bits decide, also for root).
    if (existed && writes && readOnlyBits(st)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    mode_t perms = (flags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0644;
    int fd = ::open(host->c_str(), oflags, perms);
    if (fd < 0) {
        SetLastError(errnoToWin32(errno, *host));
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = zv::insertHandle(std::make_shared<FileObject>(fd));
    // Opening an existing file with CREATE_ALWAYS or OPEN_ALWAYS succeeds and says so.
    SetLastError(existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                         : ERROR_SUCCESS);
    return handle;
}

BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
    if (read) *read = 0;
    auto object = zv::findHandle(file);
    if (!object || overlapped) {
        SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!buffer && toRead) {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    return object->read(buffer, toRead, read);
}

BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped) {
    if (written) *written = 0;
    auto object = zv::findHandle(file);
    if (!object || overlapped) {
        SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!buffer && toWrite) {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    return object->write(buffer, toWrite, written);
}

BOOL WINAPI CloseHandle(HANDLE handle) {
    if (!zv::removeHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI FlushFileBuffers(HANDLE file) {
    auto object = zv::findHandle(file);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return object->flush();
}

DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method) {
    auto object = zv::findHandleAs<FileObject>(file);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    int64_t offset = distanceHigh ? (static_cast<int64_t>(*distanceHigh) << 32) | static_cast<uint32_t>(distance)
                                  : static_cast<int64_t>(distance);
    int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
    if (whence < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    off_t result = ::lseek(object->fd(), offset, whence);
    if (result < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh) *distanceHigh = static_cast<LONG>(result >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(result);
}

DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    auto object = zv::findHandleAs<FileObject>(file);
    struct stat st {};
    if (!object || ::fstat(object->fd(), &st) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    if (sizeHigh) *sizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
    return static_cast<DWORD>(st.st_size);
}

BOOL WINAPI SetEndOfFile(HANDLE file) {
    auto object = zv::findHandleAs<FileObject>(file);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    off_t here = ::lseek(object->fd(), 0, SEEK_CUR);
    if (here < 0 || ::ftruncate(object->fd(), here) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR name) {
    auto host = hostOrFail(name);
    if (!host) return FALSE;
    struct stat st {};
    if (::lstat(host->c_str(), &st) != 0) {
        SetLastError(errnoToWin32(errno, *host));
        return FALSE;
    }
    if (S_ISDIR(st.st_mode) || readOnlyBits(st)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (::unlink(host->c_str()) != 0) {
        SetLastError(errnoToWin32(errno, *host));
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
    auto source = hostOrFail(from);
    if (!source) return FALSE;
    auto target = hostOrFail(to);
    if (!target) return FALSE;
    struct stat st {};
    if (::lstat(source->c_str(), &st) != 0) {
        SetLastError(errnoToWin32(errno, *source));
        return FALSE;
    }
    if (::lstat(target->c_str(), &st) == 0 && !(flags & MOVEFILE_REPLACE_EXISTING)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    if (::rename(source->c_str(), target->c_str()) != 0) {
        SetLastError(errnoToWin32(errno, *target));
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI MoveFileA(LPCSTR from, LPCSTR to) { return MoveFileExA(from, to, 0); }

BOOL WINAPI CopyFileA(LPCSTR from, LPCSTR to, BOOL failIfExists) {
    auto source = hostOrFail(from);
    if (!source) return FALSE;
    auto target = hostOrFail(to);
    if (!target) return FALSE;
    std::error_code ec;
    if (!fs::is_regular_file(*source, ec)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    struct stat st {};
    if (::stat(target->c_str(), &st) == 0) {
        if (failIfExists) {
            SetLastError(ERROR_FILE_EXISTS);
            return FALSE;
        }
        if (readOnlyBits(st)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    fs::copy_file(*source, *target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        SetLastError(errnoToWin32(ec.value(), *target));
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI GetFileAttributesA(LPCSTR name) {
    auto host = hostOrFail(name);
    if (!host) return INVALID_FILE_ATTRIBUTES;
    struct stat st {};
    if (::stat(host->c_str(), &st) != 0) {
        SetLastError(errnoToWin32(errno, *host));
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (readOnlyBits(st)) attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

BOOL WINAPI SetFileAttributesA(LPCSTR name, DWORD attributes) {
    auto host = hostOrFail(name);
    if (!host) return FALSE;
    struct stat st {};
    if (::stat(host->c_str(), &st) != 0) {
        SetLastError(errnoToWin32(errno, *host));
        return FALSE;
    }
    mode_t mode = st.st_mode & 07777;
    mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~mode_t{0222}) : (mode | S_IWUSR);
    if (::chmod(host->c_str(), mode) != 0) {
        SetLastError(errnoToWin32(errno, *host));
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) {
    auto host = hostOrFail(path);
    if (!host) return FALSE;
    if (::mkdir(host->c_str(), 0755) != 0) {
        SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS : errnoToWin32(errno, *host));
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI RemoveDirectoryA(LPCSTR path) {
    auto host = hostOrFail(path);
    if (!host) return FALSE;
    if (::rmdir(host->c_str()) != 0) {
        SetLastError(errnoToWin32(errno, *host));
        return FALSE;
    }
    return TRUE;
}
