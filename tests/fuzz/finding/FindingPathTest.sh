#!/usr/bin/env bash
# Runs scripts/fuzz on a target with a planted fault and checks what a user relies on when a
# long run finds something: the exit status, the saved input, and the one-line command that
# replays it. A clean run and a run after an old finding must report nothing.
#   FindingPathTest.sh SCRIPTS_FUZZ PROBE_PROGRAM WORK_FOLDER
set -euo pipefail
script=$1
probe=$2
work=$3
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

rm -rf "$work"
targets="$work/targets with space"
out="$work/out"
mkdir -p "$targets/seeds"
ln -s "$probe" "$targets/fuzz_probe"
printf 'harmless input' >"$targets/seeds/fine"
printf 'KVX-FAULT' >"$targets/seeds/fault"
findings="$out/findings/probe"

run() {
  local status=0
  "$script" --targets-from "$targets" --output "$out" --runs 500 probe >"$work/run.out" 2>&1 || status=$?
  cat "$work/run.out"
  return "$status"
}

# A run without the faulty input finds nothing.
printf '%s' "$targets/seeds/fine" >"$targets/seeds/probe.seeds"
run || fail "a clean run ended with status $?"
grep -q FINDING "$work/run.out" && fail "a clean run reported a finding"

# The faulty input among the seeds is a finding: status 1, the input kept, its replay command.
printf '%s,%s' "$targets/seeds/fine" "$targets/seeds/fault" >"$targets/seeds/probe.seeds"
status=0
run || status=$?
[[ $status == 1 ]] || fail "the run with a finding ended with status $status, not 1"
mapfile -t crashes < <(find "$findings" -maxdepth 1 -type f -name 'crash-*' ! -name '*.REPRODUCE')
[[ ${#crashes[@]} == 1 ]] || fail "expected one saved crash in $findings, found ${#crashes[@]}"
crash=${crashes[0]}
cmp -s "$crash" "$targets/seeds/fault" || fail "the saved finding is not the faulty input"
grep -qF "FINDING in probe: $crash" "$work/run.out" || fail "the run did not name the finding"
[[ -f "$crash.REPRODUCE" ]] || fail "no replay command next to the finding"
[[ $(wc -l <"$crash.REPRODUCE") == 1 ]] || fail "the replay command is not one line"
grep -qF "reproduce: $(cat "$crash.REPRODUCE")" "$work/run.out" || fail "the run did not show the replay command"

# The replay command runs the target on the saved input alone and fails the same way.
replay_status=0
bash -c "$(cat "$crash.REPRODUCE")" >"$work/replay.out" 2>&1 || replay_status=$?
cat "$work/replay.out"
[[ $replay_status != 0 ]] || fail "replaying the finding succeeded"
grep -q "deadly signal" "$work/replay.out" || fail "the replay did not stop on the planted fault"
grep -qF "Running: $crash" "$work/replay.out" || fail "the replay did not run the saved input"

# The next run without the faulty input reports no old finding.
printf '%s' "$targets/seeds/fine" >"$targets/seeds/probe.seeds"
run || fail "a run after a finding ended with status $?"
grep -q FINDING "$work/run.out" && fail "a run reported an earlier run's finding"
echo "finding path works"
