# The browser's preference store and Web Audio back end. Their logic builds
# everywhere, so the desktop test programs run it; the files that call into
# the page build with emscripten only, where the browser's store stands in
# for the desktop's SQLite one. Included right after the engine's sources are
# collected (ENGINE_SOURCES).

set(PADDLENOVA_WEB_PAGE_SOURCES
  ${CMAKE_SOURCE_DIR}/engine/prefs/web/WebPreferenceStore.cpp
  ${CMAKE_SOURCE_DIR}/engine/backend/web/audio/WebAudioPage.cpp)
set(PADDLENOVA_WEB_JS_LIBRARIES
  ${CMAKE_SOURCE_DIR}/engine/prefs/web/preferences.js
  ${CMAKE_SOURCE_DIR}/engine/backend/web/audio/web_audio.js)

if(EMSCRIPTEN)
  list(REMOVE_ITEM ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/engine/prefs/PreferenceStore.cpp)
else()
  list(REMOVE_ITEM ENGINE_SOURCES ${PADDLENOVA_WEB_PAGE_SOURCES})
endif()

# Links the page's halves (the JavaScript libraries) into a browser program.
function(paddlenova_link_web_pieces target)
  foreach(js ${PADDLENOVA_WEB_JS_LIBRARIES})
    target_link_options(${target} PRIVATE "SHELL:--js-library ${js}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${js})
  endforeach()
endfunction()
