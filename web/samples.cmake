# The string and percussion samples are not downloaded: the page makes them on its first start
# (samples_loader.js) with the app's synthesizer built for its workers (sample_synth.js and .wasm),
# and takes only what matches samples.json, the size and SHA-256 of each of the desktop build's
# files; that list's own hash names the stored set, so a changed synthesizer makes them anew.
add_subdirectory(${PROJECT_SOURCE_DIR}/tools/sample_synth ${CMAKE_BINARY_DIR}/sample_synth
  EXCLUDE_FROM_ALL)
add_executable(sample_synth_web ${PROJECT_SOURCE_DIR}/tools/sample_synth/web/synth_exports.cpp)
target_link_libraries(sample_synth_web PRIVATE tavrin_sample_synth)
set_target_properties(sample_synth_web PROPERTIES OUTPUT_NAME sample_synth SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# Each worker runs one sound at a time on its own thread, and its memory grows with the longest.
target_link_options(sample_synth_web PRIVATE -sENVIRONMENT=worker --no-entry
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=32MB -sMAXIMUM_MEMORY=1GB -Wno-pthreads-mem-growth
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString)

file(GLOB_RECURSE web_samples CONFIGURE_DEPENDS ${TAVRIN_WEB_ASSETS}/sound/*.wav)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/samples.json
  COMMAND ${CMAKE_COMMAND} -DASSETS=${TAVRIN_WEB_ASSETS} -DOUT=${CMAKE_BINARY_DIR}/samples.json
    -P ${CMAKE_CURRENT_SOURCE_DIR}/sample_manifest.cmake
  DEPENDS ${web_samples} ${CMAKE_CURRENT_SOURCE_DIR}/sample_manifest.cmake
  COMMENT "Listing the samples' hashes for the page" VERBATIM)
add_custom_target(web_samples ALL DEPENDS ${CMAKE_BINARY_DIR}/samples.json sample_synth_web)
