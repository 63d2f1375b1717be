/*
 * Forwards ad, toast and vibration requests to a Java activity through JNI. The constructor reads
 * the activity from a static field of the player class and looks up its method ids once. Each
 * request then takes the same path: Prepare yields an environment or null, the JNI call runs, and
 * Failed clears and logs whatever exception it left. When the VM, the activity or a single method
 * is missing, the request ends in its fallback answer and the game carries on.
 */
#include "host/AndroidHost.h"

#include <jni.h>

namespace ww {

namespace {

// A Java method's name with its JNI signature: the argument types in brackets, then the return
// type. "(I)V" takes an int and returns nothing, "()Z" returns a boolean.
struct MethodSpec {
    const char* name;
    const char* signature;
};

// The host contract, in the order of the Method enum below.
constexpr MethodSpec kMethods[] = {
    {"isAdsLoadFinish", "()Z"},
    {"showInterAd", "(I)V"},
    {"isRewardAdsReady", "()Z"},
    {"showVideoAd", "(I)V"},
    {"callbackAds", "()I"},
    {"getUserFrom", "()I"},
    {"showToast", "(Ljava/lang/String;)V"},
    {"vibrate", "(I)V"},
};

// These values index both kMethods and Jni::methods, so a new entry has to go in at the same
// position in the enum and the table, with kMethodCount raised to match.
enum Method {
    IsAdsLoadFinish,
    ShowInterAd,
    IsRewardAdsReady,
    ShowVideoAd,
    CallbackAds,
    GetUserFrom,
    ShowToast,
    Vibrate
};
constexpr int kMethodCount = 8;

}  // namespace

// Holds the JNI state behind the host, so that the Java types stay inside this source file.
struct AndroidHost::Jni {
    JavaVM* vm = nullptr;
    jobject activity = nullptr;  // a global reference
    // Filled once by FindActivity. An entry stays null when the activity lacks that method, and
    // Prepare reads null as "cannot be called".
    jmethodID methods[kMethodCount] = {};
    LogFn logError;

    void Error(const std::string& text) const {
        // The log function is optional; without one, errors are dropped silently.
        if (logError) logError(text);
    }

    // The calling thread's environment, attaching it when the VM does not know it yet.
    JNIEnv* Env() const {
        // An environment belongs to one thread, so it is asked for at each call instead of being
        // kept in a field.
        if (!vm) return nullptr;
        JNIEnv* env = nullptr;
        jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        if (got == JNI_EDETACHED) {
#ifdef __ANDROID__
            // Android's jni.h declares this parameter as JNIEnv**, the desktop JDK's as void**,
            // hence the two spellings.
            got = vm->AttachCurrentThread(&env, nullptr);
#else
            got = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
        }
        // Covers both a failed GetEnv and a failed attach, since got holds the result of whichever
        // ran last.
        if (got != JNI_OK || !env) {
            Error("host: this thread has no Java environment (JNI error " + std::to_string(got) + ")");
            return nullptr;
        }
        return env;
    }

    // Clears a pending Java exception, logging it with the place it came from; true when there was one.
    bool Failed(JNIEnv* env, const std::string& where) const {
        // Has to run after each call that can throw, because JNI forbids most other calls while an
        // exception is pending.
        if (!env->ExceptionCheck()) return false;
        jthrowable thrown = env->ExceptionOccurred();
        // Clearing comes before the lookups below: GetObjectClass, GetMethodID and
        // CallObjectMethod may not run with the exception still pending. The local reference in
        // thrown keeps the object reachable after the clear.
        env->ExceptionClear();
        std::string what = "a Java exception";
        if (thrown) {
            jclass cls = env->GetObjectClass(thrown);
            jmethodID toString = cls ? env->GetMethodID(cls, "toString", "()Ljava/lang/String;") : nullptr;
            if (toString) {
                auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
                // toString is Java code and can throw too. That second exception is cleared and
                // the log keeps the general wording.
                if (env->ExceptionCheck()) {
                    env->ExceptionClear();
                } else if (text) {
                    const char* chars = env->GetStringUTFChars(text, nullptr);
                    if (chars) {
                        // Copies the characters into what, because chars is no longer valid after
                        // the release on the next line.
                        what = chars;
                        env->ReleaseStringUTFChars(text, chars);
                    }
                    env->DeleteLocalRef(text);
                }
            } else {
                // A failed GetMethodID leaves its own exception pending, which must not leak into
                // the caller's next JNI call.
                env->ExceptionClear();
            }
            if (cls) env->DeleteLocalRef(cls);
            env->DeleteLocalRef(thrown);
        }
        Error("host: " + where + " threw " + what);
        return true;
    }

