# Sourced by the scripts: shows how far a long step has come while its output
# goes to a log. On a terminal one line is rewritten every two seconds; else a
# line every 30 s, so that a log of the run (CI, a pipe) says it too.
#   progress_of <label> <log> <pid> [out-fd]
# returns when the process <pid> ends (it does not wait for its status). What
# it shows is the build tool's own count from the log: ninja's "[done/all]"; for
# make, the files compiled so far.

progress_count() { # log
  local log=$1 last
  [ -f "$log" ] || return 0
  last=$(grep -ao '^\[[0-9]*/[0-9]*\]' "$log" 2>/dev/null | tail -n 1 || true)
  if [ -n "$last" ]; then
    last=${last#[}; echo "${last%]} steps"
    return 0
  fi
  local compiled
  compiled=$(grep -acE '^ *(CC|CXX) |-c .*\.c( |$)' "$log" 2>/dev/null || true)
  [ "${compiled:-0}" -eq 0 ] || echo "$compiled files compiled"
}

progress_of() { # label log pid [fd]
  local label=$1 log=$2 pid=$3 fd=${4:-1} started=$SECONDS tty="" every=30 shown=$SECONDS count
  [ -t "$fd" ] && tty=1 && every=2
  while kill -0 "$pid" 2>/dev/null; do
    sleep 1
    [ $((SECONDS - shown)) -ge "$every" ] || continue
    shown=$SECONDS
    count=$(progress_count "$log")
    local elapsed=$((SECONDS - started))
    local text="$label: ${count:+$count, }$((elapsed / 60)) min $((elapsed % 60)) s"
    if [ -n "$tty" ]; then printf '\r%s\033[K' "$text" >&"$fd"; else echo "$text" >&"$fd"; fi
  done
  [ -z "$tty" ] || printf '\r\033[K' >&"$fd"
}
