# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads, for std::thread and
# std::mutex). ZK_MINGW_PREFIX is the folder scripts/deps/build-mingw.sh installed the libraries into.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZK_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${ZK_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${ZK_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

set(ZK_MINGW_PREFIX "$ENV{ZK_MINGW_PREFIX}" CACHE PATH "Libraries built for mingw-w64")
set(CMAKE_FIND_ROOT_PATH /usr/${ZK_MINGW_TRIPLE} ${ZK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The tests run the cross-built programs through wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine CACHE STRING "")