    std::string Describe(int m) const {
        return std::string("activity method \"") + kMethods[m].name + "\" " + kMethods[m].signature;
    }

    // Each step that fails logs its reason and returns with activity still null. HasActivity then
    // reports false and Prepare refuses each call.
    void FindActivity(JNIEnv* env) {
        std::string field = std::string(kPlayerClass) + "." + kActivityField;
        jclass player = env->FindClass(kPlayerClass);
        // Failed stands first in the condition so that a pending exception is cleared even though
        // the null test alone would catch the missing class.
        if (Failed(env, std::string("looking up the player class ") + kPlayerClass) || !player) {
            Error(std::string("host: no player class ") + kPlayerClass +
                  "; the game runs without a host activity");
            return;
        }
        jfieldID id = env->GetStaticFieldID(player, kActivityField, kActivitySignature);
        if (Failed(env, "looking up " + field + " " + kActivitySignature) || !id) {
            Error("host: no field " + field + " " + kActivitySignature +
                  "; the game runs without a host activity");
            env->DeleteLocalRef(player);
            return;
        }
        jobject local = env->GetStaticObjectField(player, id);
        env->DeleteLocalRef(player);
        if (!local) {
            Error("host: " + field + " is null; the game runs without a host activity");
            return;
        }
        // A local reference is valid only on this thread and for a limited time; the global one
        // lets later calls, on whatever thread, use the activity. It also keeps the activity's
        // class loaded, which the stored method ids depend on.
        activity = env->NewGlobalRef(local);
        jclass cls = env->GetObjectClass(local);
        env->DeleteLocalRef(local);
        for (int m = 0; m < kMethodCount; ++m) {
            methods[m] = env->GetMethodID(cls, kMethods[m].name, kMethods[m].signature);
            // A missing method raises a Java exception. Clearing it here lets the loop go on to
            // the next lookup, so one absent method does not disable the others.
            if (Failed(env, "looking up the " + Describe(m)) || !methods[m]) {
                methods[m] = nullptr;
                Error("host: the activity has no " + Describe(m) + "; that call is answered as a failure");
            }
        }
        env->DeleteLocalRef(cls);
    }

