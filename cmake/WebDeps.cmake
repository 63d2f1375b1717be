# The browser build's libraries: SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, Box2D, FreeType, libpng, zlib and
# pugixml compiled with emcc by scripts/build-web-deps.sh into WW_WEB_DEPS. They get the target names the
# desktop build has from pkg-config, so the layers link them the same way.
set(WW_WEB_DEPS ${CMAKE_SOURCE_DIR}/build-web/deps/prefix CACHE PATH "Where scripts/build-web-deps.sh installed the web libraries")
if(NOT EXISTS ${WW_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "The web libraries are not in ${WW_WEB_DEPS}; run scripts/build-web-deps.sh (make web does).")
endif()
list(APPEND CMAKE_PREFIX_PATH ${WW_WEB_DEPS})
list(APPEND CMAKE_FIND_ROOT_PATH ${WW_WEB_DEPS})
set(ZLIB_ROOT ${WW_WEB_DEPS})

# The page has no libcurl: requests fail at once and the game plays the packaged resources.
set(WW_WEB_REQUESTS OFF CACHE BOOL "Web requests on libcurl" FORCE)
set(WW_BUILD_TESTS OFF CACHE BOOL "Build the test suite" FORCE)
set(WW_BUILD_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)
set(WW_BUILD_FUZZ OFF CACHE BOOL "Build the libFuzzer targets" FORCE)

# The game catches the errors of its readers (JSON, numbers); emcc leaves catching off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(ww_web_library target)
  add_library(${target} INTERFACE IMPORTED)
  set(libs)
  foreach(name IN LISTS ARGN)
    list(APPEND libs ${WW_WEB_DEPS}/lib/${name})
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${WW_WEB_DEPS}/include/SDL2;${WW_WEB_DEPS}/include"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()
ww_web_library(PkgConfig::SDL2 libSDL2.a)
ww_web_library(PkgConfig::SDL2_IMAGE libSDL2_image.a libpng16.a libz.a)
ww_web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a libfreetype.a libz.a)
ww_web_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a)
ww_web_library(PkgConfig::LIBPNG libpng16.a libz.a)
