# Web.cmake -- the platform libraries of the web build (emscripten), from the prefix that
# scripts/deps/build-emscripten.sh fills, and the link settings every web executable shares.
set(ZK_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the web")
if(NOT ZK_WEB_DEPS)
  message(FATAL_ERROR "ZK_WEB_DEPS must name the prefix from scripts/deps/build-emscripten.sh")
endif()

function(zk_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(lib ${ARGN})
    list(APPEND files ${ZK_WEB_DEPS}/lib/lib${lib}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${files}"
    INTERFACE_INCLUDE_DIRECTORIES "${ZK_WEB_DEPS}/include;${ZK_WEB_DEPS}/include/SDL2;${ZK_WEB_DEPS}/include/freetype2")
endfunction()

zk_web_library(SDL2::SDL2 SDL2)
zk_web_library(SDL2_mixer::SDL2_mixer SDL2_mixer vorbisfile vorbis ogg)
zk_web_library(PNG::PNG png16 z)
zk_web_library(Freetype::Freetype freetype z)
# WebGL needs no loader, and the fonts are files of the page.
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)
add_library(GLEW::GLEW INTERFACE IMPORTED GLOBAL)
add_library(Fontconfig::Fontconfig INTERFACE IMPORTED GLOBAL)

# SDL's page backend calls two of emscripten's JavaScript helpers (the first gesture resumes sound).
add_link_options(-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/library-funcs.json)
add_link_options(-sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1048576)
# In the page the engine's frame waits for the browser's frame callback in the middle of the game's
# own loop; the programs for node never wait.
set(ZK_WEB_PAGE_LINK -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536)
