#!/bin/sh
# check_window.sh GAME CONTENT OUT_DIR WINDOW_CHECK FRAME_COMPARE
# The game in real windows, as players get it: a virtual X server (Xvfb)
# with a window manager, and each renderer SDL offers here (its own choice,
# opengl, opengles2, software), and opengl two more ways: through EGL, which
# keeps the back buffer across swaps, and with whole swaps, which keep
# nothing (the frame texture). For each, the title and a stage drawn in a
# window must be the headless frame of the same run (same seed, size and
# frames), what the X server itself shows of the window must be that frame
# too, and the back end must keep drawing through a resize, a minimise,
# fullscreen and lost textures (window_check). A black or blank window fails.
game=$1
content=$2
out=$3
window_check=$4
compare=$5
rm -rf "$out"
mkdir -p "$out"
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}
for tool in Xvfb openbox xwininfo; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "FAIL: $tool is missing (tools/setup.sh installs it)" >&2
    exit 1
  }
done

# Xvfb picks a free display and writes its number when it is ready; its
# screen is kept as a file that can be read at any moment.
mkdir -p "$out/screen"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -fbdir "$out/screen" -nolisten tcp 3>"$out/display" \
  2>"$out/xvfb.log" &
xvfb=$!
wm=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  kill "$xvfb" 2>/dev/null
}
trap cleanup EXIT
i=0
while [ ! -s "$out/display" ] && [ $i -lt 100 ]; do
  sleep 0.1
  i=$((i + 1))
done
[ -s "$out/display" ] || {
  echo "FAIL: Xvfb did not start: $(cat "$out/xvfb.log")" >&2
  exit 1
}
DISPLAY=:$(head -n 1 "$out/display")
export DISPLAY
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
# A window brings the desktop's libraries (D-Bus, X, the GL driver), which
# keep a few allocations until exit. Leaks of our own are looked for by the
# headless runs and the unit tests; here they would only report those.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
openbox --sm-disable >"$out/openbox.log" 2>&1 &
wm=$!
sleep 1

# The headless frames every window is held against.
reference() { # NAME ARGS...
  name=$1
  shift
  "$game" --headless --content-dir "$content" --data-dir "$out/data/headless_$name" "$@" \
    --screenshot "$out/headless_$name.png" >/dev/null 2>&1 || fail "the headless $name run failed"
}
title_args="--offline --seed 5 --seconds 4 --fixed-step"
stage_args="--offline --seed 5 --stage 2 --seconds 3 --fixed-step"
# shellcheck disable=SC2086
reference title $title_args
# shellcheck disable=SC2086
reference stage $stage_args

