#!/usr/bin/env bash
# Builds Slidelock for the browser into BUILD/web/ (BUILD defaults to build-web/):
#   scripts/web.sh [BUILD]           set up, build the libraries once, build the game
#   scripts/web.sh --serve [BUILD]   the same, then serve BUILD/web on 127.0.0.1
# SDL2, SDL2_image, FreeType, SDL2_ttf, zlib and libpng come from Debian's source packages,
# fetched with `apt-get source` through a private apt configuration (the machine's own sources
# as deb-src lines) and built with emscripten once into BUILD/deps/; nothing else is downloaded.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
serve=0
if [ "${1:-}" = "--serve" ]; then
  serve=1
  shift
fi
build=$(mkdir -p "${1:-$root/build-web}" && cd "${1:-$root/build-web}" && pwd)
port=${SLIDELOCK_WEB_PORT:-8080}

"$root/scripts/setup.sh" emscripten fonttools dpkg-dev

# Where the machine's node is not Debian's, emscripten's tools find their modules here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${SLIDELOCK_JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8

deps=$build/deps
prefix=$deps/prefix

# The machine's own apt sources as deb-src, with lists and cache of their own in the build
# folder: the system's apt state is left alone and no root is needed.
prepare_apt() {
  local apt=$deps/apt
  export APT_CONFIG=$apt/apt.conf
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
  : >"$apt/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$apt/sources.list"
  fi
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
  done
  for f in /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$apt/sources.list.d/$(basename "$f")"
  done
  cat >"$apt/apt.conf" <<EOF
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/sources.list.d";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt/cache";
APT::Sandbox::User "$(id -un)";
EOF
  echo "web: fetching source package lists"
  apt-get update -qq
}

# The unpacked source of each Debian source package named, fetched where it is missing.
fetch_sources() {
  local missing=()
  for package in "$@"; do
    [ -n "$(newest_source "$package")" ] || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return
  prepare_apt
  mkdir -p "$deps/src"
  (cd "$deps/src" && apt-get source -qq "${missing[@]}" >/dev/null)
}

newest_source() {
  find "$deps/src" -maxdepth 1 -type d -name "$1-[0-9]*" 2>/dev/null | sort -V | tail -n 1
}

# Each library once: a stamp in BUILD/deps marks it built and installed into the prefix.
build_library() {
  local name=$1 package=$2
  shift 2
  [ -f "$deps/$name.built" ] && return
  local dir log=$deps/build-$name.log
  dir=$(newest_source "$package")
  [ -n "$dir" ] || { echo "web: no source of $package in $deps/src" >&2; exit 1; }
  echo "web: building $name"
  rm -rf "$deps/build/$name"
  emcmake cmake -S "$dir" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$log" 2>&1 ||
    { tail -n 30 "$log"; exit 1; }
  ninja -C "$deps/build/$name" -j "$jobs" install >>"$log" 2>&1 || { tail -n 30 "$log"; exit 1; }
  touch "$deps/$name.built"
}

# zlib's CMake file always makes its shared library, from a Windows resource Debian's source
# leaves out: its own configure script, on a copy of the source, builds the static one.
build_zlib() {
  [ -f "$deps/zlib.built" ] && return
  local dir log=$deps/build-zlib.log
  dir=$(newest_source zlib)
  [ -n "$dir" ] || { echo "web: no source of zlib in $deps/src" >&2; exit 1; }
  echo "web: building zlib"
  rm -rf "$deps/build/zlib"
  mkdir -p "$deps/build"
  cp -r "$dir" "$deps/build/zlib"
  (cd "$deps/build/zlib" && emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j "$jobs" install) >"$log" 2>&1 || { tail -n 30 "$log"; exit 1; }
  touch "$deps/zlib.built"
}

# Each library's configure runs its checks one compile at a time, so libraries that need
# nothing of each other build side by side: SDL beside zlib, FreeType and libpng, then SDL_image
# beside SDL_ttf. A failure shows its log and fails the build once its partner has ended.
side_by_side() {
  local first second status=0
  "$1" &
  first=$!
  "$2" &
  second=$!
  wait "$first" || status=1
  wait "$second" || status=1
  [ "$status" -eq 0 ] || exit 1
}

build_sdl() {
  build_library SDL2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}

build_codecs() {
  # zlib for the screenshots' encoder (libpng, below) and FreeType alike: FreeType without it
  # would bring its own copy, whose names clash with it.
  build_zlib
  build_library freetype freetype -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix" \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  build_library libpng libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix"
}

build_sdl_image() {
  # Images through the bundled stb and nanosvg: SDL_image needs no libpng or zlib. Nothing
  # vendored is built either; the flag keeps the installed CMake file from asking for a libpng.
  build_library SDL2_image libsdl2-image -DSDL2IMAGE_VENDORED=ON \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON
}

build_sdl_ttf() {
  build_library SDL2_ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}

build_libraries() {
  fetch_sources libsdl2 freetype libsdl2-image libsdl2-ttf zlib libpng1.6
  side_by_side build_sdl build_codecs
  side_by_side build_sdl_image build_sdl_ttf
}

# The header-only libraries the game compiles against, from the machine's packages, in a
# folder of their own so that no other host header reaches the browser build.
# Their CMake files find the headers relative to themselves, so they are linked in too.
link_headers() {
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
  ln -sfn /usr/include/CLI "$prefix/include/CLI"
  ln -sfn /usr/share/cmake/nlohmann_json "$prefix/share/cmake/nlohmann_json"
  ln -sfn /usr/share/cmake/CLI11 "$prefix/share/cmake/CLI11"
}

build_libraries
link_headers
echo "web: building the game"
emcmake cmake -S "$root" -B "$build/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSLIDELOCK_WERROR=ON -DSLIDELOCK_BENCH=OFF -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DSLIDELOCK_WEB_OUTPUT="$build/web" \
  "-DCMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE=LINKER:--whole-archive;<LINK_ITEM>;LINKER:--no-whole-archive" \
  -DCMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED=TRUE >/dev/null
ninja -C "$build/game" -j "$jobs" slidelock_web
echo "web: the page is in $build/web/"

if [ "$serve" = 1 ]; then
  echo "web: serving on http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build/web"
fi
