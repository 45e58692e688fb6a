#!/usr/bin/env bash
# Builds the Debian package of the release build with CPack and checks it: its files (the two
# programs, their manual pages, the launcher, its icon and AppStream entry, the copyright and
# changelog, every sample, nothing else); a dependency for every library the programs load, the
# platform plugin and the CJK fonts, each a real Debian package; an optimised build inside; and
# no finding of lintian (error or warning), appstreamcli or desktop-file-validate.
# Usage: debian_package_test.sh SOURCE_DIR
# The release build (build/release, the release preset's folder) is configured and brought up to
# date here exactly as ./run.sh does it; ./test.sh builds it before the tests, so that costs nothing
# then. Exits 77 (skipped) when dpkg-deb is missing.
set -euo pipefail

source=$1
command -v dpkg-deb >/dev/null || { echo "SKIP: dpkg-deb is not installed"; exit 77; }
for tool in lintian appstreamcli desktop-file-validate; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (./test.sh installs it)"; exit 1; }
done

out=$(mktemp -d "${TMPDIR:-/tmp}/lumo-deb-XXXXXX")
trap 'rm -rf "$out"' EXIT
failures=0
problem() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Few jobs: the other tests run beside this one.
(cd "$source" && cmake --preset release >/dev/null && cmake --build --preset release -j 4 >"$out/build.log" 2>&1) ||
    { tail -n 40 "$out/build.log"; echo "FAIL: the release build"; exit 1; }
build=$source/build/release
grep -qx 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo' "$build/CMakeCache.txt" ||
    problem "the package is not made from an optimised build ($build)"

(cd "$out" && cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1) ||
    { cat "$out/cpack.log"; echo "FAIL: cpack"; exit 1; }
debs=("$out"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: cpack made no single package"
    exit 1
fi
deb=${debs[0]}

# The regular files of the package, without the leading "./".
dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { print substr($6, 3) }' | sort >"$out/files"
{
    printf '%s\n' usr/bin/lumosample usr/bin/lumograb usr/share/applications/lumosample.desktop \
        usr/share/icons/hicolor/scalable/apps/lumosample.svg \
        usr/share/metainfo/org.lumosample.lumosample.metainfo.xml \
        usr/share/man/man1/lumosample.1.gz usr/share/man/man1/lumograb.1.gz \
        usr/share/doc/lumosample/copyright usr/share/doc/lumosample/changelog.gz
    (cd "$source/samples" && find . -type f | sed 's|^\./|usr/share/lumosample/samples/|')
} | sort >"$out/expected"
while read -r file; do problem "the package lacks $file"; done < <(comm -13 "$out/files" "$out/expected")
while read -r file; do problem "the package holds the stray $file"; done < <(comm -23 "$out/files" "$out/expected")

mkdir "$out/root"
dpkg-deb -x "$deb" "$out/root"
desktop="$out/root/usr/share/applications/lumosample.desktop"
for line in "Type=Application" "Exec=lumosample" "Icon=lumosample" "Path=/usr/share/lumosample/samples"; do
    grep -qxF "$line" "$desktop" 2>/dev/null || problem "the launcher lacks the line $line"
done

# The dependency names, without versions.
mapfile -t depends < <(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed -e 's/(.*)//' -e 's/[[:space:]]//g' | grep .)
depends_on() { printf '%s\n' "${depends[@]}" | grep -qxF "$1"; }
for name in "${depends[@]}"; do
    dpkg-query -W "$name" >/dev/null 2>&1 || problem "the dependency $name is no installed Debian package"
done
for name in qt6-qpa-plugins fonts-noto-cjk qt6-image-formats-plugins gstreamer1.0-plugins-base gstreamer1.0-plugins-good; do
    depends_on "$name" || problem "no dependency on $name"
done

# The Debian package that ships a shared library, found through the loader's cache.
packageOf() {
    local path candidate
    path=$(ldconfig -p | awk -v so="$1" '$1 == so { print $NF; exit }')
    [ -n "$path" ] || return 1
    for candidate in "$path" "${path#/usr}" "/usr$path" "$(readlink -f "$path")"; do
        dpkg -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1 && return 0
    done
    return 1
}
for program in lumosample lumograb; do
    for library in $(readelf -d "$out/root/usr/bin/$program" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
        package=$(packageOf "$library") || { problem "$program loads $library, which no package ships"; continue; }
        depends_on "$package" || problem "$program loads $library from $package, which is no dependency"
    done
done

# The changelog's newest entry and the AppStream entry's newest release name the package's version.
version=$(dpkg-deb -f "$deb" Version)
logged=$(zcat "$out/root/usr/share/doc/lumosample/changelog.gz" | sed -n '1s/^lumosample (\([^)]*\)).*/\1/p')
[ "$logged" = "$version" ] || problem "the changelog's newest entry is \"$logged\", the package's version $version"
grep -q "<release version=\"$version\"" "$out/root/usr/share/metainfo/org.lumosample.lumosample.metainfo.xml" ||
    problem "the AppStream entry has no release $version"

# lumograb's manual page names every option the program lists, so that a new option cannot go
# undocumented.
manual=$(zcat "$out/root/usr/share/man/man1/lumograb.1.gz" | sed 's/\\-/-/g')
for option in $("$build/src/lumograb/lumograb" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$option" <<<"$manual" || problem "lumograb(1) does not name the option $option"
done

# Debian's own checkers. lintian's pedantic and informational notes are shown, not failed on.
if ! lintian --fail-on error,warning --display-level ">=info" "$deb" >"$out/lintian.log" 2>&1; then
    problem "lintian: $(grep -E '^[EW]: ' "$out/lintian.log" || cat "$out/lintian.log")"
fi
grep -E '^[IP]: ' "$out/lintian.log" || true
if ! appstreamcli validate-tree --no-net --strict "$out/root" >"$out/appstream.log" 2>&1; then
    problem "appstreamcli: $(cat "$out/appstream.log")"
fi
# desktop-file-validate exits 0 on hints, such as two main categories; any line it prints counts.
findings=$(desktop-file-validate "$desktop" 2>&1) || true
[ -z "$findings" ] || problem "desktop-file-validate: $findings"

[ "$failures" -eq 0 ] || exit 1
echo "PASS: $(basename "$deb"): $(wc -l <"$out/files") files; depends on ${depends[*]}"
