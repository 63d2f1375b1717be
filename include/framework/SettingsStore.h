// The player's persistent key-value store: one JSON file in the user's data folder. Every save writes a
// new file, flushes it to disk and renames it over the old one, so a crash leaves the old or the new state.
#pragma once

#include <cstdint>
#include <string>

#include "framework/Variable.h"

namespace ww {

class Log;

class SettingsStore : public TypedVariableAccess<SettingsStore> {
public:
    // path: the settings file; empty keeps everything in memory (Save then does nothing).
    SettingsStore(Log& log, std::string path);
    ~SettingsStore() = default;

    // The format number this game writes and the newest it reads.
    static constexpr int kFormat = 1;
    // A larger file is no settings file of this game; it is set aside unread.
    static constexpr int64_t kMaxFileBytes = int64_t{16} << 20;

    // Reads the file. A missing file gives an empty store. A file that cannot be read as settings (empty,
    // truncated, garbage, larger than kMaxFileBytes), and anything in its place that is not a regular file
    // (a FIFO, a device, a socket, a folder: never opened for a read that could block), is renamed aside
    // with an error logged and the store starts empty. A file of a
    // newer format is left where it is, the store starts empty and becomes read-only (ReadOnly). Returns
    // false in those two cases. A whole number beyond int's range is kept as a float.
    bool Load();
    // Writes every value atomically; false (logged) when the file could not be written, and the old file
    // is then left as it was. A read-only store writes nothing and returns false.
    bool Save();
    // True after loading a file of a newer format: it is never overwritten in this run.
    bool ReadOnly() const { return m_readOnly; }
    // True when something changed since the last load or save.
    bool Dirty() const { return m_dirty; }

    bool Has(std::string_view name) const { return m_values.Has(name); }
    bool Remove(std::string_view name);
    void RemoveAll();
    size_t Count() const { return m_values.Count(); }

    // SetInt, GetInt and the other typed calls come from TypedVariableAccess; a write that changes a
    // value marks the store dirty. SetValue writes a value of whatever kind it holds (none: nothing).
    void SetValue(std::string_view name, const Variable& v) {
        if (!v.Empty()) Set(name, v);
    }

    const VariableStore& Values() const { return m_values; }
    const std::string& Path() const { return m_path; }
    // Where the last unreadable file was moved; empty when none was.
    const std::string& SetAsidePath() const { return m_setAside; }

private:
    friend class TypedVariableAccess<SettingsStore>;
    void Set(std::string_view name, Variable v);
    const Variable* Get(std::string_view name) const { return m_values.Get(name); }
    void SetAside(const std::string& reason);

    Log& m_log;
    std::string m_path;
    std::string m_setAside;
    VariableStore m_values;
    bool m_dirty = false;
    bool m_readOnly = false;
    bool m_readOnlyReported = false;
};

}  // namespace ww
