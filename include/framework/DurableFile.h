// Writing files so that a crash or a full disk leaves either the old or the new content: the bytes go to
// a temporary file beside the target, are flushed to the disk, and are renamed over the target; then
// the folder is flushed, since the rename is only durable once it is.
#pragma once

#include <filesystem>
#include <string>

namespace ww {

// Writes all of data to the open file; false on an error (errno tells).
bool WriteAllTo(int fd, const void* data, size_t size);
// Flushes a folder's entries (after a rename or a new file in it). Best effort.
void SyncFolder(const std::filesystem::path& folder);
// Replaces path with text as above. False with the reason; the previous file is then untouched.
bool ReplaceFileDurably(const std::filesystem::path& path, const std::string& text, std::string& error);

}  // namespace ww
