#!/bin/bash
# Measures each program's whole process against the process floor, a static
# program that does nothing: instructions with callgrind (the same count on
# every run of the same build), and wall time, peak memory and page faults
# over many runs taken in turn. Run it through the build:
#   cmake --build build --target bench
set -euo pipefail
floor=$1 bin=$2 gen=$3 measure=$4
runs=${PANCHECK_BENCH_RUNS:-500}
seed=${PANCHECK_BENCH_SEED:-$(date +%s)}
shapes=${PANCHECK_BENCH_SHAPES:-40}

command -v valgrind >/dev/null || {
	echo "bench: valgrind is needed (apt-get install valgrind)" >&2
	exit 1
}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$gen" "$dir"
pc=$bin/pancheck

# Each case: its name, its target, the exit status every run must have,
# its command and its standard input.
names=() targets=() statuses=() cmds=() ins=()
bench() {
	names+=("$1") targets+=("$2") statuses+=("$3") cmds+=("$4")
	ins+=("${5:-/dev/null}")
}
bench floor "" 0 "$floor"
bench example "at most 1.15x floor" 0 "$pc $dir/example.ans $dir/example.out"
bench testlib "at most 1.15x floor" 0 \
	"$bin/pancheck-testlib $dir/none $dir/example.out $dir/example.ans"
bench kattis "at most 1.15x floor" 42 \
	"$bin/pancheck-kattis $dir/none $dir/example.ans $dir/feedback" \
	"$dir/example.out"
bench cms "at most 1.15x floor" 0 \
	"$bin/pancheck-cms $dir/none $dir/example.ans $dir/example.out"
bench worst "at most 2,000,000" 0 "$pc $dir/worst.ans $dir/worst.out"
bench digits "at most 2,500,000" 0 "$pc $dir/digits.ans $dir/digits.out"
bench crlf "" 0 "$pc $dir/crlf.ans $dir/crlf.out"
shaped=(tendigit longshared longequal highbytes prefix27 prefixchain groups100
	fourwords onebyteodd)
for shape in "${shaped[@]}"; do
	bench "$shape" "at most 2,500,000" 0 "$pc $dir/$shape.ans $dir/$shape.out"
done
bench onebyteoddwrong "at most 2,500,000" 1 \
	"$pc $dir/onebyteoddwrong.ans $dir/onebyteoddwrong.out"
bench highbyteswrong "at most 2,500,000" 1 \
	"$pc $dir/highbyteswrong.ans $dir/highbyteswrong.out"
bench highbytesexplained "at most 2,500,000" 43 \
	"$bin/pancheck-kattis $dir/none $dir/highbyteswrong.ans $dir/feedback" \
	"$dir/highbyteswrong.out"
# Inputs made to cost the most, in each program that judges them.
kattis() { echo "$bin/pancheck-kattis $dir/none $dir/$1.ans $dir/feedback"; }
crafted=(crowded crowdedkattis alldiffer alldifferkattis alldiffercms
	craftedoutput crowdedextra crowdedextrakattis throughfilled
	throughfilledkattis chainkattis crowdeddiffer crowdeddifferkattis
	crowdedletters otherletterskattis shortwordskattis shortrunskattis
	longamongshortkattis longamongthreekattis longamongtwokattis)
bench crowded "at most 5,000,000" 0 "$pc $dir/crowded.ans $dir/crowded.out"
bench crowdedkattis "at most 5,000,000" 42 "$(kattis crowded)" \
	"$dir/crowded.out"
bench alldiffer "at most 5,000,000" 1 \
	"$pc $dir/alldiffer.ans $dir/alldiffer.out"
bench alldifferkattis "at most 5,000,000" 43 "$(kattis alldiffer)" \
	"$dir/alldiffer.out"
bench alldiffercms "at most 5,000,000" 0 \
	"$bin/pancheck-cms $dir/none $dir/alldiffer.ans $dir/alldiffer.out"
bench craftedoutput "at most 5,000,000" 43 "$(kattis randomanswer)" \
	"$dir/alldiffer.out"
bench crowdedextra "at most 5,000,000" 1 \
	"$pc $dir/randomanswer.ans $dir/crowdedextra.out"
bench crowdedextrakattis "at most 5,000,000" 43 "$(kattis randomanswer)" \
	"$dir/crowdedextra.out"
bench throughfilled "at most 5,000,000" 1 \
	"$pc $dir/randomanswer.ans $dir/throughfilled.out"
bench throughfilledkattis "at most 5,000,000" 43 "$(kattis randomanswer)" \
	"$dir/throughfilled.out"
bench chainkattis "at most 5,000,000" 43 "$(kattis randomanswer)" \
	"$dir/chain.out"
bench crowdeddiffer "at most 5,000,000" 1 \
	"$pc $dir/crowded.ans $dir/alldiffer.out"
bench crowdeddifferkattis "at most 5,000,000" 43 "$(kattis crowded)" \
	"$dir/alldiffer.out"
bench crowdedletters "at most 5,000,000" 0 \
	"$pc $dir/crowdedletters.ans $dir/crowdedletters.ans"
bench otherletterskattis "at most 5,000,000" 43 "$(kattis randomletters)" \
	"$dir/otherletters.out"
bench shortwordskattis "at most 5,000,000" 43 "$(kattis shortwords)" \
	"$dir/twobytes.out"
