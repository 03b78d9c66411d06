# Compiler settings shared by every target of the project.

add_library(fusecell_options INTERFACE)
# -Wall brings -Wdelete-non-virtual-dtor, which catches the real danger; -Wnon-virtual-dtor is
# left out because some interfaces (the state manager, the ad listener) are deliberately
# polymorphic without a virtual destructor and are never deleted through a base pointer.
target_compile_options(fusecell_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                                                  -Wold-style-cast)
if(FUSECELL_WERROR)
    target_compile_options(fusecell_options INTERFACE -Werror)
endif()

if(FUSECELL_SANITIZE)
    target_compile_options(fusecell_options INTERFACE -fsanitize=address,undefined
                                                      -fno-omit-frame-pointer
                                                      -fno-sanitize-recover=undefined)
    target_link_options(fusecell_options INTERFACE -fsanitize=address,undefined)
endif()

# The fuzz build instruments every library for coverage as well as the sanitizers, so that the
# fuzzers see their way into the loaders; only the fuzz targets link the fuzzer's own main.
if(FUSECELL_BUILD_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "FUSECELL_BUILD_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
    endif()
    target_compile_options(fusecell_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                      -fno-omit-frame-pointer
                                                      -fno-sanitize-recover=undefined)
    target_link_options(fusecell_options INTERFACE -fsanitize=address,undefined)
endif()