for renderer in ${RENDERERS:-default opengl opengles2 software opengl-egl opengl-swaps}; do
  driver=${renderer%-*}
  if [ "$renderer" = default ]; then unset SDL_RENDER_DRIVER; else export SDL_RENDER_DRIVER=$driver; fi
  if [ "$renderer" = opengl-egl ]; then export SDL_VIDEO_X11_FORCE_EGL=1; else unset SDL_VIDEO_X11_FORCE_EGL; fi
  if [ "$renderer" = opengl-swaps ]; then export PADDLENOVA_SUB_BUFFER_PRESENTS=0; else unset PADDLENOVA_SUB_BUFFER_PRESENTS; fi
  dir="$out/$renderer"
  mkdir -p "$dir"
  for shot in title stage; do
    if [ $shot = title ]; then args=$title_args; else args=$stage_args; fi
    # shellcheck disable=SC2086
    timeout 120 "$game" --content-dir "$content" --data-dir "$dir/data_$shot" $args \
      --screenshot "$dir/window_$shot.png" >"$dir/$shot.log" 2>&1 || {
      fail "$renderer: the $shot run in a window failed: $(tail -n 3 "$dir/$shot.log")"
      continue
    }
    if [ "$renderer" != default ] && ! grep -q "drawing with the \"$driver\" renderer" "$dir/$shot.log"; then
      fail "$renderer: the game did not draw with it: $(grep 'render back end' "$dir/$shot.log")"
    fi
    # On llvmpipe, GLX windows show parts of a back buffer they never swap;
    # Mesa's EGL promises to keep it across swaps; GLX swaps promise nothing.
    case $renderer in
      opengl | opengles2) grep -q "keeps its pixels between frames and shows only what changed" "$dir/$shot.log" ||
        fail "$renderer: the window does not show only what changed: $(grep 'render back end' "$dir/$shot.log")" ;;
      opengl-egl) grep -q "keeps its pixels between frames$" "$dir/$shot.log" ||
        fail "$renderer: the window does not keep its pixels: $(grep 'render back end' "$dir/$shot.log")" ;;
      opengl-swaps) ! grep -q "keeps its pixels between frames" "$dir/$shot.log" ||
        fail "$renderer: swapped windows were said to keep their pixels" ;;
    esac
    printf '%s %s: ' "$renderer" "$shot"
    "$compare" "$out/headless_$shot.png" "$dir/window_$shot.png" || fail "$renderer: the $shot window"
  done

  # What the X server shows: a stage left running in real time, read off the
  # server's screen once the window has settled on the same picture.
  timeout 60 "$game" --content-dir "$content" --data-dir "$dir/data_live" --offline --seed 5 --stage 2 \
    --seconds 30 >"$dir/live.log" 2>&1 &
  game_pid=$!
  shown=1
  tries=0
  while [ $tries -lt 40 ]; do
    sleep 0.5
    tries=$((tries + 1))
    at=$(xwininfo -name "Paddle Nova" 2>/dev/null |
      awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {if (x != "") print x "," y}')
    [ -n "$at" ] || continue
    cp "$out/screen/Xvfb_screen0" "$dir/screen.xwd" 2>/dev/null || continue
    if "$compare" "$out/headless_stage.png" "$dir/screen.xwd" "$at" "$dir/screen.png" >"$dir/screen.txt" 2>&1; then
      shown=0
      break
    fi
  done
  kill "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  game_pid=""
  printf '%s on the X screen: %s\n' "$renderer" "$(tail -n 1 "$dir/screen.txt" 2>/dev/null)"
  [ $shown -eq 0 ] || fail "$renderer: the X server never showed the stage in the window"

  [ "$renderer" = default ] && continue
  "$window_check" "$content" "$dir" >"$dir/window_check.txt" 2>&1 ||
    fail "$renderer: the window check failed: $(grep -m 3 -E 'FAIL|ERROR|SUMMARY' "$dir/window_check.txt")"
  for step in start resized minimised_restored fullscreen windowed targets_reset device_reset; do
    printf '%s after %s: ' "$renderer" "$step"
    "$compare" "$dir/headless_$step.png" "$dir/window_$step.png" || fail "$renderer: the window after $step"
  done
done
unset SDL_VIDEO_X11_FORCE_EGL PADDLENOVA_SUB_BUFFER_PRESENTS
# A renderer that cannot be made gives way to the next, with one line naming both.
SDL_RENDER_DRIVER=nonesuch timeout 120 "$game" --content-dir "$content" --data-dir "$out/data_fallback" \
  $title_args --screenshot "$out/window_fallback.png" >"$out/fallback.log" 2>&1 || fail "the fallback run failed"
grep -Eq 'the "nonesuch" renderer failed \(.*\), drawing with "[a-z0-9]+" instead' "$out/fallback.log" ||
  fail "no line names the failed and the chosen renderer: $(grep 'render back end' "$out/fallback.log")"
printf 'fallback title: '
"$compare" "$out/headless_title.png" "$out/window_fallback.png" || fail "the title after a fallback"

[ $failed -eq 0 ] && echo "every renderer draws the headless frames in a window (pictures in $out)"
exit $failed
