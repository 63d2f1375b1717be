# The page: wickwater.html (from web/shell.html), wickwater.js, wickwater.wasm and wickwater.data, the
# package folder of a desktop build (WW_WEB_PACKAGE, made by `make web` first) mounted at /package, so
# the game finds its assets where it would beside the executable.
set(WW_WEB_PACKAGE ${CMAKE_SOURCE_DIR}/build/package CACHE PATH "The package folder of a desktop build")
if(NOT EXISTS ${WW_WEB_PACKAGE}/Assets/MainGame)
  message(FATAL_ERROR "No built assets in ${WW_WEB_PACKAGE}; build the desktop game first (make web does).")
endif()
set_target_properties(wickwater PROPERTIES SUFFIX ".html")
# MINIFY_HTML is off: the packaged emcc cannot call its HTML minifier.
target_link_options(wickwater PRIVATE
  --shell-file ${CMAKE_SOURCE_DIR}/web/shell.html
  --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js
  --preload-file ${WW_WEB_PACKAGE}@/package
  "--exclude-file=${WW_WEB_PACKAGE}/.*"
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1
  -sMINIFY_HTML=0
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,ccall,UTF8ToString]"
  "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free]"
  @${CMAKE_BINARY_DIR}/web-library.rsp)
# SDL's audio and timers call these of emcc's JavaScript library (autoResumeAudioContext starts the sound
# at the first tap or key). In a response file: a '$' on the link line would not reach emcc whole.
file(WRITE ${CMAKE_BINARY_DIR}/web-library.rsp "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]\n")
set_property(TARGET wickwater APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/pre.js)
# The package changes with every desktop asset build; the page is linked again when the version list does,
# or, for the page's own package (web/stage_package.py), when its listing of what it staged does.
if(EXISTS ${WW_WEB_PACKAGE}/Assets/MainGame/GameResourceVersion.json)
  set_property(TARGET wickwater APPEND PROPERTY LINK_DEPENDS ${WW_WEB_PACKAGE}/Assets/MainGame/GameResourceVersion.json)
endif()
if(EXISTS ${WW_WEB_PACKAGE}/.staged)
  set_property(TARGET wickwater APPEND PROPERTY LINK_DEPENDS ${WW_WEB_PACKAGE}/.staged)
endif()
# After the link the Makefile runs web/finish_page.py (the file list, the service worker, the manifest and
# the compressed copies; docs/web.md): the package's parts can change without a link.
