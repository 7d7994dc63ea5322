#!/usr/bin/env bash
# Runs shellcheck on every shell script of tools/, benchmarks/ and tests/ (the files named *.sh
# and those that start with a shell's #!), following the files they source.
#
# Usage: check_shell_scripts.sh <source folder>
# Exit code 0 when shellcheck finds nothing, 1 when it does, 77 (skipped) without shellcheck.
set -euo pipefail
root=${1:?usage: check_shell_scripts.sh <source folder>}
if ! command -v shellcheck >/dev/null 2>&1; then
    echo "SKIP: shellcheck is not installed"
    exit 77
fi

scripts=()
while IFS= read -r -d '' file; do
    if [[ $file == *.sh ]] || head -n1 "$file" | grep -qE '^#!.*\b(ba|da)?sh\b'; then
        scripts+=("$file")
    fi
done < <(find "$root/tools" "$root/benchmarks" "$root/tests" -type f -print0 | sort -z)
[ ${#scripts[@]} -gt 0 ] || { echo "FAIL: no scripts found under $root"; exit 1; }

printf 'checking %s\n' "${scripts[@]#"$root"/}"
shellcheck --external-sources "${scripts[@]}"
echo "PASS: shellcheck found nothing in ${#scripts[@]} scripts"
