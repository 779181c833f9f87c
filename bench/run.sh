#!/bin/bash
# Measures the whole checker process against the process floor, a static
# program that does nothing: instructions with callgrind (the same count on
# every run of the same build), and wall time, peak memory and page faults
# over many runs taken in turn. Run it through the build:
#   cmake --build build --target bench
set -euo pipefail
floor=$1 pancheck=$2 gen=$3 measure=$4
runs=${PANCHECK_BENCH_RUNS:-500}

command -v valgrind >/dev/null || {
	echo "bench: valgrind is needed (apt-get install valgrind)" >&2
	exit 1
}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$gen" "$dir"

names=(floor example worst digits huge head)
targets=("" "at most 1.15x floor" "at most 25,000,000" "at most 8,000,000"
	"same as head" "")
cmds=("$floor"
	"$pancheck $dir/example.ans $dir/example.out"
	"$pancheck $dir/worst.ans $dir/worst.out"
	"$pancheck $dir/digits.ans $dir/digits.out"
	"$pancheck $dir/huge.ans $dir/huge.out"
	"$pancheck $dir/huge.ans $dir/head.out")

# Instructions of one run, in an empty environment as a judge may give.
declare -A instr
for i in "${!names[@]}"; do
	# shellcheck disable=SC2086
	instr[${names[$i]}]=$(env -i valgrind --tool=callgrind \
		--callgrind-out-file=/dev/null ${cmds[$i]} 2>&1 >/dev/null |
		sed -n 's/.*Collected : //p')
done

args=()
for c in "${cmds[@]}"; do
	# shellcheck disable=SC2206
	args+=($c --)
done
mapfile -t timing < <("$measure" "$runs" "${args[@]:0:${#args[@]}-1}")

echo "| case | instructions | target | wall us, median (p10-p90) | peak RSS KiB | page faults |"
echo "|---|---:|---|---|---:|---:|"
for i in "${!names[@]}"; do
	read -r med p10 p90 rss faults <<<"${timing[$i]}"
	printf '| %s | %s | %s | %s (%s-%s) | %s | %s |\n' "${names[$i]}" \
		"${instr[${names[$i]}]}" "${targets[$i]}" "$med" "$p10" "$p90" \
		"$rss" "$faults"
done

echo
fail=0
ratio=$(awk -v a="${instr[example]}" -v b="${instr[floor]}" \
	'BEGIN { printf "%.3f", a / b }')
echo "example: $ratio x the floor's instructions"
awk -v r="$ratio" 'BEGIN { exit !(r <= 1.15) }' || { echo "example: over target"; fail=1; }
[ "${instr[worst]}" -le 25000000 ] || { echo "worst: over target"; fail=1; }
[ "${instr[digits]}" -le 8000000 ] || { echo "digits: over target"; fail=1; }
[ "${instr[huge]}" -eq "${instr[head]}" ] || { echo "huge: differs from head"; fail=1; }
read -r _ _ _ rss _ <<<"${timing[4]}"
[ "$rss" -le 4096 ] || { echo "huge: over 4 MiB"; fail=1; }
[ $fail -eq 0 ] && echo "all targets met"
exit $fail
