#!/bin/sh
# run-sample asked for a sample that is not there (an unknown name, a folder
# that holds no sources, a path) says so, names the samples there are, and
# ends before it touches its work folder.
# Usage: run_sample_unknown.sh <samples folder>
samples="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "failed: $1"
  exit 1
}
echo kept >"$work/marker"
for name in nosuch tests ../samples/hello; do
  if "$samples/run-sample" "$work" "$work" "$name" >"$work/out" 2>"$work/err"; then
    fail "\"$name\" ran"
  fi
  said="$(cat "$work/err")"
  [ "$said" = "run-sample: there is no sample \"$name\"; the samples are: hello" ] || fail "for \"$name\" it said: $said"
  [ -f "$work/marker" ] || fail "for \"$name\" the work folder was cleared"
done
echo "an unknown sample was told with the samples there are"
