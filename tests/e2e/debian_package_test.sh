#!/usr/bin/env bash
# Builds the Debian package with CPack and checks what it installs and what it depends on: the two
# programs, the launcher, its icon and every sample, nothing else; a dependency for every library
# the programs load, the platform plugin and the CJK fonts, each a real Debian package.
# Usage: debian_package_test.sh BUILD_DIR SOURCE_DIR
# Exits 77 (skipped) when dpkg-deb is missing.
set -euo pipefail

build=$1 source=$2
command -v dpkg-deb >/dev/null || { echo "SKIP: dpkg-deb is not installed"; exit 77; }

out=$(mktemp -d "${TMPDIR:-/tmp}/lumo-deb-XXXXXX")
trap 'rm -rf "$out"' EXIT
failures=0
problem() { echo "FAIL: $*"; failures=$((failures + 1)); }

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
        usr/share/icons/hicolor/scalable/apps/lumosample.svg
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
for name in qt6-qpa-plugins fonts-noto-cjk qt6-image-formats-plugins; do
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

[ "$failures" -eq 0 ] || exit 1
echo "PASS: $(basename "$deb"): $(wc -l <"$out/files") files; depends on ${depends[*]}"
