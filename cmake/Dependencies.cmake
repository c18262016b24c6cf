# Every library comes from the distribution's -dev packages; see the README. The browser build
# (EMSCRIPTEN) takes the same libraries built to WebAssembly by scripts/web.sh, from the prefix the
# web preset names.
find_package(PkgConfig REQUIRED)
if(EMSCRIPTEN)
  # pkg-config reads only the web libraries' entries: one of the build machine's own would link a
  # desktop library into the page.
  set(_pc_dirs)
  foreach(_root IN LISTS CMAKE_FIND_ROOT_PATH)
    list(APPEND _pc_dirs ${_root}/lib/pkgconfig ${_root}/share/pkgconfig)
  endforeach()
  string(REPLACE ";" ":" _pc_dirs "${_pc_dirs}")
  set(ENV{PKG_CONFIG_LIBDIR} "${_pc_dirs}")
endif()
find_package(SDL2 REQUIRED)
# The SDL2_image package ships a broken version file, so it is found without a version.
find_package(SDL2_image REQUIRED)
# The image library's own PNG decoder, used directly for the game's art where it exists.
if(NOT EMSCRIPTEN)
  find_package(PNG QUIET)
endif()
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(box2d REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
# Music is streamed from Ogg Vorbis files a page at a time (libvorbis-dev); the sound tests decode
# the packaged files with it too, sample for sample.
if(EMSCRIPTEN)
  # Static libraries: vorbisfile's own pkg-config entry names the two it stands on only for a static
  # link, which the imported target does not take.
  pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)
else()
  pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
endif()
if(EMSCRIPTEN)
  # Built as static libraries only, the SDL family names its targets -static; the engine links the
  # plain names. They are imported files, so each links by its full path: emcc would take
  # -lSDL2_mixer and the like for its own download-only ports.
  foreach(_lib SDL2_image SDL2_ttf SDL2_mixer)
    if(NOT TARGET ${_lib}::${_lib} AND TARGET ${_lib}::${_lib}-static)
      add_library(${_lib}::${_lib} ALIAS ${_lib}::${_lib}-static)
    endif()
  endforeach()
else()
  # A browser has no fontconfig: the page packs the fonts the text layer needs.
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
endif()
if(ROVANTA_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ROVANTA_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
