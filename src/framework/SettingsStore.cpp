#include "framework/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"

namespace ww {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// write may take just part of the data: after 4096 of 10000 bytes the next call starts at offset
// 4096 with 5904 left. A signal that interrupts it before anything is written is no failure, so
// the call is repeated. On false, errno still holds the cause, which Save reads.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The folder entry of a rename is only durable once the folder itself is flushed.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// "a FIFO", "a folder" ... for what stands where a file should be; empty for a regular file (or none).
std::string KindOfNonFile(fs::file_type type) {
    switch (type) {
        case fs::file_type::regular:
        case fs::file_type::not_found:
        case fs::file_type::none: return {};
        case fs::file_type::directory: return "a folder";
        case fs::file_type::fifo: return "a FIFO";
        case fs::file_type::socket: return "a socket";
        case fs::file_type::block:
        case fs::file_type::character: return "a device";
        case fs::file_type::symlink: return "a link that leads nowhere";
        default: return "something other than a file";
    }
}

// Expects an integer value. The unsigned case is tested apart because 18446744073709551615 read as
// long long would become -1 and seem to fit.
bool FitsInt(const json& v) {
    if (v.is_number_unsigned()) return v.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX);
    long long n = v.get<long long>();
    return n >= INT_MIN && n <= INT_MAX;
}

}  // namespace

SettingsStore::SettingsStore(Log& log, std::string path) : m_log(log), m_path(std::move(path)) {}

void SettingsStore::Set(std::string_view name, Variable v) {
    const Variable* old = m_values.Get(name);
    // Writing back an equal value does not mark the store as changed.
    if (old && *old == v) return;
    m_values.Set(name, std::move(v));
    m_dirty = true;
}

bool SettingsStore::Remove(std::string_view name) {
    bool removed = m_values.Remove(name);
    // Or-ed in, so removing an unknown name keeps the mark left by an earlier change.
    m_dirty |= removed;
    return removed;
}

void SettingsStore::RemoveAll() {
    if (m_values.Count() > 0) m_dirty = true;
    m_values.Clear();
}

void SettingsStore::SetAside(const std::string& reason) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string target = m_path + ".unreadable-" + stamp;
    // Two files set aside within the same second would share a name, and rename replaces an
    // existing target; the suffix -1, -2 and so on keeps the earlier one.
    for (int i = 1; fs::exists(target); ++i)
        target = m_path + ".unreadable-" + stamp + "-" + std::to_string(i);
    std::error_code ec;
    fs::rename(m_path, target, ec);
    if (ec) {
        m_log.Error("settings file " + m_path + " is unreadable (" + reason +
                    ") and could not be moved aside: " + ec.message() +
                    "; it will be replaced on the next save");
        return;
    }
    m_setAside = target;
    m_log.Error("settings file " + m_path + " is unreadable (" + reason + "); kept as " + target +
                " and starting with empty settings");
}

