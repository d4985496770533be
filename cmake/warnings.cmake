# Warnings on and kept at zero.
add_compile_options(-Wall -Wextra)
