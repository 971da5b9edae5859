#!/usr/bin/env bash
# Lays Box2D's source, the version of the installed development package, in
# the folder given (default build/box2d-src), for the collision benchmark to
# build with its own compiler and flags (-DZINDLE_BOX2D_SOURCE=FOLDER): the
# system's library is built with its assertions on, which no game ships.
# The source packages' list is read into a folder of its own: the system's
# package lists and settings stay as they are.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dest="$(realpath -m "${1:-$here/../build/box2d-src}")"
version="$(dpkg-query -W -f='${Version}' libbox2d-dev)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/src"
# Downloads run as apt's own user where there is one.
if id _apt >/dev/null 2>&1; then
  chmod 755 "$work"
  chown -R _apt "$work/lists" "$work/src"
fi
# The system's own package sources, asked for their source packages.
mkdir -p "$work/parts"
for f in /etc/apt/sources.list.d/*.sources; do
  if [ -e "$f" ]; then sed 's/^Types:.*/Types: deb-src/' "$f" >"$work/parts/$(basename "$f")"; fi
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  if [ -e "$f" ]; then sed -n 's/^deb /deb-src /p' "$f" >"$work/parts/$(basename "$f").list"; fi
done
apt=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/parts" -o "Dir::State::Lists=$work/lists")
apt-get "${apt[@]}" -qq update
(cd "$work/src" && apt-get "${apt[@]}" -qq source "box2d=$version" >/dev/null)
found="$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'box2d-*' | head -n 1)"
[ -f "$found/src/CMakeLists.txt" ] || { echo "no Box2D source in the package" >&2; exit 1; }
rm -rf "$dest"
mkdir -p "$(dirname "$dest")"
mv "$found" "$dest"
echo "$dest"
