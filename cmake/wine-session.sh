# Sourced: the Wine session a test runs in. ctest hands a test that takes a
# whole session (its desktop, registry, service manager) one of the build's
# sessions as its resource "session"; 0 is the tree's own, N its folder s<N>.
station_wine_session() { # <tree's wine dir>
  local id=""
  [[ ${CTEST_RESOURCE_GROUP_0_SESSION:-} =~ id:([0-9]+) ]] && id=${BASH_REMATCH[1]}
  if [ -n "$id" ] && [ "$id" != 0 ]; then echo "$1/s$id"; else echo "$1"; fi
}
