# Checked builds: WW_SANITIZE=ON instruments every target (the game, the bot, the tests) with
# AddressSanitizer and UndefinedBehaviorSanitizer; the first report stops the program, so a test that
# touches freed memory, overflows a buffer, converts an out-of-range value or leaks fails at once.
# `make sanitize` configures such a build with clang in build-sanitize/ and runs the suite there.
#
# WW_WERROR=OFF keeps the warnings but lets them pass: GCC 12 with the sanitizers reports
# maybe-uninitialized inside its own standard library headers, which -Werror would turn into a build
# that cannot be made.
option(WW_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(WW_WERROR "Treat compiler warnings as errors" ON)

if(WW_SANITIZE)
  set(WW_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${WW_SANITIZE_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

# The build type of such a build: light optimisation (the suite runs several times slower under the
# sanitizers, and -O1 keeps stack traces close to the code) and line tables for the reports.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(CMAKE_CXX_FLAGS_SANITIZE "-O1 -gline-tables-only -DNDEBUG" CACHE STRING "Flags of the Sanitize build type")
else()
  set(CMAKE_CXX_FLAGS_SANITIZE "-O1 -g1 -DNDEBUG" CACHE STRING "Flags of the Sanitize build type")
endif()
