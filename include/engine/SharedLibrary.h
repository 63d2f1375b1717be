// A library opened at run time (dlopen) and the calls looked up in it, for the libraries the game only
// needs once a feature is first used. Reasons for failing are added to a caller's text, so that a list
// of names tried in turn reports each one.
#pragma once

#include <string>
#include <type_traits>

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

}  // namespace ww
