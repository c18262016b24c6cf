# The browser page: build-web/page holds index.html, its icons and manifest (a phone can keep the
# page on its home screen and open it full screen), rovanta.js, rovanta.wasm and rovanta.data (the
# asset folder under /assets and the fonts under /fonts of the page's file system).
set(_page ${PROJECT_BINARY_DIR}/page)
if(NOT IS_DIRECTORY "${ROVANTA_WEB_ASSETS}/Localization")
  message(FATAL_ERROR "ROVANTA_WEB_ASSETS (\"${ROVANTA_WEB_ASSETS}\") is not an asset folder made by a desktop build: "
                      "build the page with `bash scripts/web.sh game`")
endif()
set(_icon "${ROVANTA_WEB_ICONS}/512x512/apps/io.github.rovanta.rovanta.png")
if(NOT EXISTS "${_icon}")
  message(FATAL_ERROR "ROVANTA_WEB_ICONS (\"${ROVANTA_WEB_ICONS}\") holds no icons made by a desktop build: "
                      "build the page with `bash scripts/web.sh game`")
endif()
file(GLOB _fonts "${ROVANTA_WEB_FONTS}/*.ttf" "${ROVANTA_WEB_FONTS}/*.otf")
if(NOT _fonts)
  message(WARNING "No fonts in ${ROVANTA_WEB_FONTS}: the page will draw no text")
  file(MAKE_DIRECTORY "${ROVANTA_WEB_FONTS}")
endif()
file(GLOB_RECURSE _packed "${ROVANTA_WEB_ASSETS}/*" "${ROVANTA_WEB_FONTS}/*")

set_target_properties(rovanta PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${_page}
  LINK_DEPENDS "${_packed};${CMAKE_CURRENT_SOURCE_DIR}/web/storage.js;${CMAKE_CURRENT_SOURCE_DIR}/web/sound.js"
  # Debian's emcc optimizes the JavaScript on Node with Debian's acorn, found through NODE_PATH.
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
target_link_options(rovanta PRIVATE
  # The asset folder and the fonts, fetched with the page and unpacked before the game starts.
  "SHELL:--preload-file \"${ROVANTA_WEB_ASSETS}@/assets\""
  "SHELL:--preload-file \"${ROVANTA_WEB_FONTS}@/fonts\""
  # Textures and decoded sounds come and go with the scenes: memory grows as they need.
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  # Progress lives in the browser's own storage (IndexedDB, mounted as the data folder before the
  # game starts and written through after every save).
  -lidbfs.js "SHELL:--pre-js \"${CMAKE_CURRENT_SOURCE_DIR}/web/storage.js\""
  # Sound starts with the player's first tap or key.
  "SHELL:--pre-js \"${CMAKE_CURRENT_SOURCE_DIR}/web/sound.js\""
  # SDL's browser code calls two helpers of the runtime without asking for them. Their names begin
  # with $, which the build tools would expand, so they are read from a file.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/runtime-helpers.txt"
  # The page reads the frame figures and the file system from outside the module, and may set the
  # game's environment before it starts.
  -sEXPORTED_RUNTIME_METHODS=FS,ENV,ccall,UTF8ToString)

# The page's own files, copied whenever they change.
set(_page_files)
foreach(pair "web/index.html|index.html" "web/manifest.json|manifest.json"
             "${ROVANTA_WEB_ASSETS}/Icons/appIcon.png|icon.png"
             "${ROVANTA_WEB_ICONS}/256x256/apps/io.github.rovanta.rovanta.png|icon-256.png" "${_icon}|icon-512.png")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  cmake_path(ABSOLUTE_PATH from BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  add_custom_command(OUTPUT ${_page}/${to} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${from} ${_page}/${to}
    DEPENDS ${from} COMMENT "Copying the page's ${to}" VERBATIM)
  list(APPEND _page_files ${_page}/${to})
endforeach()
add_custom_target(web_page DEPENDS ${_page_files})
add_dependencies(rovanta web_page)
