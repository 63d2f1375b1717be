// The Android host against a real Java VM started in this process, with small Java classes (compiled by
// the build) playing the activity and the engine's player class.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

#include "host/AndroidHost.h"

namespace ww::test {
namespace {

// One VM per process: JNI cannot make a second one after the first is gone, so it stays to the end.
JNIEnv* Env() {
    // The static runs this once, even when it fails: a null result is kept and no test tries
    // again.
    static JavaVM* vm = [] {
        // The option below keeps only a pointer to these characters, so the string has to live
        // until the VM has been created.
        std::string classPath = std::string("-Djava.class.path=") + WW_HOST_JAVA_CLASSES;
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        // Makes the VM check each JNI call and report wrong use, such as a call made while an
        // exception is pending.
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // An option the VM does not know makes the start fail instead of being skipped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        jint rc = JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args);
        return rc == JNI_OK ? made : nullptr;
    }();
    if (!vm) return nullptr;
    // A JNIEnv belongs to one thread, so it is asked for on each call and not kept beside the VM.
    // On a thread that is not attached it stays null.
    JNIEnv* env = nullptr;
    vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
    return env;
}

JavaVM* Vm() {
    JavaVM* vm = nullptr;
    if (JNIEnv* env = Env()) env->GetJavaVM(&vm);
    return vm;
}

class AndroidHostTest : public ::testing::Test {
protected:
    // A failed assertion here skips the test's body, but TearDown still runs, which is why that
    // checks env again.
    void SetUp() override {
        env = Env();
        ASSERT_NE(env, nullptr) << "the Java VM did not start (class path " << WW_HOST_JAVA_CLASSES << ")";
    }
    void TearDown() override {
        if (env) {
            // Comes first, because the JNI calls that follow may not be made with an exception
            // pending, and because at this point it can still be laid to the host.
            EXPECT_FALSE(env->ExceptionCheck()) << "the host left a Java exception pending";
            // The player's field is static and the VM outlives the test, so without this the next
            // test would start with this one's activity.
            SetPlayerActivity(nullptr);
        }
    }

    // Makes a fresh activity of the class the player's current one; a global reference.
    jobject Install(const char* className) {
        jclass cls = env->FindClass(className);
        EXPECT_NE(cls, nullptr) << className;
        // The class's static install method returns its own type, so the signature is built from
        // the same name: "()L" + name + ";".
        std::string sig = std::string("()L") + className + ";";
        jobject local = env->CallStaticObjectMethod(cls, env->GetStaticMethodID(cls, "install", sig.c_str()));
        Checked();
        // A local reference would not be a handle to keep, so the caller gets a global one and has
        // to delete it with DeleteGlobalRef.
        jobject global = env->NewGlobalRef(local);
        env->DeleteLocalRef(local);
        env->DeleteLocalRef(cls);
        return global;
    }
    // The helpers' own calls are checked too, so that -Xcheck:jni only ever speaks about the host.
    void Checked() {
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            // The exception has to be cleared, or the next JNI call would be made with it still
            // pending.
            env->ExceptionClear();
            ADD_FAILURE() << "a Java exception in the test's own call";
        }
    }
    jobject Scripted() { return Install("org/wickwater/hosttest/ScriptedActivity"); }

