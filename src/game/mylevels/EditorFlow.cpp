#include "mylevels/EditorFlow.h"

#include "mylevels/MyLevelsData.h"
#include "mylevels/MyLevelsFlow.h"
#include "mylevels/PlayBridge.h"

namespace ww::EditorFlow {

namespace {
Opener& TheOpener() {
    static Opener opener;
    return opener;
}
std::optional<TestOutcome>& Last() {
    static std::optional<TestOutcome> last;
    return last;
}
}  // namespace

void SetOpener(Opener opener) { TheOpener() = std::move(opener); }
bool HasEditor() { return static_cast<bool>(TheOpener()); }

bool OpenEditor(EditorOpening opening, std::string& error) {
    if (!TheOpener()) {
        error = "the editor is not in this game";
        return false;
    }
    return TheOpener()(std::move(opening), error);
}

bool TestPlay(const CustomLevel& level, std::any, std::string& error) {
    CustomLevel saved = level;
    if (!MyLevelsData::Save(saved, error)) return false;
    return PlayBridge::Play(saved, PlayBridge::Origin::EditorTest, error);
}

bool Testing() { return false; }

const std::optional<TestOutcome>& LastTest() { return Last(); }

bool OpenShare(const CustomLevel& level, std::string& error) {
    CustomLevel saved = level;
    if (!MyLevelsData::Save(saved, error)) return false;
    MyLevelsFlow::Get().OpenShare(saved.id);
    return true;
}

}  // namespace ww::EditorFlow
