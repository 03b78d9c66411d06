# Compiler settings shared by every target of the project.

add_library(fusecell_options INTERFACE)
target_compile_options(fusecell_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                                                  -Wnon-virtual-dtor -Wold-style-cast)
if(FUSECELL_WERROR)
    target_compile_options(fusecell_options INTERFACE -Werror)
endif()

if(FUSECELL_SANITIZE)
    target_compile_options(fusecell_options INTERFACE -fsanitize=address,undefined
                                                      -fno-omit-frame-pointer
                                                      -fno-sanitize-recover=undefined)
    target_link_options(fusecell_options INTERFACE -fsanitize=address,undefined)
endif()
