# SPDX-License-Identifier: GPL-3.0-or-later
# The sanitizers' reports need the lines of the code, not its variables: -g1 builds faster.
if(VELKOR_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined -g1)
    add_link_options(-fsanitize=address,undefined)
elseif(VELKOR_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g1)
    add_link_options(-fsanitize=thread)
elseif(VELKOR_SANITIZE STREQUAL "fuzzer")
    # Everything is instrumented for libFuzzer's coverage; only the fuzz targets link its main.
    # Clang 14 cannot emit a coroutine with both the coverage and the call-type check
    # ("function"), so that one check is left out.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                        -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
elseif(NOT VELKOR_SANITIZE STREQUAL "")
    message(FATAL_ERROR "Unknown VELKOR_SANITIZE value '${VELKOR_SANITIZE}'")
endif()
