#!/usr/bin/env bash
# How much memory the local server takes for one oversized request body: starts tessaroc-server on a
# fresh state folder, POSTs SIZE of zeros (chunked, no length header) and prints the server's resident
# memory before and its peak after, with the answer it gave.
#
#   bench/server_body_memory.sh [BUILD_DIR] [SIZE]      e.g. build/release 400M
set -euo pipefail

build=${1:-build/release}
size=${2:-400M}
state=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$state"' EXIT

coproc server { exec "$build/tessaroc-server" --data "$state" --quiet; }
pid=$server_PID
read -r port <&"${server[0]}"

kib() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$pid/status"; }
before=$(kib VmRSS)
answer=$(head -c "$size" /dev/zero |
    curl -sS --max-time 120 -o /dev/null -w '%{http_code}' -H 'Transfer-Encoding: chunked' \
        -H 'Content-Type: application/json' --data-binary @- "http://127.0.0.1:$port/character/refresh" ||
    true)
echo "chunked POST of $size: answer ${answer:-none}; server memory ${before} KiB before, peak $(kib VmHWM) KiB"
