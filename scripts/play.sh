#!/usr/bin/env bash
# Builds the game and the local game server, starts the server with its own data folder
# and starts the game pointed at it. The server stops when the game window closes.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tessaroc tessaroc-server

data_dir="${TESSAROC_SERVER_DATA:-$PWD/run/server}"
mkdir -p "$data_dir"
port_file="$(mktemp)"
build/release/tessaroc-server --port 0 --data "$data_dir" --news server/data/news.json >"$port_file" 2>"$data_dir/server.log" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; rm -f "$port_file"' EXIT

for _ in $(seq 1 100); do
    [ -s "$port_file" ] && break
    sleep 0.1
done
port="$(head -n 1 "$port_file" | tr -dc '0-9')"
if [ -z "$port" ]; then
    echo "play: the local game server did not start; see $data_dir/server.log" >&2
    exit 1
fi

build/release/tessaroc --server "http://127.0.0.1:$port/" "$@"
