# Everything in a fuzz build is instrumented for libFuzzer and checked by ASan and UBSan, and
# built against libc++, so the harnesses also prove the code builds on that library.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "TAVRIN_FUZZ needs clang (cmake --preset fuzz), not ${CMAKE_CXX_COMPILER_ID}")
endif()
if(TAVRIN_SANITIZE)
  message(FATAL_ERROR "TAVRIN_FUZZ brings its own sanitizers; leave TAVRIN_SANITIZE empty")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
  -fno-sanitize-recover=undefined -Wno-unknown-warning-option)
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-stdlib=libc++>)
add_link_options(-fsanitize=address,undefined -stdlib=libc++)
# Kernel clones are picked by resolvers that run before the sanitizer runtime is up.
add_compile_definitions(TAVRIN_NO_CLONES)
