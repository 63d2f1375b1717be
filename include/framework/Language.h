// The languages the framework knows by name, and reading the system's preferred language.
#pragma once

#include <string>
#include <string_view>

namespace ww {

enum class Language {
    Unspecified,
    Afrikaans,
    Albanian,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    ChineseSimplified,
    ChineseTraditional,
    Croatian,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    Georgian,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Macedonian,
    Malayalam,
    Norwegian,
    Persian,
    Polish,
    PortugueseBrazil,
    PortuguesePortugal,
    Romanian,
    Russian,
    SerboCroatian,
    SerbianCyrillic,
    SerbianLatin,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    Count
};

// "ChineseSimplified"; "Unspecified" for Unspecified.
std::string_view LanguageName(Language language);
// Exact, case-sensitive names as LanguageName writes them; false (out untouched) for anything else,
// "Unspecified" included.
bool TryParseLanguage(std::string_view name, Language& out);
// From a locale's language and country codes ("zh", "TW"); Unspecified when unknown.
Language LanguageFromLocale(std::string_view language, std::string_view country);
// The first of the system's preferred locales that maps to a known language; English when none does.
Language SystemLanguage();

}  // namespace ww
