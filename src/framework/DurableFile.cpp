/*
 * Replaces a file so that a crash leaves the old contents or the new and not a mix: the text is
 * written to a temporary file beside the target and synced, then renamed over it, and the folder
 * is synced last so that the rename too reaches the disk.
 */
#include "framework/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ww {

bool WriteAllTo(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        // One write may take only part of the data, so the rest is offered again.
        ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool ReplaceFileDurably(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::string temp = path.string() + ".saving";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + temp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = WriteAllTo(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    // Kept now, as close may overwrite errno.
    int err = errno;
    // close stands first so that it runs even after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        if (ok) err = errno;
        error = "cannot write " + path.string() + ": " + std::strerror(err);
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

}  // namespace ww
