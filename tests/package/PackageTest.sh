#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from this build tree, checks it as Debian would, installs it with
# dpkg into a temporary root whose package database is this machine's (so that dpkg checks
# the package's dependencies against what is installed here), starts each installed program
# from there, then removes the package and checks that nothing of it is left.
# The programs run from the temporary root with this machine's libraries: all they find of
# their own (libraries, card faces, sound module, help) they find from where they are.
# Usage: PackageTest.sh <cpack> <build tree> <scratch folder> <library folder in /usr>.
# Exits 77 (skipped) without root or without the Debian tools it runs.
set -euo pipefail
cpack=$1 build=$2 work=$3 private_dir=$4

skip() {
    echo "skipped: $*"
    exit 77
}
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
[ "$(id -u)" -eq 0 ] || skip "installing with dpkg needs root"
for tool in dpkg-shlibdeps file lintian desktop-file-validate appstreamcli man; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/deps installs it)"
done

rm -rf "$work"
mkdir -p "$work"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" ||
    fail "cpack: $(cat "$work/cpack.log")"
deb=$(echo "$work"/package/velkor_*.deb)
[ -f "$deb" ] || fail "no package in $work/package"

# The control fields, and the dependencies: those computed from the binaries (the sound
# module's Qt Multimedia among them) and those the programs use without linking.
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section: $(dpkg-deb -f "$deb" Section)"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6multimedia6 fonts-liberation2 xdg-utils; do
    [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
        fail "$package is not among the dependencies: $depends"
done
lintian --fail-on error "$deb" || fail "lintian found errors"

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
    for size in 32 64 128; do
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
    ! grep -q "$build/lib/" "$trace" || fail "the installed $program loaded libraries of the build tree"
done
grep -q '^Left=' "$config/Velkor.0/Comp.conf" || fail "Velkor's close saved no placement"
grep -q '^Left=' "$config/Velkor.0/Net.conf" || fail "Marlink's close saved no placement"

dpkg --root="$root" --purge velkor || fail "dpkg could not remove the package"
[ -z "$(dpkg-query --root="$root" -W -f='${db:Status-Abbrev}' velkor 2>/dev/null)" ] ||
    fail "dpkg still knows the package"
left=$(find "$root" -mindepth 1 -path "$root/var" -prune -o -print)
[ -z "$left" ] || fail "left after the removal: $left"
echo "installed, started and removed: $(basename "$deb")"
