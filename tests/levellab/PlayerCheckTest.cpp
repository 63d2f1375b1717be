// The player's check report: every rule a level can break has a sentence in both languages, and the
// measurements give each sentence every number and name it shows.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "levellab/PlayerCheck.h"

namespace ww {
namespace {

TrialResult Won() {
    TrialResult r;
    r.won = true;
    r.stars = 3;
    r.seconds = 2;
    r.endTime = 3;
    return r;
}

TrialResult Lost() {
    TrialResult r;
    r.timedOut = true;
    r.endTime = 13;
    return r;
}

PieceMeasure Piece(const std::string& name) {
    PieceMeasure p;
    p.info.name = name;
    p.info.bounds = {0, 0, 1, 0.4f};
    p.singleWins = true;
    return p;
}

// A player's level that breaks every rule it can: won by waiting, by tapping everything, by one tap and by
// a pair, no decoy, fussy timing, a narrow window, a figure that moves first, pieces out of view, covered
// and under the figure, and a solution that does not replay the same.
QualityMeasure Broken() {
    QualityMeasure m;
    m.custom = true;
    m.customId = "my-1";
    m.limitTime = 20;
    m.solution.taps = {{"Lid", 1}, {"Shelf", 2}};
    m.pieces = {Piece("Lid"), Piece("Shelf")};
    m.pieces[0].usedBySolution = m.pieces[1].usedBySolution = true;
    m.pieces[0].inViewTall = false;
    m.pieces[1].tapProblem = "covered";
    m.pieces[1].underFigure = true;
    m.solutionRun = Lost();
    m.replay = Won();
    m.noTap = Won();
    m.allAtOnce = Won();
    m.pairsMeasured = m.decoysMeasured = true;
    m.pairs.emplace_back("Lid+Shelf", Won());
    m.jitterRuns = 12;
    m.jitterWins = 3;
    m.windows = {{"Lid", 1, 0.9, 1.1, true}};
    m.lateStart = Lost();
    m.lateBy = 3;
    return m;
}

// "MyLevels.Rule.<name>" of each language: language -> sentence.
std::map<std::string, std::string> Sentences(const std::string& rule) {
    std::ifstream f(std::string(WW_SOURCE_DIR) + "/assets/Config/Localization.xml");
    std::stringstream ss;
    ss << f.rdbuf();
    std::string text = ss.str();
    std::map<std::string, std::string> out;
    std::string language;
    std::regex line(R"re(<Dictionary Language="([^"]+)"|<String Key="([^"]+)" Value="([^"]*)")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
        if ((*it)[1].matched) language = (*it)[1];
        else if ((*it)[2] == "MyLevels.Rule." + rule) out[language] = (*it)[3];
    }
    return out;
}

int Placeholders(const std::string& sentence) {
    int most = -1;
    std::regex slot(R"(\{(\d)\})");
    for (auto it = std::sregex_iterator(sentence.begin(), sentence.end(), slot); it != std::sregex_iterator(); ++it)
        most = std::max(most, std::stoi((*it)[1]));
    return most + 1;
}

TEST(PlayerCheckTest, EveryRuleHasPlainWordsInBothLanguages) {
    for (const QualityRule& r : QualityRules()) {
        if (std::string(r.name) == "intro-count") continue;  // judged over the game's declarations only
        auto words = Sentences(r.name);
        EXPECT_EQ(words.size(), 2u) << r.name << " needs a sentence in English and in Chinese";
        for (auto& [language, sentence] : words)
            EXPECT_FALSE(sentence.empty()) << r.name << " in " << language;
    }
}

TEST(PlayerCheckTest, EachFailureFillsEverySlotOfItsSentence) {
    QualityMeasure m = Broken();
    std::vector<RuleFailure> failures = CheckQualityRules(m, LevelDeclaration{});
    LevelCheckResult result = ToCheckResult(m, failures);
    ASSERT_TRUE(result.ran);
    EXPECT_FALSE(result.Passed());
    std::set<std::string> seen;
    for (const CheckFailure& f : result.failures) {
        seen.insert(f.rule);
        for (auto& [language, sentence] : Sentences(f.rule)) {
            EXPECT_GE(static_cast<int>(f.args.size()), Placeholders(sentence)) << f.rule << " in " << language;
        }
        for (const std::string& a : f.args) EXPECT_FALSE(a.empty()) << f.rule;
    }
    for (const char* rule : {"solution-wins", "plays-as-replay", "no-tap-loses", "all-at-once-loses", "pairs-lose",
                             "no-single-wins", "decoy", "jitter", "window", "late-start", "in-view", "tappable",
                             "not-under-figure"})
        EXPECT_TRUE(seen.count(rule)) << rule << " did not fail on the broken level";
}

TEST(PlayerCheckTest, TheSentencesNameWhatFailed) {
    QualityMeasure m = Broken();
    LevelCheckResult result = ToCheckResult(m, CheckQualityRules(m, LevelDeclaration{}));
    auto args = [&](const std::string& rule) {
        for (const CheckFailure& f : result.failures)
            if (f.rule == rule) return f.args;
        return std::vector<std::string>{};
    };
    EXPECT_EQ(args("no-tap-loses"), (std::vector<std::string>{"3.00"}));
    EXPECT_EQ(args("pairs-lose"), (std::vector<std::string>{"Lid+Shelf"}));
    EXPECT_EQ(args("no-single-wins"), (std::vector<std::string>{"Lid, Shelf"}));
    EXPECT_EQ(args("jitter"), (std::vector<std::string>{"25", "90", "0.25"}));
    EXPECT_EQ(args("window"), (std::vector<std::string>{"Lid", "0.20", "0.50", "0.90", "1.10"}));
    EXPECT_EQ(args("in-view"), (std::vector<std::string>{"Lid"}));
    EXPECT_EQ(args("tappable"), (std::vector<std::string>{"Shelf"}));
}

}  // namespace
}  // namespace ww
