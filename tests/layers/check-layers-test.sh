#!/usr/bin/env bash
# The include-layer check passes on a tree that keeps the layers and fails,
# naming the file, on each kind of include that breaks them.
set -euo pipefail
check="$1/scripts/check-layers.py"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT

plant() { # <file> <included header>
  mkdir -p "$tree/$(dirname "$1")"
  printf '#include "%s"\n' "$2" >> "$tree/$1"
}
expect() { # <pass|fail> <what>
  if "$check" --root "$tree" > "$tree.out" 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$1" ]; then
    echo "FAILED: $2: expected $1, got $got"; cat "$tree.out"; exit 1
  fi
  echo "ok: $2"
}

plant Galvor/Objects/Ball.cpp Galvor/Foundation/GameCommon.h
plant Galvor/Rules/LogicMgr.cpp Galvor/Field/PlayField.h
plant Galvor/Board/Board.cpp Galvor/Rules/LogicMgr.h
plant Galvor/App/GalvorApp.cpp Galvor/Menus/MainMenu.h
plant Galvor/Objects/Ball.cpp Galvor/Objects/LightningSparkEffect.h
plant DataLib/DataSync.cpp DataLib/RefCount.h
plant LinuxShell/main.cpp Galvor/App/AppEntry.h
plant tools/bundle/LevelCheck.cpp Galvor/Objects/Gun.h
plant Galvor/Records/TrophyMgr.cpp Galvor/Records/CharacterInfo.h
plant Galvor/App/GalvorAppGames.cpp Galvor/Board/Board.h
plant Galvor/Results/EndLevelDialog.cpp Galvor/Board/Board.h
plant Galvor/Board/InterfaceMgr.cpp Galvor/UIKit/MarqueeWidget.h
expect pass "includes down the layers and within one"

for bad in "Galvor/Objects/Gun.cpp Galvor/Rules/LogicMgr.h" \
           "Galvor/Foundation/GameCommon.cpp Galvor/App/GalvorApp.h" \
           "Galvor/Effects/Effect.cpp Galvor/Board/Board.h" \
           "Galvor/Records/StatsMgr.cpp Galvor/Board/Board.h" \
           "Galvor/Records/TrophyMgr.cpp Galvor/Characters/AIMgr.h" \
           "Galvor/Board/Board.cpp Galvor/Menus/MainMenu.h" \
           "Galvor/Rules/LogicMgr.cpp Galvor/Board/Board.h" \
           "Galvor/Field/PlayField.cpp Galvor/Rules/LogicMgr.h" \
           "Galvor/Board/Board.cpp Galvor/Results/EndLevelDialog.h" \
           "Galvor/Records/PlayerInfo.cpp Galvor/App/GalvorApp.h" \
           "Galvor/UIKit/GalvorButton.cpp Galvor/Menus/MainMenu.h" \
           "Galvor/Objects/Ball.cpp Galvor/Effects/Effect.h" \
           "Galvor/Menus/MainMenu.cpp Galvor/App/AppEntry.h" \
           "DataLib/DataSync.cpp TandoAppFramework/Base/RefCount.h" \
           "LinuxShell/AppController.cpp Galvor/App/AppEntry.h" \
           "TandoAppFramework/App/TandoApp.cpp LinuxShell/GameView.h" \
           "tools/bundle/LevelKit.cpp LinuxShell/GameView.h" \
           "Galvor/Objects/Ball.cpp Ball.h"; do
  set -- $bad
  cp -r "$tree" "$tree.keep"
  plant "$1" "$2"
  expect fail "$1 including $2"
  grep -q "^$1:" "$tree.out" || { echo "FAILED: $1 not named"; cat "$tree.out"; exit 1; }
  rm -rf "$tree"; mv "$tree.keep" "$tree"
done

# The figures name each include that goes up the folders' order and each
# group of folders that include each other.
plant Galvor/Effects/Effect.cpp Galvor/Objects/Ball.h
plant Galvor/Objects/Ball.cpp Galvor/Effects/Effect.h
plant Galvor/Rules/LogicMgr.cpp Galvor/Board/Board.h
"$check" --root "$tree" --figures > "$tree.out"
for want in "includes up the folders' order: 2" "  Objects -> Effects: 1" "  Rules -> Board: 1" \
            "folders in include cycles: 4 of 11" "  Effects Objects" "  Board Rules"; do
  grep -qF "$want" "$tree.out" || { echo "FAILED: figures lack: $want"; cat "$tree.out"; exit 1; }
done
echo "ok: figures"
rm -f "$tree.out"
