#!/bin/bash
# Measures each program's whole process against the process floor, a static
# program that does nothing: instructions with callgrind, and wall time, peak
# memory and page faults over many runs taken in turn. A run's instructions
# depend on the seed it draws only where its words go to the table, so those
# cases are counted over several runs, their spread shown and the largest
# held to the target. Run it through the build:
#   cmake --build build --target bench
# PANCHECK_BENCH_ONLY=startup counts the start-up cases alone, in seconds
# (cmake --build build --target bench-startup).
set -euo pipefail
floor=$1 bin=$2 gen=$3 measure=$4 seeded=$5
runs=${PANCHECK_BENCH_RUNS:-500}
seed=${PANCHECK_BENCH_SEED:-$(date +%s)}
shapes=${PANCHECK_BENCH_SHAPES:-40}
spread=${PANCHECK_BENCH_SPREAD:-3}
only=${PANCHECK_BENCH_ONLY:-}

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
startup=(example testlib kattis cms)
if [ "$only" = startup ]; then
	for i in "${!names[@]}"; do
		status=0
		# shellcheck disable=SC2086
		log=$(env -i valgrind --tool=callgrind \
			--callgrind-out-file=/dev/null ${cmds[$i]} \
			<"${ins[$i]}" 2>&1 >/dev/null) || status=$?
		[ "$status" -eq "${statuses[$i]}" ] ||
			{ echo "bench: ${names[$i]} exited $status" >&2; exit 1; }
		n=$(sed -n 's/.*Collected : //p' <<<"$log")
		[ "${names[$i]}" = floor ] && f=$n
		echo "${names[$i]}: $n instructions" \
			"$(awk -v a="$n" -v b="$f" 'BEGIN { printf "(%.3fx)", a / b }')"
		[ "${names[$i]}" = floor ] ||
			awk -v a="$n" -v b="$f" 'BEGIN { exit !(a <= 1.15 * b) }' ||
			{ echo "${names[$i]}: over target"; exit 1; }
	done
	echo "all start-up targets met"
	exit 0
fi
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
# Crafted for the fixed hash of 1.3.0, these now cost what any input of
# their shape does; they stay as the cases that once cost the most.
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
# A right answer crowding one slot under a seed known in advance, through
# a build of the classic checker given that seed, and through pancheck,
# which draws its own.
bench knownseed "" 0 "$seeded 0x6a09e667f3bcc908 0xbb67ae8584caa73b \
$dir/knownseed.ans $dir/knownseed.out"
bench knownseedown "at most 3,000,000" 0 \
	"$pc $dir/knownseed.ans $dir/knownseed.out"
bench crs "at most 4 a byte" 0 "$pc $dir/empty.ans $dir/crs.out"
bench crdense "at most 4 a byte" 1 "$pc $dir/empty.ans $dir/crdense.out"
bench huge "same as head" 0 "$pc $dir/huge.ans $dir/huge.out"
bench head "" 0 "$pc $dir/huge.ans $dir/head.out"
bench verdict "" 1 "$pc $dir/differ.ans $dir/differ.out"
bench explained "at most 2,500,000" 43 \
	"$bin/pancheck-kattis $dir/none $dir/differ.ans $dir/feedback" \
	"$dir/differ.out"

# The cases whose words go to the table, where the seed a run draws
# moves its instructions.
seededcases=" ${crafted[*]} highbytes highbyteswrong highbytesexplained "
seededcases+="knownseedown "

# Instructions of one run, in an empty environment as a judge may give,
# or of several for a seeded case: their median, and the largest as the
# case's figure; a run that ends otherwise than its case says stops the
# benchmark.
declare -A instr spreadof
for i in "${!names[@]}"; do
	times=1
	[[ $seededcases == *" ${names[$i]} "* ]] && times=$spread
	counts=()
	for ((r = 0; r < times; r++)); do
		status=0
		# shellcheck disable=SC2086
		log=$(env -i valgrind --tool=callgrind \
			--callgrind-out-file=/dev/null ${cmds[$i]} \
			<"${ins[$i]}" 2>&1 >/dev/null) || status=$?
		if [ "$status" -ne "${statuses[$i]}" ]; then
			echo "bench: ${names[$i]} exited $status, not" \
				"${statuses[$i]}" >&2
			exit 1
		fi
		counts+=("$(sed -n 's/.*Collected : //p' <<<"$log")")
	done
	mapfile -t counts < <(printf '%s\n' "${counts[@]}" | sort -n)
	instr[${names[$i]}]=${counts[-1]}
	[ "$times" -gt 1 ] && spreadof[${names[$i]}]=" (${counts[0]}-${counts[-1]})"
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

echo "| case | instructions (seeded: most, and the range of $spread runs) | target | wall us, median (p10-p90) | peak RSS KiB | page faults |"
echo "|---|---:|---|---|---:|---:|"
peak=0
for i in "${!names[@]}"; do
	read -r med p10 p90 rss faults <<<"${timing[$i]}"
	printf '| %s | %s%s | %s | %s (%s-%s) | %s | %s |\n' "${names[$i]}" \
		"${instr[${names[$i]}]}" "${spreadof[${names[$i]}]:-}" \
		"${targets[$i]}" "$med" "$p10" "$p90" "$rss" "$faults"
	[ "$rss" -gt "$peak" ] && peak=$rss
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
# The programs that write only the verdict, and those that write the
# jury's lines too.
declare -A cmdof
for i in "${!names[@]}"; do cmdof[${names[$i]}]=${cmds[$i]}; done
for c in "${crafted[@]}"; do
	case ${cmdof[$c]} in
	*pancheck-kattis* | *pancheck-cms*) limit=5000000 ;;
	*) limit=3000000 ;;
	esac
	atmost "$c" "${instr[$c]}" "$limit" instructions
done
atmost knownseedown "${instr[knownseedown]}" 3000000 instructions
echo "knownseed: ${instr[knownseed]} instructions with the seed known"
[ "$shapes" -gt 0 ] && atmost "random shapes" "$slowest" 2500000 \
	"instructions, the slowest"
[ "${instr[huge]}" -eq "${instr[head]}" ] || { echo "huge: differs from head"; fail=1; }
for i in "${!names[@]}"; do
	[ "${names[$i]}" = huge ] && read -r _ _ _ rss _ <<<"${timing[$i]}"
done
atmost huge "$rss" 4096 "KiB at the peak"
atmost "every case" "$peak" 1932 "KiB at the peak, the most of any case"
[ $fail -eq 0 ] && echo "all targets met"
exit $fail
