#!/usr/bin/env bash
# Builds the libraries that the Windows cross build needs and Debian has no MinGW builds of.
#
#   tools/build-mingw-deps.sh PREFIX
#
# Debian's JUCE leaves out its bundled zlib, libpng and libjpeg, so the Windows target has to bring
# its own: zlib comes from libz-mingw-w64-dev, libpng and libjpeg-turbo are built here as static
# MinGW libraries from Debian's own source packages (with Debian's patches) into PREFIX. GoogleTest,
# for the cross-built test programs, is built from the sources of Debian's googletest package.
# Installs the apt packages of the Windows route when they are missing, waiting while another apt process
# holds the package lock. Running it again with the same sources and script does nothing. JOBS (default:
# number of cores, at most 6) sets parallelism.
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 PREFIX" >&2
    exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
toolchain="$root/cmake/toolchains/mingw-w64-x86_64.cmake"
prefix="$(realpath -m "$1")"
work="$prefix/.work"
jobs="${JOBS:-$(nproc)}"
if ((jobs > 6)); then jobs=6; fi

packages=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 cmake ninja-build dpkg-dev googletest)
sources=(libpng1.6 libjpeg-turbo)

sudo_if_needed() {
    if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "== installing ${missing[*]}"
    "$root/tools/apt-get.sh" update -qq
    "$root/tools/apt-get.sh" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The stamp starts with a hash of this script and the toolchain (a match means done), followed by
# the Debian source versions that were built.
stamp_key="$(sha256sum "$0" "$toolchain" | sha256sum | cut -c1-16)"
if [[ -f "$prefix/.stamp" && "$(head -n1 "$prefix/.stamp")" == "$stamp_key" ]] &&
    [[ -f "$prefix/lib/libpng16.a" && -f "$prefix/lib/libjpeg.a" && -f "$prefix/lib/libgtest.a" ]]; then
    echo "== MinGW dependencies already in $prefix"
    exit 0
fi

# The prefix is wiped before a rebuild, so never wipe a folder that this script did not make.
if [[ -d $prefix && -n "$(ls -A "$prefix")" && ! -e "$prefix/.stamp" && ! -d "$work" ]]; then
    echo "$prefix is not empty and was not made by $0; refusing to replace it" >&2
    exit 1
fi
rm -rf "$prefix"
mkdir -p "$work/src"

# apt-get source needs deb-src entries for the same archive; they are added for this run only and
# the original source lists are put back afterwards, also when the run fails.
apt_lists=(/etc/apt/sources.list.d/debian.sources /etc/apt/sources.list)
apt_backup=""

restore_apt_lists() {
    [[ -n $apt_backup ]] || return 0
    for f in "${apt_lists[@]}"; do
        if [[ -f "$apt_backup/$(basename "$f")" ]]; then
            sudo_if_needed cp -p "$apt_backup/$(basename "$f")" "$f"
        fi
    done
    rm -rf "$apt_backup"
    apt_backup=""
}

fetch_sources() {
    apt_backup="$(mktemp -d)"
    trap restore_apt_lists EXIT
    for f in "${apt_lists[@]}"; do
        if [[ -f $f ]]; then cp -p "$f" "$apt_backup/"; fi
    done
    if [[ -f ${apt_lists[0]} ]]; then
        sudo_if_needed sed -i -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb deb-src/' "${apt_lists[0]}"
    fi
    if [[ -f ${apt_lists[1]} ]]; then
        sudo_if_needed sed -i -E 's/^deb[[:space:]]+(.*)$/deb \1\ndeb-src \1/' "${apt_lists[1]}"
    fi
    "$root/tools/apt-get.sh" update -qq

    local codename
    # shellcheck disable=SC1091
    codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    # apt drops to its _apt user for downloads, which cannot write into a root-owned folder.
    local sandbox=()
    if [[ $(id -u) -eq 0 ]]; then sandbox=(-o APT::Sandbox::User=root); fi
    (
        cd "$work/src"
        for s in "${sources[@]}"; do
            # A security update may list a source version that the archive no longer serves; the
            # release's own version is then the one to build.
            if ! apt-get "${sandbox[@]}" source -qq "$s" >/dev/null 2>&1; then
                echo "== $s: newest source not available, using $s/$codename"
                apt-get "${sandbox[@]}" source -qq "$s/$codename" >/dev/null
            fi
        done
    )
    restore_apt_lists
    trap - EXIT
}

echo "== fetching Debian sources: ${sources[*]}"
fetch_sources
png_src="$(find "$work/src" -maxdepth 1 -type d -name 'libpng1.6-*' | head -n1)"
jpeg_src="$(find "$work/src" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)"
[[ -d $png_src && -d $jpeg_src ]] || {
    echo "source packages missing in $work/src" >&2
    exit 1
}

configure_and_install() {
    local src="$1" build="$2"
    shift 2
    cmake -S "$src" -B "$build" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        "$@" >"$build.log"
    nice cmake --build "$build" -j "$jobs" >>"$build.log"
    cmake --install "$build" >>"$build.log"
}

echo "== building $(basename "$jpeg_src")"
mkdir -p "$work/jpeg"
configure_and_install "$jpeg_src" "$work/jpeg" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF

# JUCE compiles its JPEG reader with JPEG_INTERNALS, which pulls in the library's private header.
cp "$jpeg_src/jpegint.h" "$prefix/include/"

# JUCE includes jpeglib.h inside its own namespace after <windows.h>, whose rpcndr.h has already
# declared ::boolean, so the Windows jconfig.h skips its typedef and JUCE's `using
# jpeglibNamespace::boolean` finds nothing. Declaring it unconditionally (the same unsigned char the
# library was built with) gives that namespace its own boolean and keeps the ABI.
perl -0pi -e 's/#ifndef __RPCNDR_H__[^\n]*\n(typedef unsigned char boolean;)\n#endif\n/$1\n/' \
    "$prefix/include/jconfig.h"
if grep -q '__RPCNDR_H__' "$prefix/include/jconfig.h" ||
    ! grep -q '^typedef unsigned char boolean;' "$prefix/include/jconfig.h"; then
    echo "unexpected layout of jconfig.h; boolean not made unconditional" >&2
    exit 1
fi

echo "== building $(basename "$png_src")"
mkdir -p "$work/png"
configure_and_install "$png_src" "$work/png" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include \
    -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a

echo "== building GoogleTest $(dpkg-query -W -f='${Version}' googletest)"
mkdir -p "$work/gtest"
# gtest's own threading on Windows is Win32; its pthread path is for POSIX systems only. No test uses gmock.
configure_and_install /usr/src/googletest "$work/gtest" \
    -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=ON

{
    echo "$stamp_key"
    echo "googletest $(dpkg-query -W -f='${Version}' googletest)"
    (cd "$work/src" && ls ./*.dsc)
} >"$prefix/.stamp"
rm -rf "$work"
echo "== MinGW dependencies installed in $prefix"
