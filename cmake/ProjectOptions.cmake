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
