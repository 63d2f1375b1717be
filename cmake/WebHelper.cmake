# The page's helper, wickwater-helper.js and .wasm: the level check ("--check-level IN OUT") and the
# generator ("level-gen --daily DATE --out FILE") of the desktop's helper programs, headless, run in a Web
# Worker (web/helper-worker.js) that the page starts only when a check or a day's puzzle is wanted. It has
# no package of its own: the page copies its /package into the worker's file system.
# The generator's own main is called by the helper's, under another name.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/tools/LevelGenMain.cpp PROPERTIES COMPILE_DEFINITIONS main=LevelGenMain)
add_executable(wickwater-helper src/tools/WebHelperMain.cpp src/tools/LevelGenMain.cpp)
target_compile_options(wickwater-helper PRIVATE ${WW_WARNINGS})
target_link_libraries(wickwater-helper PRIVATE ww_levelgen)
target_link_options(wickwater-helper PRIVATE
  -sENVIRONMENT=worker
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1
  -sINVOKE_RUN=0
  "-sEXPORTED_RUNTIME_METHODS=[FS,callMain]"
  "-sEXPORTED_FUNCTIONS=[_main]")
