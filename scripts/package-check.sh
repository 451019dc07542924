#!/usr/bin/env bash
# Builds the Debian package from build/, installs it on this machine with
# apt-get, checks the installed programs from their installed places (the
# menu entry's Exec line included) and removes the package again, also when a
# check fails. Called by test.sh after the tests; needs the packages of
# install-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# Other apt-get runs on the machine (another checkout's set-up) are waited for.
APT=(apt-get -y -o DPkg::Lock::Timeout=600)

# One check at a time on a machine: each installs and removes the same package.
# The lock is anyone's to take, whoever made it first.
lock=/tmp/qvhost-package-check.lock
[ -e "$lock" ] || (umask 000 && : >>"$lock")
exec 9<"$lock"
flock 9

if dpkg-query -W -f='${Status}' qvhost 2>/dev/null | grep -q "ok installed"; then
  echo "package-check: qvhost is installed on this machine already; this check installs and" >&2
  echo "removes its own, so remove that first: $SUDO apt-get remove qvhost" >&2
  exit 1
fi

# The package goes under /usr, where the programs look for their user guide.
cmake -S . -B build -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build -j2
rm -rf build/package
(cd build && cpack -G DEB -B "$PWD/package")
debs=(build/package/qvhost_*.deb)
deb="$PWD/${debs[0]}"
echo "package-check: built ${deb#"$PWD"/}"

work=$(mktemp -d)
sim=""
installed=0
cleanup() {
  local status=$?
  set +e
  if [ -n "$sim" ]; then
    kill "$sim" 2>/dev/null
    wait "$sim" 2>/dev/null
  fi
  if [ "$installed" -eq 1 ]; then
    echo "package-check: removing the package"
    $SUDO "${APT[@]}" purge qvhost >/dev/null || status=1
  fi
  rm -rf "$work"
  if [ "$status" -eq 0 ]; then echo "package-check: all checks passed"; fi
  exit "$status"
}
trap cleanup EXIT
fail() {
  echo "package-check: FAILED: $*" >&2
  exit 1
}

# The dependencies were computed from the programs' libraries.
depends=$(dpkg-deb -f "$deb" Depends)
echo "package-check: Depends: $depends"
for lib in libc6 libstdc++6 libqt6widgets6 libqt6charts6 qt6-qpa-plugins; do
  [[ "$depends" == *"$lib"* ]] || fail "the package does not depend on $lib"
done

# Slim Debian images (containers) leave manual pages and documentation out of
# every package they install (path-exclude in /etc/dpkg/dpkg.cfg.d/); a desktop
# Debian keeps them. Here the package's own are installed all the same, so that
# they can be checked; the package is removed again at the end.
dpkg_options=()
for kept in /usr/share/man/man1/qv /usr/share/doc/qvhost/; do
  dir=$(cut -d/ -f1-4 <<<"$kept")
  rule=$(grep -hs "^[[:space:]]*path-exclude[[:space:]]*$dir/" /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/* |
         head -1 || true)
  if [ -n "$rule" ]; then
    echo "package-check: this machine's dpkg leaves $dir out of every package ($rule);"
    echo "package-check: for this check only, the package's own files there are installed all the same"
    dpkg_options+=(-o "DPkg::Options::=--path-include=$kept*")
  fi
done
$SUDO "${APT[@]}" "${dpkg_options[@]}" install "$deb"
installed=1
version=$(dpkg-query -W -f='${Version}' qvhost)

echo "package-check: the programs, from their installed places"
for program in qvhost qvsim qvextract; do
  dpkg -S "/usr/bin/$program" >/dev/null || fail "/usr/bin/$program is not the package's"
done
out=$(/usr/bin/qvextract --version) || fail "qvextract --version"
[ "$out" = "qvextract $version" ] || fail "qvextract --version says '$out', not 'qvextract $version'"
out=$(/usr/bin/qvhost --version) || fail "qvhost --version"
[ "$out" = "qvhost $version" ] || fail "qvhost --version says '$out'"
/usr/bin/qvsim --help | grep -q '^Usage: qvsim' || fail "qvsim --help"

echo "package-check: manual pages"
for page in qvhost qvsim qvextract; do
  path=$(man -w "$page") || fail "man -w $page finds no page"
  [ "$path" = "/usr/share/man/man1/$page.1.gz" ] || fail "man -w $page gives $path"
  # A machine that left groff's macros out cannot set any page: not checked there.
  if groff -man -z /dev/null 2>/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man $page warns: $warnings"
  fi
done

echo "package-check: menu entry, icon and metainfo"
entry=/usr/share/applications/qvhost.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
metainfo=(/usr/share/metainfo/*.metainfo.xml)
dpkg -S "${metainfo[0]}" >/dev/null || fail "no metainfo file in the package"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "${metainfo[0]}" || fail "appstreamcli validate ${metainfo[0]}"
else
  appstream-util validate-relax --nonet "${metainfo[0]}" || fail "appstream-util validate ${metainfo[0]}"
fi
icon=$(sed -n 's/^Icon=//p' "$entry")
file "/usr/share/icons/hicolor/256x256/apps/$icon.png" | grep -q 'PNG image data, 256 x 256' ||
  fail "no 256-pixel PNG icon '$icon'"
[ -s "/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no SVG icon '$icon'"
for doc in user-guide.html README.md; do
  [ -s "/usr/share/doc/qvhost/$doc" ] || fail "no /usr/share/doc/qvhost/$doc"
done

echo "package-check: QV Host from its menu entry, on the installed qvsim"
read -r -a entry_command <<<"$(sed -n 's/^Exec=//p' "$entry" | head -1 | sed 's/ *%[fFuUdDnNickvm]//g')"
resolved=$(command -v "${entry_command[0]}") || fail "the entry's Exec '${entry_command[0]}' is not found"
dpkg -S "$(readlink -f "$resolved")" >/dev/null || fail "the entry starts $resolved, not the package's"
mkdir -p "$work/home/.config" "$work/runtime"
chmod 700 "$work/runtime"
cp scripts/demo.qvh "$work/check.qvh"
/usr/bin/qvsim --link "$work/logger" >"$work/qvsim.log" &
sim=$!
for _ in $(seq 50); do [ -e "$work/logger" ] && break; sleep 0.1; done
[ -e "$work/logger" ] || fail "qvsim made no link: $(cat "$work/qvsim.log")"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" \
  timeout 60 "${entry_command[@]}" -platform offscreen --config "$work/check.qvh" \
  --port "COM1=$work/logger" --screenshot "$work/shot.png" ||
  fail "QV Host from its menu entry did not end well"
file "$work/shot.png" | grep -q 'PNG image data' || fail "QV Host saved no picture"
echo "package-check: $(file -b "$work/shot.png")"
