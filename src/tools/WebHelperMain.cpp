// wickwater-helper: the page's helper program, run in a Web Worker. It does what the desktop's helpers
// do, with their arguments: "--check-level IN OUT" as the game's own program, "level-gen ARGS..." as the
// generator.
#include <cstdio>
#include <cstring>

#include "levellab/LevelCheckHelper.h"

int LevelGenMain(int argc, char** argv);

int main(int argc, char** argv) {
    if (int rc = 0; ww::RunLevelCheckHelper(argc, argv, rc)) return rc;
    if (argc >= 2 && std::strcmp(argv[1], "level-gen") == 0) return LevelGenMain(argc - 1, argv + 1);
    std::fprintf(stderr, "usage: wickwater-helper --check-level IN OUT | level-gen ARGS...\n");
    return 2;
}
