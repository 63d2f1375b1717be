// A library opened at run time (dlopen) and the calls looked up in it, for the libraries the game only
// needs once a feature is first used. Reasons for failing are added to a caller's text, so that a list
// of names tried in turn reports each one.
#pragma once

#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace ww {

class SharedLibrary {
public:
    // Opens name now (every symbol bound at once); on failure why gains the loader's reason.
    SharedLibrary(const std::string& name, std::string& why);
    // Closes the library unless Keep() accepted it.
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    explicit operator bool() const { return m_handle != nullptr; }

    // Points fn at symbol; a missing one is noted in why and makes Keep() refuse.
    template <class F>
    void Find(F& fn, const char* symbol) {
        fn = reinterpret_cast<std::remove_reference_t<F>>(Symbol(symbol));
    }
    // True when every symbol was found: the library then stays loaded for the rest of the process.
    bool Keep();

private:
    void* Symbol(const char* symbol);
    std::string m_name;
    std::string& m_why;
    void* m_handle = nullptr;
    bool m_complete = true;
};

// The table of calls of a library that has several names, from the first name that opens with every call
// fill looks up; it then stays loaded for the rest of the process, and asking again (under the name it
// was found under, or another that opens the same library) returns it at once. Null when no name does,
// with each name's reason in why. Thread-safe.
template <class Api>
class LibraryTable {
public:
    template <class Fill>
    const Api* Load(const std::vector<std::string>& names, std::string& why, Fill fill) {
        std::lock_guard lock(m_mutex);
        why.clear();
        for (const std::string& name : names) {
            if (m_loaded && name == m_name) return &m_api;
            SharedLibrary lib(name, why);
            if (!lib) continue;
            if (!m_loaded) {
                Api api;
                fill(lib, api);
                if (!lib.Keep()) continue;
                m_api = api;
                m_name = name;
                m_loaded = true;
            }
            why.clear();
            return &m_api;
        }
        return nullptr;
    }
    const Api* Loaded() {
        std::lock_guard lock(m_mutex);
        return m_loaded ? &m_api : nullptr;
    }

private:
    std::mutex m_mutex;
    Api m_api;
    std::string m_name;
    bool m_loaded = false;
};

}  // namespace ww