bool SettingsStore::Load() {
    m_values.Clear();
    m_dirty = false;
    m_readOnly = false;
    if (m_path.empty()) return true;
    std::error_code ec;
    fs::file_status st = fs::symlink_status(m_path, ec);
    if (!fs::exists(st)) return true;
    // Only a regular file is read: a FIFO, a device or a socket in its place would block the start (or
    // never end) and a folder cannot be one. It is opened without waiting and checked before any read.
    std::string kind = KindOfNonFile(fs::status(m_path, ec).type());
    if (!kind.empty()) {
        SetAside("it is " + kind + ", not a regular file");
        return false;
    }
    int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat fst {};
    if (fd < 0 || ::fstat(fd, &fst) != 0) {
        if (fd >= 0) ::close(fd);
        SetAside(std::string("cannot open it: ") + std::strerror(errno));
        return false;
    }
    if (!S_ISREG(fst.st_mode) || fst.st_size > kMaxFileBytes) {
        ::close(fd);
        SetAside(S_ISREG(fst.st_mode) ? "it is larger than " + std::to_string(kMaxFileBytes) + " bytes"
                                      : std::string("it is not a regular file"));
        return false;
    }
    std::string text;
    char buf[1 << 14];
    bool readError = false;
    while (static_cast<int64_t>(text.size()) <= kMaxFileBytes) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readError = true;
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (readError) {
        SetAside("cannot read it");
        return false;
    }
    if (text.empty()) {
        SetAside("the file is empty");
        return false;
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        SetAside(e.what());  // names the byte where reading stopped
        return false;
    }
    if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
        SetAside("no \"values\" object at the top level");
        return false;
    }
    // A file without a format number predates it and reads as format 1.
    if (doc.contains("format")) {
        const json& format = doc["format"];
        if (!format.is_number_integer() || format.get<long long>() < 1) {
            SetAside("its \"format\" is not a version number");
            return false;
        }
        if (format.get<long long>() > kFormat) {
            // Written by a newer game: its values may mean something this one does not know. The file
            // stays as it is and this run changes nothing on disk.
            m_readOnly = true;
            m_log.Error("settings file " + m_path + " has format " + std::to_string(format.get<long long>()) +
                        ", newer than this game reads (" + std::to_string(kFormat) +
                        "); it is left untouched, this run starts with empty settings and saves nothing");
            return false;
        }
    }
    for (auto& [key, v] : doc["values"].items()) {
        if (v.is_boolean())
            m_values.SetBool(key, v.get<bool>());
        else if (v.is_number_integer() && !FitsInt(v))
            // Kept as the number it is (a float holds its size); the reader decides what it means.
            m_values.SetFloat(key, v.get<float>());
        else if (v.is_number_integer())
            m_values.SetInt(key, v.get<int>());
        else if (v.is_number_float())
            m_values.SetFloat(key, v.get<float>());
        else if (v.is_string())
            m_values.SetString(key, v.get<std::string>());
        else
            m_log.Warning("settings file " + m_path + ": value \"" + key + "\" has an unknown kind; skipped");
    }
    return true;
}

// Looks at the dirty mark in read-only mode but not otherwise, so a call without changes still
// rewrites the file.
bool SettingsStore::Save() {
    if (m_path.empty()) return true;
    if (m_readOnly) {
        // Warns once, and not before there is a change that would be lost.
        if (m_dirty && !m_readOnlyReported)
            m_log.Warning("settings not saved: " + m_path + " belongs to a newer version of the game");
        m_readOnlyReported |= m_dirty;
        return false;
    }
    json values = json::object();
    for (auto& [key, v] : m_values.All()) {
        switch (v.Type()) {
            case VariableType::Int:
                values[key] = *v.AsInt();
                break;
            case VariableType::Float: {
                // JSON has no NaN or infinity; such a value would come back as null and be lost.
                float f = *v.AsFloat();
                values[key] = std::isfinite(f) ? f : 0.0f;
                break;
            }
            case VariableType::String:
                values[key] = *v.AsString();
                break;
            case VariableType::Bool:
                values[key] = *v.AsBool();
                break;
            // Holds nothing to write, so its name is left out of the file.
            case VariableType::None:
                break;
        }
    }
    json doc = {{"format", kFormat}, {"values", std::move(values)}};
    // Invalid UTF-8 in a string must not make the whole save throw.
    std::string text = doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n";

    fs::path target(m_path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // The text goes to a file next to the target, which rename then swaps in as one step; a crash
    // midway leaves the old settings whole.
    std::string temp = m_path + ".saving";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_log.Error("cannot save settings: cannot create " + temp + ": " + std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Copied right away, as close may overwrite errno.
    int err = errno;
    // close stands first in the expression so the descriptor is released even after a failed
    // write.
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), m_path.c_str()) != 0) {
        if (ok) err = errno;
        m_log.Error("cannot save settings to " + m_path + ": " + std::strerror(err) +
                    "; the previous file is kept");
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(target.parent_path());
    // Reached after the rename has succeeded; the error returns above leave the mark as it was, so
    // the changes still count as unsaved.
    m_dirty = false;
    return true;
}

}  // namespace ww
