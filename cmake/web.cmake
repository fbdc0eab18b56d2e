# The browser build (emscripten, the web preset): the libraries come from the prefix that
# scripts/web_deps built instead of pkg-config, every object is built with -pthread (the sound
# engine renders on a thread of its own) and with exceptions, and the gaps of emscripten's older
# libc++ are filled by platform/core/compat/web_libcxx.h, put before every source.
# TAVRIN_WEB_DEPS names the prefix; when empty, scripts/web_deps finds it in its cache (or builds
# it there, once).
if(NOT TAVRIN_WEB_DEPS)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/web_deps
    OUTPUT_VARIABLE TAVRIN_WEB_DEPS OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE deps_status)
  if(NOT deps_status EQUAL 0)
    message(FATAL_ERROR "scripts/web_deps could not build the browser build's libraries")
  endif()
endif()
if(NOT EXISTS "${TAVRIN_WEB_DEPS}/VERSIONS")
  message(FATAL_ERROR "TAVRIN_WEB_DEPS (${TAVRIN_WEB_DEPS}) holds no build of scripts/web_deps")
endif()

# emcc runs its JavaScript tools under Node: with Debian's Node modules, and without Node 20's own
# fetch, which the older emscripten code trips over; however the build is started.
set(_web_node_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
  NODE_OPTIONS=--no-experimental-fetch)
set(CMAKE_CXX_COMPILER_LAUNCHER ${_web_node_env})
set(CMAKE_CXX_LINKER_LAUNCHER ${_web_node_env})

add_compile_options(-pthread -fexceptions -Wno-unknown-warning-option
  "SHELL:-include ${PROJECT_SOURCE_DIR}/platform/core/compat/web_libcxx.h")
add_link_options(-pthread -fexceptions)

function(tavrin_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${TAVRIN_WEB_DEPS}/include/SDL2;${TAVRIN_WEB_DEPS}/include"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
tavrin_web_library(PkgConfig::SDL2 ${TAVRIN_WEB_DEPS}/lib/libSDL2.a)
tavrin_web_library(PkgConfig::SDL2_TTF ${TAVRIN_WEB_DEPS}/lib/libSDL2_ttf.a
  ${TAVRIN_WEB_DEPS}/lib/libfreetype.a PkgConfig::SDL2)
tavrin_web_library(PkgConfig::SODIUM ${TAVRIN_WEB_DEPS}/lib/libsodium.a)
find_package(Threads REQUIRED)
# stb is headers only: Debian's copy serves the browser build as well.
set(STB_INCLUDE_DIR /usr/include/stb CACHE PATH "stb's headers")
if(NOT EXISTS ${STB_INCLUDE_DIR}/stb_image.h)
  message(FATAL_ERROR "no stb_image.h in ${STB_INCLUDE_DIR} (libstb-dev)")
endif()
