set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Sources are UTF-8; everything the programs show or write is Windows-1250.
# The compiler converts the string literals and refuses any character that
# Windows-1250 lacks.
add_compile_options(-fexec-charset=CP1250 -Wall -Wextra)

if(WIN32)
  # Small programs: no exceptions or type information, unused code dropped,
  # the runtime linked in so that only system DLLs are imported.
  add_compile_options(-Os -fno-exceptions -fno-rtti -ffunction-sections -fdata-sections)
  add_link_options(-static -s -Wl,--gc-sections)
else()
  # The host build runs the logic under the address and undefined-behaviour
  # sanitizers.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
