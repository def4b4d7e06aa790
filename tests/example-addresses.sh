#!/bin/sh
# Every web and mail address in the source tree is an example's. The names of
# this system's stations, networks and makers are invented; an address under a
# real domain would send an operator, or a test, to someone else's site.
# Web addresses go under example.org; mail addresses under a domain reserved
# for examples. The build folders are not the tree.
root=${1:-.}
found=$(grep -rIoE --exclude-dir=build --exclude-dir=.git \
    -e '(https?://|www\.)[A-Za-z0-9.-]+\.[A-Za-z]{2,}' \
    -e '[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+' "$root" |
  grep -vE '(://|www\.)([A-Za-z0-9-]+\.)*example\.org$' |
  grep -vE '@([A-Za-z0-9-]+\.)*(example\.(org|com|net)|[A-Za-z0-9-]+\.example)$')
if [ -n "$found" ]; then
  echo "addresses outside the example domains:"
  printf '%s\n' "$found"
  exit 1
fi
echo "every address in $root is an example's"