    // Uses the host's own constants for class, field and signature, so the test writes the very
    // field the host reads. Null stands for a player without an activity.
    void SetPlayerActivity(jobject activity) {
        jclass player = env->FindClass(AndroidHost::kPlayerClass);
        env->SetStaticObjectField(
            player,
            env->GetStaticFieldID(player, AndroidHost::kActivityField, AndroidHost::kActivitySignature),
            activity);
        Checked();
        env->DeleteLocalRef(player);
    }
    void SetBool(jobject activity, const char* field, bool value) {
        jclass cls = env->GetObjectClass(activity);
        env->SetBooleanField(activity, env->GetFieldID(cls, field, "Z"), value ? JNI_TRUE : JNI_FALSE);
        Checked();
        env->DeleteLocalRef(cls);
    }
    void CallWithText(jobject activity, const char* method, const char* text) {
        jclass cls = env->GetObjectClass(activity);
        jstring s = env->NewStringUTF(text);
        env->CallVoidMethod(activity, env->GetMethodID(cls, method, "(Ljava/lang/String;)V"), s);
        Checked();
        env->DeleteLocalRef(s);
        env->DeleteLocalRef(cls);
    }
    std::string Calls(jobject activity) {
        jclass cls = env->GetObjectClass(activity);
        auto s = static_cast<jstring>(
            env->CallObjectMethod(activity, env->GetMethodID(cls, "calls", "()Ljava/lang/String;")));
        Checked();
        const char* chars = env->GetStringUTFChars(s, nullptr);
        // Copied before the release, after which the characters may no longer be used.
        std::string out = chars;
        env->ReleaseStringUTFChars(s, chars);
        env->DeleteLocalRef(s);
        env->DeleteLocalRef(cls);
        return out;
    }

    AndroidHost MakeHost() {
        // The callback writes into this fixture's list, so a host must not outlive the test. The
        // view is copied into a string there.
        return AndroidHost(Vm(), [this](std::string_view e) { errors.emplace_back(e); });
    }
    std::string Errors() const {
        std::string all;
        for (auto& e : errors)
            all += e + "\n";
        return all;
    }

    JNIEnv* env = nullptr;
    std::vector<std::string> errors;
};

TEST_F(AndroidHostTest, WithoutAnActivityNothingIsAskedAndTheUserSourceIsUnknown) {
    SetPlayerActivity(nullptr);
    AndroidHost host = MakeHost();
    EXPECT_FALSE(host.HasActivity());
    EXPECT_FALSE(host.IsAdsLoadFinish());
    EXPECT_FALSE(host.IsRewardAdsReady());
    host.ShowInterAd(0);
    host.ShowToast("nobody hears this");
    // Without an activity there is no answer at all, which is kept apart from every number an
    // activity could return.
    EXPECT_EQ(host.CallbackAds(), std::nullopt);
    EXPECT_EQ(host.GetUserFrom(), -1);
    EXPECT_NE(Errors().find("org/wickwater/engine/WickwaterPlayer.currentActivity is null"),
              std::string::npos)
        << Errors();

    // The second half does the same with no VM at all. The list is cleared so that the message can
    // only come from the new host.
    errors.clear();
    AndroidHost noVm(nullptr, [this](std::string_view e) { errors.emplace_back(e); });
    EXPECT_FALSE(noVm.HasActivity());
    EXPECT_EQ(noVm.GetUserFrom(), -1);
    EXPECT_NE(Errors().find("no Java VM"), std::string::npos) << Errors();
}

TEST_F(AndroidHostTest, ReadinessComesFromTheActivity) {
    jobject activity = Scripted();
    AndroidHost host = MakeHost();
    ASSERT_TRUE(host.HasActivity()) << Errors();
    EXPECT_EQ(Errors(), "");
    struct Case {
        bool adsLoaded, rewardReady;
    };
    // All four combinations, so an answer taken from the wrong flag or kept from an earlier call
    // would show. The flags change after the host was made.
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SetBool(activity, "adsLoaded", c.adsLoaded);
        SetBool(activity, "rewardReady", c.rewardReady);
        EXPECT_EQ(host.IsAdsLoadFinish(), c.adsLoaded);
        EXPECT_EQ(host.IsRewardAdsReady(), c.rewardReady);
    }
    env->DeleteGlobalRef(activity);
}

