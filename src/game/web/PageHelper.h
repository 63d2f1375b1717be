// The browser's helper process: a Web Worker that runs the game's helper program (wickwater-helper.wasm,
// the level check and the level generator, headless) with the arguments the desktop's helper gets. The
// page copies the package and every file the arguments name into the worker's file system; when the
// helper ends, the file it wrote at `out` is written into this file system at the same path. Only the
// browser build has it (src/shell/web/PageHelper.cpp, web/pre.js).
#pragma once

#include <string>
#include <vector>

namespace ww::PageHelper {

// Whether the page can start a helper (a browser with workers).
bool Available();
// Starts the helper; a job number above 0, or 0 with the reason.
int Start(const std::vector<std::string>& args, const std::string& out, std::string& error);
// -1 while the job runs; once it has ended its exit code (its output file is in place by then), or -2
// when the worker was lost (error says why).
int Poll(int job, std::string& error);
// Stops the job's worker and forgets it.
void Stop(int job);

}  // namespace ww::PageHelper