bench shortrunskattis "at most 5,000,000" 43 "$(kattis shortwords)" \
	"$dir/shortruns.out"
bench longamongshortkattis "at most 5,000,000" 43 "$(kattis shortwords)" \
	"$dir/longamongshort.out"
bench longamongthreekattis "at most 5,000,000" 43 "$(kattis shortwords)" \
	"$dir/longamongthree.out"
bench longamongtwokattis "at most 5,000,000" 43 "$(kattis shortwords)" \
	"$dir/longamongtwo.out"
bench crs "at most 4 a byte" 0 "$pc $dir/empty.ans $dir/crs.out"
bench crdense "at most 4 a byte" 1 "$pc $dir/empty.ans $dir/crdense.out"
bench huge "same as head" 0 "$pc $dir/huge.ans $dir/huge.out"
bench head "" 0 "$pc $dir/huge.ans $dir/head.out"
bench verdict "" 1 "$pc $dir/differ.ans $dir/differ.out"
bench explained "at most 2,500,000" 43 \
	"$bin/pancheck-kattis $dir/none $dir/differ.ans $dir/feedback" \
	"$dir/differ.out"

# Instructions of one run, in an empty environment as a judge may give;
# a run that ends otherwise than its case says stops the benchmark.
declare -A instr
for i in "${!names[@]}"; do
	status=0
	# shellcheck disable=SC2086
	log=$(env -i valgrind --tool=callgrind --callgrind-out-file=/dev/null \
		${cmds[$i]} <"${ins[$i]}" 2>&1 >/dev/null) || status=$?
	if [ "$status" -ne "${statuses[$i]}" ]; then
		echo "bench: ${names[$i]} exited $status, not ${statuses[$i]}" >&2
		exit 1
	fi
	instr[${names[$i]}]=$(sed -n 's/.*Collected : //p' <<<"$log")
done

# Random shapes from the seed: the slowest of them, with what they are.
slowest=0
if [ "$shapes" -gt 0 ]; then
	mkdir "$dir/search"
	"$gen" "$dir/search" "$seed" "$shapes"
	for ((i = 0; i < shapes; i++)); do
		c="$pc $dir/search/search$i.ans $dir/search/search$i.out"
		# shellcheck disable=SC2086
		log=$(env -i valgrind --tool=callgrind \
			--callgrind-out-file=/dev/null $c 2>&1 >/dev/null) || {
			echo "bench: random shape search$i is not right" >&2
			exit 1
		}
		echo "$(sed -n 's/.*Collected : //p' <<<"$log") search$i"
	done | sort -rn >"$dir/search.log"
	echo "the slowest of $shapes random shapes from seed $seed" \
		"(PANCHECK_BENCH_SHAPES):"
	head -5 "$dir/search.log" | while read -r n name; do
		echo "  $n $(grep "^$name:" "$dir/search/search.txt")"
	done
	read -r slowest _ <"$dir/search.log"
fi

args=()
for i in "${!cmds[@]}"; do
	# shellcheck disable=SC2206
	args+=(${cmds[$i]} "<${ins[$i]}" "?${statuses[$i]}" --)
done
echo "timing $runs rounds, each in an order shuffled from seed $seed" \
	"(PANCHECK_BENCH_SEED)"
mapfile -t timing < <("$measure" "$runs" "$seed" "${args[@]:0:${#args[@]}-1}")
[ ${#timing[@]} -eq ${#names[@]} ] || { echo "bench: timing failed" >&2; exit 1; }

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
# Says NAME's figure and fails the run if it is over LIMIT.
atmost() { # NAME FIGURE LIMIT WHAT
	echo "$1: $2 $4"
	awk -v f="$2" -v l="$3" 'BEGIN { exit !(f <= l) }' ||
		{ echo "$1: over target"; fail=1; }
}
for c in example testlib kattis cms; do
	atmost "$c" "$(awk -v a="${instr[$c]}" -v b="${instr[floor]}" \
		'BEGIN { printf "%.3f", a / b }')" 1.15 "x the floor's instructions"
done
for c in crs crdense; do
	atmost "$c" "$(awk -v a="${instr[$c]}" -v b="$(stat -c %s "$dir/$c.out")" \
		'BEGIN { printf "%.2f", a / b }')" 4 "instructions a byte"
done
atmost worst "${instr[worst]}" 2000000 instructions
atmost digits "${instr[digits]}" 2500000 instructions
for c in "${shaped[@]}" onebyteoddwrong highbyteswrong highbytesexplained \
	explained; do
	atmost "$c" "${instr[$c]}" 2500000 instructions
done
for c in "${crafted[@]}"; do
	atmost "$c" "${instr[$c]}" 5000000 instructions
done
[ "$shapes" -gt 0 ] && atmost "random shapes" "$slowest" 2500000 \
	"instructions, the slowest"
[ "${instr[huge]}" -eq "${instr[head]}" ] || { echo "huge: differs from head"; fail=1; }
for i in "${!names[@]}"; do
	[ "${names[$i]}" = huge ] && read -r _ _ _ rss _ <<<"${timing[$i]}"
done
atmost huge "$rss" 4096 "KiB at the peak"
[ $fail -eq 0 ] && echo "all targets met"
exit $fail
