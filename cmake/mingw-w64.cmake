# Cross-compiling for Windows with mingw-w64's posix-threads compilers, linked statically so
# that a program needs no DLL beyond those of Windows itself.
# The shipped program is 32-bit (i686): the middleware's ODBC driver is 32-bit, and only a
# 32-bit process reaches the 32-bit driver manager, its data sources and the registry's 32-bit
# view. OLV_WINDOWS_ARCH=x86_64 builds the 64-bit program, kept to compare with.
set(OLV_WINDOWS_ARCH i686 CACHE STRING "Windows target processor: i686 (shipped) or x86_64")
set_property(CACHE OLV_WINDOWS_ARCH PROPERTY STRINGS i686 x86_64)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${OLV_WINDOWS_ARCH})

set(triple ${OLV_WINDOWS_ARCH}-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_OBJCOPY ${triple}-objcopy CACHE FILEPATH "" FORCE)

# Libraries and headers of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(ZLIB_USE_STATIC_LIBS ON)

# Test programs run under Wine: Debian's "wine" starts 32-bit and 64-bit programs alike (in a
# WoW64 prefix when wine32 is installed); wine64 alone cannot start a 32-bit one.
if(OLV_WINDOWS_ARCH STREQUAL "i686")
    find_program(OLV_WINE NAMES wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
else()
    find_program(OLV_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
endif()
if(OLV_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine_test_runner.sh ${OLV_WINE})
endif()
