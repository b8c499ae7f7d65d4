#!/usr/bin/env bash
# Ends every process of one ./gaugebench call: each process whose environment
# holds the call's mark (NAME=VALUE), which the launcher gives the tool alone.
# Windows processes inherit it from the tool, and so does a Unix program that
# a module starts, also one that wine makes the leader of a session of its
# own, which the tool's process group and job do not reach.
#   end_call.sh MARK                ends them now, and returns once they are gone
#   end_call.sh --when-closed MARK  first waits until its standard input ends:
#                                   the launcher holds the pipe's other end, so
#                                   this is when the launcher ends, by any path
set -u
if [ "${1:-}" = "--when-closed" ]; then
    shift
    trap '' INT TERM HUP
    while read -r _; do :; done
fi
mark=$1
# A killed process leaves the list when it is gone; one that the ending
# tool started an instant before is met at the next look. At most 5 s.
for ((look = 0; look < 500; look++)); do
    pids=()
    for environ in $(grep -lzxF -- "$mark" /proc/[0-9]*/environ 2>/dev/null); do
        pid=${environ#/proc/}
        pids+=("${pid%/environ}")
    done
    ((${#pids[@]})) || exit 0
    kill -KILL "${pids[@]}" 2>/dev/null
    sleep 0.01
done
exit 1