    // The environment and method for a call, or null when the call cannot be made.
    JNIEnv* Prepare(int m) const {
        // Tested before Env, so a call that cannot be made does not attach the thread to the VM.
        if (!activity || !methods[m]) return nullptr;
        return Env();
    }
};

AndroidHost::AndroidHost(void* javaVm, LogFn logError) : m_jni(std::make_unique<Jni>()) {
    m_jni->vm = static_cast<JavaVM*>(javaVm);
    m_jni->logError = std::move(logError);
    if (!m_jni->vm) {
        m_jni->Error("host: no Java VM; the game runs without a host activity");
        return;
    }
    // Without an environment for this thread the lookup is skipped, and the object stays usable
    // with no activity.
    if (JNIEnv* env = m_jni->Env()) m_jni->FindActivity(env);
}

// Releases the global reference, which would otherwise keep the activity from being collected. The
// environment is fetched for whichever thread runs the destructor.
AndroidHost::~AndroidHost() {
    if (m_jni->activity)
        if (JNIEnv* env = m_jni->Env()) env->DeleteGlobalRef(m_jni->activity);
}

bool AndroidHost::HasActivity() const {
    return m_jni->activity != nullptr;
}

namespace {

// JNI's own UTF-8 is a variant that spells characters outside the basic plane differently, so texts go
// over as UTF-16. Broken sequences become U+FFFD.
std::u16string ToUtf16(const std::string& s) {
    std::u16string out;
    // UTF-16 needs at most one unit for each UTF-8 byte, so this reservation is enough for the
    // whole text.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // Counts the continuation bytes that the lead byte announces: 110xxxxx gives 1, 1110xxxx
        // gives 2, 11110xxx gives 3. A stray continuation byte or any other lead gives -1, which
        // makes ok false below.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        // The last announced byte must lie inside the string. A lone 0xC3 at the end announces one
        // more byte, 0 + 1 < 1 is false, and it becomes a replacement character.
        bool ok = extra >= 0 && i + extra < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto b = static_cast<unsigned char>(s[i + k]);
            if ((b >> 6) != 2) ok = false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Surrogate values are refused as well, since on their own they are not characters and
        // would come out as unpaired UTF-16 units.
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // One replacement for the broken sequence and the continuation bytes that trail it.
            out.push_back(u'\uFFFD');
            // Steps over at least the one bad byte, which guarantees that the loop ends. For E2 82
            // at the end of the text, i moves by two and a single U+FFFD is written.
            ++i;
            while (i < s.size() && (static_cast<unsigned char>(s[i]) >> 6) == 2)
                ++i;
            continue;
        }
        i += extra + 1;
        if (cp >= 0x10000) {
            // Splits the character into a surrogate pair. U+1F600 becomes 0xF600; its upper bits
            // 0x3D give 0xD83D and its lower ten bits 0x200 give 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

}  // namespace

bool AndroidHost::IsAdsLoadFinish() {
    JNIEnv* env = m_jni->Prepare(Method::IsAdsLoadFinish);
    if (!env) return false;
    bool ready = env->CallBooleanMethod(m_jni->activity, m_jni->methods[Method::IsAdsLoadFinish]) == JNI_TRUE;
    // Failed is called before ready is looked at, so the exception is cleared whatever the call
    // returned. An exception counts as "not ready".
    return !m_jni->Failed(env, m_jni->Describe(Method::IsAdsLoadFinish)) && ready;
}

void AndroidHost::ShowInterAd(int placement) {
    JNIEnv* env = m_jni->Prepare(Method::ShowInterAd);
    if (!env) return;
    env->CallVoidMethod(m_jni->activity, m_jni->methods[Method::ShowInterAd], static_cast<jint>(placement));
    m_jni->Failed(env, m_jni->Describe(Method::ShowInterAd));
}

bool AndroidHost::IsRewardAdsReady() {
    JNIEnv* env = m_jni->Prepare(Method::IsRewardAdsReady);
    if (!env) return false;
    bool ready =
        env->CallBooleanMethod(m_jni->activity, m_jni->methods[Method::IsRewardAdsReady]) == JNI_TRUE;
    return !m_jni->Failed(env, m_jni->Describe(Method::IsRewardAdsReady)) && ready;
}

void AndroidHost::ShowVideoAd(int placement) {
    JNIEnv* env = m_jni->Prepare(Method::ShowVideoAd);
    if (!env) return;
    env->CallVoidMethod(m_jni->activity, m_jni->methods[Method::ShowVideoAd], static_cast<jint>(placement));
    m_jni->Failed(env, m_jni->Describe(Method::ShowVideoAd));
}

std::optional<int> AndroidHost::CallbackAds() {
    // No activity at all gives an empty answer, which callers can tell apart from the Error
    // reported below when the activity exists but cannot be asked.
    if (!m_jni->activity) return std::nullopt;
    // A host that cannot be asked would keep the game waiting for ever; its ad is reported as an error.
    JNIEnv* env = m_jni->Prepare(Method::CallbackAds);
    if (!env) return HostAdState::Error;
    jint state = env->CallIntMethod(m_jni->activity, m_jni->methods[Method::CallbackAds]);
    if (m_jni->Failed(env, m_jni->Describe(Method::CallbackAds))) return HostAdState::Error;
    return static_cast<int>(state);
}

int AndroidHost::GetUserFrom() {
    JNIEnv* env = m_jni->Prepare(Method::GetUserFrom);
    // -1 stands for "no answer", both here and after an exception.
    if (!env) return -1;
    jint from = env->CallIntMethod(m_jni->activity, m_jni->methods[Method::GetUserFrom]);
    if (m_jni->Failed(env, m_jni->Describe(Method::GetUserFrom))) return -1;
    return static_cast<int>(from);
}

void AndroidHost::ShowToast(const std::string& message) {
    JNIEnv* env = m_jni->Prepare(Method::ShowToast);
    if (!env) return;
    std::u16string utf16 = ToUtf16(message);
    jstring text =
        env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
    // NewString returns null with an exception pending when memory runs out; the toast is then
    // dropped after the exception is logged.
    if (m_jni->Failed(env, "making the toast text") || !text) return;
    env->CallVoidMethod(m_jni->activity, m_jni->methods[Method::ShowToast], text);
    m_jni->Failed(env, m_jni->Describe(Method::ShowToast));
    // On a thread that does not return to Java, local references are not freed by themselves, so
    // each toast would otherwise leave one behind.
    env->DeleteLocalRef(text);
}

void AndroidHost::Vibrate(int milliseconds) {
    // TakeVibration decides the length that is used; a result of zero or less ends the request
    // before Java is involved.
    int length = TakeVibration(milliseconds);
    if (length <= 0) return;
    JNIEnv* env = m_jni->Prepare(Method::Vibrate);
    if (!env) return;
    env->CallVoidMethod(m_jni->activity, m_jni->methods[Method::Vibrate], static_cast<jint>(length));
    m_jni->Failed(env, m_jni->Describe(Method::Vibrate));
}

}  // namespace ww
