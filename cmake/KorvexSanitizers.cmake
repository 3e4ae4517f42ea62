# Sanitizers apply to the whole build so that libraries and tests agree on the runtime.
if(KORVEX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(KORVEX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KORVEX_FUZZ needs clang (libFuzzer)")
  endif()
  # Coverage instrumentation everywhere; only the fuzz targets link the fuzzer driver.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
