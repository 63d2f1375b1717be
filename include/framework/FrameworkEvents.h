// The argument records of the events the framework services fire. Each is pooled: handlers read it during
// delivery and must not keep it.
#pragma once

#include <any>
#include <string>
#include <vector>

#include "framework/EventService.h"

namespace ww {

// Defines the typed payloads that travel through EventService, most of them in pairs for the
// success and failure of one request. A sender takes a record from Acquire, fills its fields and
// hands it to Fire or FireNow; the templated Subscribe listens on the type's EventId and casts the
// record back to that type. Id and type must therefore stay matched, which WW_EVENT_ARGS does by
// deriving the id from the struct's own name. Because records are reused, each field added to one
// also needs a line in the Clear that covers it.
class Entity;
class UIForm;

// A load of a named asset finished: the asset name, the seconds it took and the requester's user data.
struct AssetSuccessArgs : GameEventArgs {
    std::string assetName;
    float duration = 0;
    std::any userData;
    void Clear() override {
        assetName.clear();
        duration = 0;
        // Destroys the held object now; otherwise a record waiting in the pool would keep alive
        // whatever the requester passed in, such as a shared_ptr.
        userData.reset();
    }
};

// Has no Id(), so it stays abstract: only the derived structs, which add an id, can be created and
// fired.
struct AssetFailureArgs : GameEventArgs {
    std::string assetName;
    std::string errorMessage;
    std::any userData;
    void Clear() override {
        assetName.clear();
        errorMessage.clear();
        userData.reset();
    }
};

struct LoadConfigSuccessEventArgs : AssetSuccessArgs {
    // Hashes the text "ww.LoadConfigSuccessEventArgs" at compile time, so renaming the struct
    // changes its id. The inherited Clear is enough here because no field is added.
    WW_EVENT_ARGS(LoadConfigSuccessEventArgs)
};
struct LoadConfigFailureEventArgs : AssetFailureArgs {
    WW_EVENT_ARGS(LoadConfigFailureEventArgs)
};
struct LoadDictionarySuccessEventArgs : AssetSuccessArgs {
    WW_EVENT_ARGS(LoadDictionarySuccessEventArgs)
};
struct LoadDictionaryFailureEventArgs : AssetFailureArgs {
    WW_EVENT_ARGS(LoadDictionaryFailureEventArgs)
};

struct LoadDataTableSuccessEventArgs : AssetSuccessArgs {
    WW_EVENT_ARGS(LoadDataTableSuccessEventArgs)
    std::string rowType;    // "GameLevelTable"
    // With rowType "GameLevelTable" and tableName "A", the table's full name is
    // "GameLevelTable_A".
    std::string tableName;  // the part after "_", empty for the single table of a row type
    void Clear() override {
        // This override replaces the base one, so without this call the asset name, duration and
        // user data of the previous load would remain.
        AssetSuccessArgs::Clear();
        rowType.clear();
        tableName.clear();
    }
};
struct LoadDataTableFailureEventArgs : AssetFailureArgs {
    WW_EVENT_ARGS(LoadDataTableFailureEventArgs)
    std::string rowType, tableName;
    void Clear() override {
        AssetFailureArgs::Clear();
        rowType.clear();
        tableName.clear();
    }
};

struct LoadSceneSuccessEventArgs : AssetSuccessArgs {
    WW_EVENT_ARGS(LoadSceneSuccessEventArgs)
};
struct LoadSceneFailureEventArgs : AssetFailureArgs {
    WW_EVENT_ARGS(LoadSceneFailureEventArgs)
};
// Derives straight from GameEventArgs and carries progress instead of a duration, so its Clear has
// to reset all the fields itself.
struct LoadSceneUpdateEventArgs : GameEventArgs {
    WW_EVENT_ARGS(LoadSceneUpdateEventArgs)
    std::string assetName;
    float progress = 0;  // 0 to 1
    std::any userData;
    void Clear() override {
        assetName.clear();
        progress = 0;
        userData.reset();
    }
};
struct UnloadSceneSuccessEventArgs : GameEventArgs {
    WW_EVENT_ARGS(UnloadSceneSuccessEventArgs)
    std::string assetName;
    std::any userData;
    void Clear() override {
        assetName.clear();
        userData.reset();
    }
};
// Inherits the fields and Clear of the success record, but must not share its id.
struct UnloadSceneFailureEventArgs : UnloadSceneSuccessEventArgs {
    // Hides the inherited EventId; without it, subscribing to this type would listen for the
    // success event. The text has the same form the macro builds, "ww." plus the struct name.
    static constexpr int EventId = EventIdOf("ww.UnloadSceneFailureEventArgs");
    // Overrides again because the inherited Id() returns the success struct's EventId.
    int Id() const override { return EventId; }
};

struct ShowEntitySuccessEventArgs : GameEventArgs {
    WW_EVENT_ARGS(ShowEntitySuccessEventArgs)
    Entity* entity = nullptr;  // valid during delivery; keep the id, not the pointer
    float duration = 0;
    std::any userData;
    void Clear() override {
        // Only drops the pointer; the entity itself is owned by EntityService.
        entity = nullptr;
        duration = 0;
        userData.reset();
    }
};
struct ShowEntityFailureEventArgs : GameEventArgs {
    WW_EVENT_ARGS(ShowEntityFailureEventArgs)
    int entityId = 0;
    std::string entityAssetName, entityGroupName, errorMessage;
    std::any userData;
    void Clear() override {
        entityId = 0;
        entityAssetName.clear();
        entityGroupName.clear();
        errorMessage.clear();
        userData.reset();
    }
};
// Carries the id and copied names rather than an Entity pointer, so it can be read whether or not
// the entity still exists.
struct HideEntityCompleteEventArgs : GameEventArgs {
    WW_EVENT_ARGS(HideEntityCompleteEventArgs)
    int entityId = 0;
    std::string entityAssetName, entityGroupName;
    std::any userData;
    void Clear() override {
        entityId = 0;
        entityAssetName.clear();
        entityGroupName.clear();
        userData.reset();
    }
};

struct PlaySoundSuccessEventArgs : GameEventArgs {
    WW_EVENT_ARGS(PlaySoundSuccessEventArgs)
    int serialId = 0;
    std::string soundAssetName, soundGroupName;
    float duration = 0;
    std::any userData;
    void Clear() override {
        serialId = 0;
        soundAssetName.clear();
        soundGroupName.clear();
        duration = 0;
        userData.reset();
    }
};
struct PlaySoundFailureEventArgs : GameEventArgs {
    WW_EVENT_ARGS(PlaySoundFailureEventArgs)
    int serialId = 0;
    std::string soundAssetName, soundGroupName, errorMessage;
    std::any userData;
    void Clear() override {
        serialId = 0;
        soundAssetName.clear();
        soundGroupName.clear();
        errorMessage.clear();
        userData.reset();
    }
};

struct OpenUIFormSuccessEventArgs : GameEventArgs {
    WW_EVENT_ARGS(OpenUIFormSuccessEventArgs)
    UIForm* uiForm = nullptr;  // valid during delivery; keep the serial id, not the pointer
    float duration = 0;
    std::any userData;
    void Clear() override {
        // Forgets the form without deleting it, as the record does not own it.
        uiForm = nullptr;
        duration = 0;
        userData.reset();
    }
};
struct OpenUIFormFailureEventArgs : GameEventArgs {
    WW_EVENT_ARGS(OpenUIFormFailureEventArgs)
    int serialId = 0;
    std::string uiFormAssetName, uiGroupName, errorMessage;
    bool pauseCoveredUIForm = false;
    std::any userData;
    void Clear() override {
        serialId = 0;
        uiFormAssetName.clear();
        uiGroupName.clear();
        errorMessage.clear();
        pauseCoveredUIForm = false;
        userData.reset();
    }
};
struct CloseUIFormCompleteEventArgs : GameEventArgs {
    WW_EVENT_ARGS(CloseUIFormCompleteEventArgs)
    int serialId = 0;
    std::string uiFormAssetName, uiGroupName;
    std::any userData;
    void Clear() override {
        serialId = 0;
        uiFormAssetName.clear();
        uiGroupName.clear();
        userData.reset();
    }
};

struct WebRequestSuccessEventArgs : GameEventArgs {
    WW_EVENT_ARGS(WebRequestSuccessEventArgs)
    int serialId = 0;
    std::string webRequestUri;
    long httpStatus = 0;
    std::vector<uint8_t> bytes;
    std::any userData;
    // Builds a new string on every call, byte for byte: no decoding takes place, zero bytes are
    // kept and an empty body gives an empty string. Keep the result if it is needed more than
    // once.
    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
    void Clear() override {
        serialId = 0;
        webRequestUri.clear();
        httpStatus = 0;
        // Empties the vector but keeps its capacity, so a reused record can take a body of similar
        // size without allocating again.
        bytes.clear();
        userData.reset();
    }
};
struct WebRequestFailureEventArgs : GameEventArgs {
    WW_EVENT_ARGS(WebRequestFailureEventArgs)
    int serialId = 0;
    std::string webRequestUri, errorMessage;
    long httpStatus = 0;  // 0 when no answer came (refused, time-out)
    // Tells a time-out from a refused connection, since httpStatus is 0 for both.
    bool timedOut = false;
    std::any userData;
    void Clear() override {
        serialId = 0;
        webRequestUri.clear();
        errorMessage.clear();
        httpStatus = 0;
        timedOut = false;
        userData.reset();
    }
};

}  // namespace ww
