// Reading a text asset into a service that parses it (configuration, dictionaries): the text is loaded
// through the resource service, parsed, and the outcome fired as the service's success or failure event.
#pragma once

#include <any>
#include <exception>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "framework/EventService.h"
#include "framework/ResourceService.h"

namespace ww {

// parse(text, userData) returns an empty string when the text was taken, else why it was not; a parser
// that throws fails the load with "<what> parser failed: <message>". Failures are logged as warnings
// ("cannot load <what> <asset>: <error>") before the failure event fires.
template <class SuccessArgs, class FailureArgs, class Parse>
void LoadParsedText(ResourceService& resources, EventService& events, Log& log, const void* sender,
                    const std::string& what, const std::string& assetName, std::any userData, Parse parse) {
    auto fail = [&events, &log, sender, what](const std::string& asset, const std::string& error,
                                              const std::any& ud) {
        log.Warning("cannot load " + what + " " + asset + ": " + error);
        auto* e = events.Acquire<FailureArgs>();
        e->assetName = asset;
        e->errorMessage = error;
        e->userData = ud;
        events.FireNow(sender, e);
    };
    resources.LoadText(
        assetName,
        [&events, sender, what, fail, parse = std::move(parse)](const std::string& asset, std::string text,
                                                                float duration, const std::any& ud) {
            std::string refusal;
            try {
                refusal = parse(text, ud);
            } catch (const std::exception& ex) {
                return fail(asset, what + " parser failed: " + ex.what(), ud);
            }
            if (!refusal.empty()) return fail(asset, refusal, ud);
            auto* e = events.Acquire<SuccessArgs>();
            e->assetName = asset;
            e->duration = duration;
            e->userData = ud;
            events.FireNow(sender, e);
        },
        [fail](const std::string& asset, LoadStatus, const std::string& error, const std::any& ud) {
            fail(asset, error, ud);
        },
        std::move(userData));
}

}  // namespace ww
