/*
 * Runs a level check as a one-shot command: the arguments are matched, the level is read and
 * played in a lab of its own, and the result goes out as JSON. A level that cannot be read still
 * gives an answer with its error filled in, so exit code 0 means an answer was written and not
 * that the level passed.
 */
#include "levellab/LevelCheckHelper.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "levellab/LevelLab.h"
#include "levellab/PlayerCheck.h"
#include "mylevels/LevelCheckRunner.h"
#include "mylevels/MyLevelsData.h"

namespace ww {

namespace fs = std::filesystem;

namespace {

// The stream is flushed and tested before the rename, and the inner block closes it first, so a
// failed write leaves whatever stood at path untouched.
bool WriteAnswer(const std::string& path, const LevelCheckResult& result) {
    std::string temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << result.ToJson();
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    return !ec;
}

LevelCheckResult Check(const std::string& in, const AppOptions& app) {
    LevelCheckResult result;
    std::ifstream f(in, std::ios::binary);
    if (!f) {
        result.error = "cannot read " + in;
        return result;
    }
    std::stringstream text;
    text << f.rdbuf();
    CustomLevel level;
    if (!MyLevelsData::ReadFile(text.str(), level, result.error)) return result;
    LevelLabOptions options;
    options.app = app;
    LevelLab lab(options);
    return CheckPlayerLevel(lab, level);
}

}  // namespace

bool RunLevelCheckHelper(int argc, char** argv, int& exitCode) {
    if (argc < 2 || std::strcmp(argv[1], "--check-level") != 0) return false;
    if (argc < 4) {
        std::fprintf(stderr, "--check-level wants IN OUT [--assets DIR]\n");
        exitCode = 2;
        return true;
    }
    AppOptions app;
    // Options come in pairs; an unknown name is skipped together with its value, and a last name
    // without a value is ignored.
    for (int i = 4; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--assets") == 0) app.assetRoot = argv[i + 1];
    LevelCheckResult result = Check(argv[2], app);
    exitCode = WriteAnswer(argv[3], result) ? 0 : 1;
    return true;
}

void InstallLevelCheckHelper(const AppOptions& options) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) return;
    std::vector<std::string> command{self.string()};
    if (!options.assetRoot.empty()) command.insert(command.end(), {"--assets", fs::absolute(options.assetRoot, ec).string()});
    LevelCheckRunner::SetHelperCommand(std::move(command));
}

}  // namespace ww
