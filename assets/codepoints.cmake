# Writes the Material Icons codepoints ("name e8cc" lines) from the map that the Debian package ships for its
# style sheets, so the program reads them from its own assets on every platform.
# cmake -DFROM=<_variables.scss> -DTO=<MaterialIcons-Regular.codepoints> -P codepoints.cmake
file(STRINGS "${FROM}" lines REGEX "^[ \t]*\"[a-z0-9_]+\"[ \t]*:[ \t]*[0-9a-fA-F]+")
set(out "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[ \t]*\"([a-z0-9_]+)\"[ \t]*:[ \t]*([0-9a-fA-F]+).*$" "\\1 \\2" entry "${line}")
  string(APPEND out "${entry}\n")
endforeach()
if(out STREQUAL "")
  message(FATAL_ERROR "No codepoints in ${FROM}")
endif()
file(WRITE "${TO}.tmp" "${out}")
file(RENAME "${TO}.tmp" "${TO}")
