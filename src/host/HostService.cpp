/*
 * Holds the engine's current host bridge and replaces it on request. It starts with
 * OffAndroidHost, and Set falls back to that when handed null, so m_host always has a bridge to
 * call.
 */
#include "host/HostService.h"

#include "engine/Engine.h"
#include "host/DesktopHost.h"
#include "host/OffAndroidHost.h"

#ifdef __ANDROID__
#include <SDL_system.h>
#include <jni.h>

#include "host/AndroidHost.h"
#endif

namespace ww {

HostService::HostService(Engine& engine) : m_engine(engine), m_host(std::make_unique<OffAndroidHost>()) {}

HostService::~HostService() = default;

HostService& HostService::Of(Engine& engine) {
    return engine.Extension<HostService>();
}

void HostService::Set(std::unique_ptr<HostBridge> host) {
    m_host = host ? std::move(host) : std::make_unique<OffAndroidHost>();
    // Points into the object m_host owns, so both must change together; it is null when the host
    // is not a DesktopHost.
    m_desktop = dynamic_cast<DesktopHost*>(m_host.get());
    m_engine.GetLog().Info("host: " + std::string(m_host->Name()) +
                           (m_host->HasActivity() ? "" : " (no activity: every ad fails at once)"));
}

std::unique_ptr<HostBridge> HostService::MakeAndroid(Engine& engine) {
#ifdef __ANDROID__
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    JavaVM* vm = nullptr;
    // vm stays null without an environment, and AndroidHost then runs without an activity.
    if (env) env->GetJavaVM(&vm);
    Log* log = &engine.GetLog();
    // The callback keeps a plain pointer to the engine's log, so the engine must outlive this
    // host.
    return std::make_unique<AndroidHost>(vm, [log](std::string_view e) { log->Error(e); });
#else
    (void)engine;
    return nullptr;
#endif
}

}  // namespace ww
