# Every library comes from the distribution's -dev packages; see the README.
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
# The SDL2_image package ships a broken version file, so it is found without a version.
find_package(SDL2_image REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(box2d REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# Music is streamed from Ogg Vorbis files a page at a time (libvorbis-dev); the sound tests decode
# the packaged files with it too, sample for sample.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
if(ROVANTA_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ROVANTA_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
