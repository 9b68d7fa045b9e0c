#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with dpkg-buildpackage in a copy of the source (which it leaves as
# it is), checks it as Debian would, installs it with dpkg into a temporary root whose package
# database is this machine's (so that dpkg checks the package's dependencies against what is
# installed here), starts each installed program from there, then removes the package and
# checks that nothing of it is left.
# The programs run from the temporary root with this machine's libraries: all they find of
# their own (libraries, card faces, sound module, help) they find from where they are.
# Usage: PackageTest.sh <source> <scratch folder> <library folder in /usr> <project version>
# <build tree whose libraries the programs must not load>.
# Exits 77 (skipped) without root or without the Debian tools it runs.
set -euo pipefail
source=$1 work=$2 private_dir=$3 version=$4 build=$5

skip() {
    echo "skipped: $*"
    exit 77
}
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
[ "$(id -u)" -eq 0 ] || skip "installing with dpkg needs root"
for tool in dpkg-buildpackage dh dpkg-shlibdeps file lintian hardening-check readelf \
    desktop-file-validate appstreamcli man; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/deps installs it)"
done

rm -rf "$work"
mkdir -p "$work/source"
tar -C "$source" --exclude-vcs --exclude=./build --exclude=./out -cf - . | tar -C "$work/source" -xf -
# The package's own tests are left out (nocheck): CI runs them in its own builds. debhelper
# gives the build a home of its own, so ccache is told where its cache is, and that the
# copy's folder is not part of what it compiles: a copy elsewhere then hits the same cache.
if command -v ccache >/dev/null; then
    export CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir)} CCACHE_BASEDIR=$work/source \
        CCACHE_NOHASHDIR=1
fi
(cd "$work/source" && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" \
    dpkg-buildpackage -b -us -uc) >"$work/build.log" 2>&1 ||
    fail "dpkg-buildpackage: $(tail -n 40 "$work/build.log")"
deb=$(echo "$work"/velkor_*_"$(dpkg --print-architecture)".deb)
[ -f "$deb" ] || fail "no package in $work"

# The control fields, and the dependencies: those computed from the binaries (the sound
# module's Qt Multimedia among them) and those the programs use without linking. The help
# opener is only recommended: without it the programs show their own help window.
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section: $(dpkg-deb -f "$deb" Section)"
[[ $(dpkg-deb -f "$deb" Version) == "$version"-* ]] ||
    fail "version $(dpkg-deb -f "$deb" Version) in debian/changelog, $version in the build"
has() {
    [[ ", $1," == *", $2 "* || ", $1," == *", $2,"* ]]
}
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6multimedia6 fonts-liberation2; do
    has "$depends" "$package" || fail "$package is not among the dependencies: $depends"
done
has "$(dpkg-deb -f "$deb" Recommends)" xdg-utils || fail "xdg-utils is not recommended"
lintian --pedantic --fail-on error,warning,pedantic "$deb" || fail "lintian found problems"

# Debian's hardening on every binary: read-only relocations and immediate binding, and no
# compiler's notes left in it. The programs also as position-independent executables, with the
# stack protector and the fortified calls of the C library. Of the libraries, those with a
# function that needs one have the stack protector; a library's memory copies of sizes known
# only at run time stay plain calls, so fortification shows in the programs alone. Control-flow
# protection is not among Debian 12's build flags.
unpacked=$work/unpacked
dpkg-deb -x "$deb" "$unpacked"
for binary in "$unpacked"/usr/games/* "$unpacked/usr/$private_dir"/*.so; do
    name=${binary#"$unpacked"}
    case $name in
    /usr/games/*) checks=() ;;
    */libZorbel.so) checks=(--nofortify --nostackprotector) ;;
    *) checks=(--nofortify) ;;
    esac
    hardening-check --quiet --nocfprotection "${checks[@]}" "$binary" ||
        fail "$name lacks hardening"
    ! readelf -S -W "$binary" | grep -q ' \.comment ' || fail "$name keeps its .comment section"
done

root=$work/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
cp /var/lib/dpkg/status "$admin/status"
touch "$admin/available"
# The machine's packages as dpkg knows them, but with no files (none is in this root): no
# other package owns a folder of ours.
dpkg-query -W -f='${binary:Package}\n' | while read -r package; do
    : >"$admin/info/$package.list"
done
dpkg --root="$root" --install "$deb" || fail "dpkg could not install the package"

