/*
 * Loads a shared library, looks up its symbols and closes it on destruction unless Keep succeeded.
 */
#include "engine/SharedLibrary.h"

#include <dlfcn.h>

namespace ww {

namespace {
void Note(std::string& why, const std::string& reason) {
    why += (why.empty() ? "" : "; ") + reason;
}
}  // namespace

SharedLibrary::SharedLibrary(const std::string& name, std::string& why) : m_name(name), m_why(why) {
    // RTLD_NOW makes unresolved functions fail here rather than at their first call.
    m_handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* e = dlerror();
        Note(m_why, e ? std::string(e) : name + ": cannot be loaded");
    }
}

SharedLibrary::~SharedLibrary() {
    if (m_handle) dlclose(m_handle);
}

void* SharedLibrary::Symbol(const char* symbol) {
    void* p = m_handle ? dlsym(m_handle, symbol) : nullptr;
    if (!p) {
        // One missing symbol makes Keep refuse the library, so look up all of them first.
        m_complete = false;
        Note(m_why, m_name + " has no " + symbol);
    }
    return p;
}

bool SharedLibrary::Keep() {
    if (!m_handle || !m_complete) return false;
    // Without a handle the destructor skips dlclose, and pointers from Symbol stay valid.
    m_handle = nullptr;  // never closed again
    return true;
}

}  // namespace ww
