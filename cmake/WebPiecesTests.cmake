# The browser's preference store and Web Audio back end checked in headless
# Chromium (tests/web/pieces): registered only where emscripten, Chromium,
# node and npm are at hand, and once (not again in the sanitizer build: the
# page is built by emscripten alike in both).
find_program(PADDLENOVA_EMXX em++)
find_program(PADDLENOVA_CHROMIUM NAMES chromium chromium-browser)
find_program(PADDLENOVA_NODE node)
find_program(PADDLENOVA_NPM npm)
if(PADDLENOVA_EMXX AND PADDLENOVA_CHROMIUM AND PADDLENOVA_NODE AND PADDLENOVA_NPM AND NOT PADDLENOVA_SANITIZE)
  add_test(NAME web_pieces.StoreAndSoundInChromium
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/web/pieces/run.sh ${CMAKE_BINARY_DIR}/web-pieces)
  set_tests_properties(web_pieces.StoreAndSoundInChromium PROPERTIES
    TIMEOUT 300
    COST 50
    LABELS web
    ENVIRONMENT "EMXX=${PADDLENOVA_EMXX};CHROMIUM=${PADDLENOVA_CHROMIUM}")
endif()