private=$root/usr/$private_dir
for file in "$private"/libtarvel.so "$private"/libZorbel.so "$private"/libvelkor_sound.so \
    "$root"/usr/share/velkor/Velkor.html "$root"/usr/share/velkor/Marlink.html \
    "$root"/usr/share/doc/velkor/copyright; do
    [ -f "$file" ] || fail "not installed: ${file#"$root"}"
done
# Every library each binary needs is found, the private ones through the run path.
for binary in "$root"/usr/games/Velkor "$root"/usr/games/Marlink "$private"/*.so; do
    ! ldd "$binary" | grep 'not found' || fail "${binary#"$root"} misses libraries"
done

# What the desktop reads: the menu entries, the icons at their sizes, the AppStream
# descriptions and the man pages.
for program in Velkor Marlink; do
    name=${program,,}
    entry=$root/usr/share/applications/$name.desktop
    desktop-file-validate "$entry" || fail "$name.desktop is not valid"
    grep -qx "Exec=/usr/games/$program" "$entry" || fail "$name.desktop does not start $program"
    for size in 16 24 32 48 64 128 256; do
        icon=$root/usr/share/icons/hicolor/${size}x$size/apps/$name.png
        file "$icon" | grep -q "PNG image data, $size x $size" ||
            fail "the $size-pixel icon of $program: $(file "$icon")"
    done
    metainfo=$(echo "$root"/usr/share/metainfo/*."$program".metainfo.xml)
    appstreamcli validate --no-net "$metainfo" || fail "the AppStream description of $program"
    grep -q "<launchable type=\"desktop-id\">$name.desktop</launchable>" "$metainfo" ||
        fail "the AppStream description of $program does not name its menu entry"
    page=$root/usr/share/man/man6/$program.6.gz
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>"$work/man.log")
    [ ! -s "$work/man.log" ] || fail "man on $program.6: $(cat "$work/man.log")"
    [[ $text =~ $program\ +-\ +card\ +game ]] || fail "the man page of $program reads: $text"
done

# Each installed program starts on the offscreen display and runs until a signal asks it to
# end, which it does the way its window's close does: saving the window's placement. The
# signal goes once it has set up its handler, which it does when its window is made. Settings
# of its own ask for no names dialog at the start, which would come first.
config=$work/config
runtime=$work/runtime
mkdir -p "$config/Velkor.0" "$runtime"
chmod 700 "$runtime"
for key in Comp Net; do
    printf '[General]\nRequestName=dword:0\n' >"$config/Velkor.0/$key.conf"
done
handles_term() {
    local caught
    caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
    [ -n "$caught" ] && (((0x$caught >> 14) & 1))
}
loaded_from() {
    grep -o "calling init: .*/$2" "$1" | head -n 1 | sed 's/^calling init: //' | xargs -r realpath
}
for program in Velkor Marlink; do
    QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$config XDG_RUNTIME_DIR=$runtime \
        LD_DEBUG=files LD_DEBUG_OUTPUT=$work/ld-$program \
        "$root/usr/games/$program" >"$work/$program.log" 2>&1 &
    pid=$!
    deadline=$((SECONDS + 60))
    until handles_term "$pid"; do
        kill -0 "$pid" 2>/dev/null || fail "the installed $program ended by itself: $(cat "$work/$program.log")"
        ((SECONDS < deadline)) || { kill -KILL "$pid"; fail "the installed $program never came up"; }
        sleep 0.05
    done
    kill -TERM "$pid"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "the installed $program ended with $status: $(cat "$work/$program.log")"
    trace=$work/ld-$program.$pid
    for library in libtarvel.so libZorbel.so; do
        [ "$(loaded_from "$trace" "$library")" = "$(realpath "$private/$library")" ] ||
            fail "the installed $program did not load its own $library"
    done
    for tree in "$build/lib/" "$work/source/"; do
        ! grep -q "$tree" "$trace" || fail "the installed $program loaded libraries of a build tree"
    done
done
grep -q '^Left=' "$config/Velkor.0/Comp.conf" || fail "Velkor's close saved no placement"
grep -q '^Left=' "$config/Velkor.0/Net.conf" || fail "Marlink's close saved no placement"

dpkg --root="$root" --purge velkor || fail "dpkg could not remove the package"
[ -z "$(dpkg-query --root="$root" -W -f='${db:Status-Abbrev}' velkor 2>/dev/null)" ] ||
    fail "dpkg still knows the package"
left=$(find "$root" -mindepth 1 -path "$root/var" -prune -o -print)
[ -z "$left" ] || fail "left after the removal: $left"
echo "installed, started and removed: $(basename "$deb")"
