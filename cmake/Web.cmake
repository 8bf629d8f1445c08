# The browser build with emscripten: no SDL, the engine's html5 back end,
# SQLite compiled from its amalgamation, the content packed beside the page.
#
#   emcmake cmake -S . -B build/web-cmake -DPADDLENOVA_SQLITE_SOURCE=<folder of sqlite3.c>
#
# tools/web.sh fetches SQLite's source and drives all of this.

set(PADDLENOVA_SQLITE_SOURCE "" CACHE PATH "Folder with SQLite's sqlite3.c and sqlite3.h")
set(PADDLENOVA_WEB_FONTS "" CACHE PATH "Folder of the web fonts packed with the content")
if(NOT EXISTS "${PADDLENOVA_SQLITE_SOURCE}/sqlite3.c")
  message(FATAL_ERROR "The browser build needs SQLite's amalgamation: set PADDLENOVA_SQLITE_SOURCE "
    "to a folder holding sqlite3.c (tools/web.sh does)")
endif()

# Host-only parts (tests, benchmarks, tools) are left out of the browser build.
# libc++ 13 has coroutines under std::experimental only, and says so on every use.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

set(PADDLENOVA_TESTS OFF CACHE BOOL "" FORCE)
set(PADDLENOVA_BENCH OFF CACHE BOOL "" FORCE)

add_library(sqlite3_web STATIC "${PADDLENOVA_SQLITE_SOURCE}/sqlite3.c")
set_target_properties(sqlite3_web PROPERTIES LINKER_LANGUAGE C)
set_source_files_properties("${PADDLENOVA_SQLITE_SOURCE}/sqlite3.c" PROPERTIES LANGUAGE C)
enable_language(C)
# One thread, no extensions to load: what a page can do.
target_compile_definitions(sqlite3_web PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_DEFAULT_MEMSTATUS=0)
target_compile_options(sqlite3_web PRIVATE -w)
target_include_directories(sqlite3_web SYSTEM PUBLIC "${PADDLENOVA_SQLITE_SOURCE}")
add_library(SQLite::SQLite3 ALIAS sqlite3_web)

# nlohmann-json is header only: its Debian headers, seen through a folder of
# their own so that no other host header leaks into the build.
set(PADDLENOVA_JSON_INCLUDE /usr/include/nlohmann CACHE PATH "Folder of nlohmann/json.hpp")
set(web_json_dir "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${web_json_dir}")
file(CREATE_LINK "${PADDLENOVA_JSON_INCLUDE}" "${web_json_dir}/nlohmann" SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE "${web_json_dir}")
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# The page: the program, its JavaScript library, the packed content and fonts.
function(paddlenova_web_page target)
  set(web "${CMAKE_SOURCE_DIR}/engine/backend/web")
  set(libraries)
  file(GLOB js_libraries CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/engine/backend/web/*.js"
    "${CMAKE_SOURCE_DIR}/engine/backend/web/audio/*.js" "${CMAKE_SOURCE_DIR}/engine/prefs/web/*.js")
  foreach(js ${js_libraries})
    list(APPEND libraries "--js-library=${js}")
  endforeach()
  set(pack "--preload-file=${CMAKE_SOURCE_DIR}/content@/content")
  if(PADDLENOVA_WEB_FONTS)
    list(APPEND pack "--preload-file=${PADDLENOVA_WEB_FONTS}@/content/fonts")
  endif()
  target_link_options(${target} PRIVATE ${libraries} ${pack}
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sEXPORTED_RUNTIME_METHODS=[ccall,cwrap,FS,UTF8ToString,stringToUTF8,lengthBytesUTF8]
    -sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_paddlenova_state,_paddlenova_command]
    -sEXIT_RUNTIME=0 -lidbfs.js)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${js_libraries})
endfunction()