TEST_F(AndroidHostTest, ShowCallsAndToastsReachTheActivityWithTheirArguments) {
    jobject activity = Scripted();
    AndroidHost host = MakeHost();
    host.ShowInterAd(0);
    host.ShowVideoAd(7);
    // A character outside the basic plane goes over as two UTF-16 units, as Java counts it.
    host.ShowToast("水 \xF0\x9F\x8C\x8A ok");
    // The first two bytes of a three-byte character. They become one replacement character, so the
    // activity counts "broken " as 7 plus 1, which is 8.
    host.ShowToast("broken \xE6\xB0");
    // Nothing for no length; an endless buzz is cut to the longest.
    for (int ms : {120, 0, -5, 1 << 30}) host.Vibrate(ms);
    // In the first toast the wave takes two units, so the count is 1 + 1 + 2 + 1 + 2 = 7. Of the
    // four vibrations 0 and -5 never arrive, and the huge one comes as 2000.
    EXPECT_EQ(Calls(activity),
              "showInterAd 0; showVideoAd 7; showToast <U+6C34> <U+1F30A> ok (7 chars); "
              "showToast broken <U+FFFD> (8 chars); vibrate 120; vibrate 2000");
    EXPECT_EQ(host.VibrationCount(), 2);
    env->DeleteGlobalRef(activity);
}

TEST_F(AndroidHostTest, CallbackAdsAnswersInTheHostsOwnOrder) {
    jobject activity = Scripted();
    AndroidHost host = MakeHost();
    // Polled every 0.2 s, fifty fives are ten seconds of a showing ad; then the player closes it.
    CallWithText(activity, "scriptCallbacks", "0 5*50 3");
    // Each call takes the next value of the script, so the host has to ask the activity once per
    // poll and hand the number on unchanged.
    EXPECT_EQ(host.CallbackAds(), 0);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(host.CallbackAds(), 5) << "poll " << i;
    EXPECT_EQ(host.CallbackAds(), 3);
    EXPECT_EQ(host.CallbackAds(), 3) << "the final value stays until the next show";

    CallWithText(activity, "scriptUserFrom", "-1*3 1");
    EXPECT_EQ(host.GetUserFrom(), -1);
    EXPECT_EQ(host.GetUserFrom(), -1);
    // Three unknown answers must not settle the matter: the host asks again and passes on the 1
    // when it comes.
    EXPECT_EQ(host.GetUserFrom(), -1);
    EXPECT_EQ(host.GetUserFrom(), 1);
    env->DeleteGlobalRef(activity);
}

TEST_F(AndroidHostTest, AThrowingOrIncompleteHostIsLoggedAndAnsweredAsAFailure) {
    jobject activity = Install("org/wickwater/hosttest/BrokenActivity");
    AndroidHost host = MakeHost();
    ASSERT_TRUE(host.HasActivity());
    // The missing method is reported when the host looks the methods up, before anything calls it.
    EXPECT_NE(Errors().find("activity method \"showToast\" (Ljava/lang/String;)V"), std::string::npos)
        << Errors();
    EXPECT_FALSE(env->ExceptionCheck()) << "a missing method leaves no exception behind";

    errors.clear();
    EXPECT_FALSE(host.IsAdsLoadFinish());
    EXPECT_FALSE(host.IsRewardAdsReady());
    host.ShowInterAd(0);
    host.ShowVideoAd(0);
    EXPECT_FALSE(env->ExceptionCheck());
    // Differs from the empty answer without an activity: here an ad may be running, and the error
    // value 4 lets whoever polls stop.
    EXPECT_EQ(host.CallbackAds(), 4)
        << "an ad that cannot be asked about ends as an error, not a wait for ever";
    EXPECT_EQ(host.GetUserFrom(), -1);
    host.ShowToast("no toast method");
    // One message for each of the six calls that threw. The toast adds none, since its missing
    // method was reported before the list was cleared.
    EXPECT_EQ(errors.size(), 6u) << Errors();
    EXPECT_NE(Errors().find("\"isAdsLoadFinish\" ()Z threw java.lang.IllegalStateException: ad network down"),
              std::string::npos)
        << Errors();
    EXPECT_NE(Errors().find("\"getUserFrom\" ()I threw java.lang.IllegalStateException: no user source"),
              std::string::npos)
        << Errors();
    env->DeleteGlobalRef(activity);
}

}  // namespace
}  // namespace ww::test
