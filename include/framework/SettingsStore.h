// The player's persistent key-value store: one JSON file in the user's data folder. Every save writes a
// new file, flushes it to disk and renames it over the old one, so a crash leaves the old or the new state.
#pragma once

#include <string>

#include "framework/Variable.h"

namespace ww {

class Log;

class SettingsStore : public TypedVariableAccess<SettingsStore> {
public:
    // path: the settings file; empty keeps everything in memory (Save then does nothing).
    SettingsStore(Log& log, std::string path);
    ~SettingsStore() = default;

    // Reads the file. A missing file gives an empty store. A file that cannot be read as settings (empty,
    // truncated, garbage) is renamed aside with an error logged and the store starts empty. Returns false
    // only in that last case.
    bool Load();
    // Writes every value atomically; false (logged) when the file could not be written, and the old file
    // is then left as it was.
    bool Save();
    // True when something changed since the last load or save.
    bool Dirty() const { return m_dirty; }

    bool Has(std::string_view name) const { return m_values.Has(name); }
    bool Remove(std::string_view name);
    void RemoveAll();
    size_t Count() const { return m_values.Count(); }

    // SetInt, GetInt and the other typed calls come from TypedVariableAccess; a write that changes a
    // value marks the store dirty.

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
};

}  // namespace ww
