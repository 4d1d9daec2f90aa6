#!/usr/bin/env bash
# Installs zl from build/ into a scratch prefix and builds the order-entry
# example (examples/orders-app) from a copy outside the source tree, as an
# application's developer does: once with find_package(zl) and once with
# pkg-config. Every installed header is compiled on its own against the
# prefix alone, so a header or install rule that is missing fails here.
# Run after build/ is built (scripts/build.sh); leaves nothing behind.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install build --prefix "$prefix" >/dev/null
# Nothing installed may point back at the source or build tree.
if grep -rlI -e "$src" "$prefix"; then
  echo "orders-app-outside: the files above name the source tree" >&2
  exit 1
fi

# Each header alone, with only the prefix's include folder.
find "$prefix/include/zl" -name '*.h' | sed "s|$prefix/include/zl/||" | sort >"$work/headers"
xargs -P "$(nproc)" -I{} sh -c 'printf "#include \"%s\"\n" "$1" | c++ -std=c++20 -fsyntax-only -I"$2" -x c++ - ||
  { echo "orders-app-outside: $1 does not compile on its own from the installed headers" >&2; exit 255; }' \
  _ {} "$prefix/include/zl" <"$work/headers"
echo "orders-app-outside: $(wc -l <"$work/headers") installed headers compile on their own"

# The example copied out of the tree: it cannot reach the sources.
cp -r examples/orders-app "$work/app"
cmake -S "$work/app" -B "$work/cmake-build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" >/dev/null
cmake --build "$work/cmake-build" -j"$(nproc)" >/dev/null
"$work/cmake-build/orders-app" --help | head -1
echo "orders-app-outside: built with find_package(zl)"

# The same with pkg-config, by hand.
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
mkdir "$work/pc-build"
pids=()
for f in "$work"/app/*.cpp; do
  c++ -std=c++20 -Wall -Wextra -Werror $(pkg-config --cflags zl) -c "$f" -o "$work/pc-build/$(basename "$f" .cpp).o" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
c++ -o "$work/pc-build/orders-app" "$work"/pc-build/*.o $(pkg-config --libs zl) -Wl,-rpath,"$(pkg-config --variable=libdir zl)"
"$work/pc-build/orders-app" --help | head -1
echo "orders-app-outside: built with pkg-config ($(pkg-config --modversion zl))"
