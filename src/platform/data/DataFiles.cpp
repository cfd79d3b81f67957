#include "platform/data/DataFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

std::string DataFileError::Printable(std::string_view path) {
    std::string shown;
    for (char c : path) {
        if (static_cast<unsigned char>(c) >= 0x20) {
            shown += c;
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
        shown += escaped;
    }
    return shown;
}

void DataFiles::CheckPath(std::string_view path) {
    auto refuse = [&] { throw DataFileError(path, "is not a path inside the data folder"); };
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        refuse();
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") refuse();
        start = end + 1;
    }
}

namespace {
// Closes the descriptor on every way out of Read.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

std::string Reason(int error) { return std::strerror(error); }

[[noreturn]] void RefuseUnopened(std::string_view path, int error) {
    throw DataFileError(path, error == ENOENT || error == ENOTDIR ? "no such file" : "cannot open: " + Reason(error));
}

// The path with every symbolic link followed ("." and ".." too).
std::string RealPath(const std::string& path, std::string_view shown) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real) RefuseUnopened(shown, errno);
    return real.get();
}
}  // namespace

// The path's text is checked first; then the file's real path, symbolic links followed, must still
// lie inside the folder's, so a link cannot lead a read outside it (to /etc or /dev/zero). The real
// path is what is opened, without following links again.
DataFile DesktopDataFiles::Read(std::string_view path) const {
    CheckPath(path);
    std::string folder = RealPath(folder_, path);
    if (folder.back() != '/') folder += '/';
    const std::string file = RealPath(folder + std::string(path), path);
    if (file.compare(0, folder.size(), folder) != 0) throw DataFileError(path, "leads outside the data folder");
    // O_NONBLOCK: opening a FIFO must not wait for a writer; fstat then refuses it.
    Descriptor d{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW)};
    if (d.fd < 0) RefuseUnopened(path, errno);
    struct stat info {};
    if (::fstat(d.fd, &info) != 0) throw DataFileError(path, "cannot read: " + Reason(errno));
    if (!S_ISREG(info.st_mode)) throw DataFileError(path, "is not a regular file");
    if (static_cast<unsigned long long>(info.st_size) > kMaxFileBytes)
        throw DataFileError(path, "is " + std::to_string(info.st_size) + " bytes, over the " +
                                      std::to_string(kMaxFileBytes >> 20) + " MiB a data file may hold");

    DataFile result{std::string(path), std::string(static_cast<size_t>(info.st_size), '\0')};
    size_t done = 0;
    while (done < result.bytes.size()) {
        ssize_t n = ::read(d.fd, result.bytes.data() + done, result.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw DataFileError(path, "cannot read: " + Reason(errno));
        if (n == 0) break;  // shrank while being read: keep what is there
        done += static_cast<size_t>(n);
    }
    result.bytes.resize(done);
    return result;
}
