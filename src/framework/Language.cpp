/*
 * Translates between language values, their text names and the locale codes that SDL reports. One
 * table holds the names in the order of the enum's values, and a second pairs lower-case codes
 * with values. The system lookup feeds SDL's preferred locales one by one through the locale
 * mapping, stops at the first it recognises and falls back to English. Both tables are constant,
 * so the functions share no changing state.
 */
#include "framework/Language.h"

#include <SDL.h>

#include <cstring>

namespace ww {

namespace {

// Indexed by the numeric value of Language, so an entry must sit at the same position here as in
// the enum.
constexpr std::string_view kNames[] = {
    "Unspecified",
    "Afrikaans",
    "Albanian",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "ChineseSimplified",
    "ChineseTraditional",
    "Croatian",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "Georgian",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Macedonian",
    "Malayalam",
    "Norwegian",
    "Persian",
    "Polish",
    "PortugueseBrazil",
    "PortuguesePortugal",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "SerbianCyrillic",
    "SerbianLatin",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
};
// Catches a language added in just one of the two places. It compares counts only, so the order
// has to be kept by hand.
static_assert(std::size(kNames) == static_cast<size_t>(Language::Count));

struct Code {
    const char* code;
    Language language;
};
// Several codes may lead to one value, as "he" and "iw" do. Chinese, Portuguese and Serbian are
// absent because their code alone does not decide the value; LanguageFromLocale settles them
// before it searches here. Codes must be lower case, since the search key is.
constexpr Code kCodes[] = {
    {"af", Language::Afrikaans},     {"sq", Language::Albanian},   {"ar", Language::Arabic},
    {"eu", Language::Basque},        {"be", Language::Belarusian}, {"bg", Language::Bulgarian},
    {"ca", Language::Catalan},       {"hr", Language::Croatian},   {"cs", Language::Czech},
    {"da", Language::Danish},        {"nl", Language::Dutch},      {"en", Language::English},
    {"et", Language::Estonian},      {"fo", Language::Faroese},    {"fi", Language::Finnish},
    {"fr", Language::French},        {"ka", Language::Georgian},   {"de", Language::German},
    {"el", Language::Greek},         {"he", Language::Hebrew},     {"iw", Language::Hebrew},
    {"hu", Language::Hungarian},     {"is", Language::Icelandic},  {"id", Language::Indonesian},
    {"in", Language::Indonesian},    {"it", Language::Italian},    {"ja", Language::Japanese},
    {"ko", Language::Korean},        {"lv", Language::Latvian},    {"lt", Language::Lithuanian},
    {"mk", Language::Macedonian},    {"ml", Language::Malayalam},  {"nb", Language::Norwegian},
    {"nn", Language::Norwegian},     {"no", Language::Norwegian},  {"fa", Language::Persian},
    {"pl", Language::Polish},        {"ro", Language::Romanian},   {"ru", Language::Russian},
    {"sh", Language::SerboCroatian}, {"sk", Language::Slovak},     {"sl", Language::Slovenian},
    {"es", Language::Spanish},       {"sv", Language::Swedish},    {"th", Language::Thai},
    {"tr", Language::Turkish},       {"uk", Language::Ukrainian},  {"vi", Language::Vietnamese},
};

}  // namespace

// A value outside the table yields "Unspecified". The view refers to static text, so it stays
// valid for the whole run.
std::string_view LanguageName(Language language) {
    auto i = static_cast<size_t>(language);
    return i < std::size(kNames) ? kNames[i] : kNames[0];
}

// The match is exact, including case. The search starts at 1, so the text "Unspecified" is refused
// like an unknown name, and out is left untouched on failure.
bool TryParseLanguage(std::string_view name, Language& out) {
    for (size_t i = 1; i < std::size(kNames); ++i) {
        if (kNames[i] == name) {
            out = static_cast<Language>(i);
            return true;
        }
    }
    return false;
}

// The country argument may also carry a script tag such as "Hant" or "Latn". For example ("zh",
// "HK") gives ChineseTraditional, ("pt", "") gives PortuguesePortugal, and ("en", "US") falls
// through to the table and gives English.
Language LanguageFromLocale(std::string_view language, std::string_view country) {
    // Changes ASCII letters only, 'A' (65) becoming 'a' (97), so the result does not depend on the
    // C locale.
    auto lower = [](std::string_view s) {
        std::string r(s);
        for (char& c : r)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return r;
    };
    std::string lang = lower(language), ctry = lower(country);
    if (lang == "zh") {
        // Taiwan, Hong Kong and Macau write traditional characters; the script tag may say so too.
        if (ctry == "tw" || ctry == "hk" || ctry == "mo" || ctry == "hant")
            return Language::ChineseTraditional;
        return Language::ChineseSimplified;
    }
    if (lang == "pt") return ctry == "br" ? Language::PortugueseBrazil : Language::PortuguesePortugal;
    if (lang == "sr") return ctry == "latn" ? Language::SerbianLatin : Language::SerbianCyrillic;
    for (const Code& c : kCodes)
        if (lang == c.code) return c.language;
    return Language::Unspecified;
}

Language SystemLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    Language found = Language::Unspecified;
    // SDL ends the array with an entry whose language is null. A null list skips the loop and so
    // ends in English. The country may be null as well and is replaced by "", because a
    // string_view cannot be built from a null pointer.
    for (SDL_Locale* l = locales; l && l->language && found == Language::Unspecified; ++l) {
        found = LanguageFromLocale(l->language, l->country ? l->country : "");
    }
    SDL_free(locales);
    return found == Language::Unspecified ? Language::English : found;
}

}  // namespace ww
