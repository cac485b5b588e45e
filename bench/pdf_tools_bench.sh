#!/usr/bin/env bash
# The PDF tools against qpdf and mutool on the same files in the same run: merging long manuals,
# and compressing one. Each figure is the best of three whole-process runs (wall seconds); a ratio
# is Lekto's time over qpdf's.
#   bench/pdf_tools_bench.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
corpus="$(cd "$(dirname "$0")/.." && pwd)/../shared/corpus/real"
tool="$build/tools/lekto-pdf"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

best() { # best wall time of three runs of "$@"
  local best=999999
  for _ in 1 2 3; do
    local t
    /usr/bin/time -f %e -o "$work/time" "$@" >/dev/null 2>&1
    t=$(tail -1 "$work/time")
    best=$(echo "$t $best" | awk '{print ($1 < $2) ? $1 : $2}')
  done
  echo "$best"
}
ratio() { echo "$1 $2" | awk '{printf "%.2f", $1 / $2}'; }

a="$corpus/pgfmanual.pdf"
b="$corpus/source2e.pdf"
lekto_merge=$(best "$tool" merge "$work/lekto-merged.pdf" "$a" "$b" --force)
qpdf_merge=$(best qpdf --empty --pages "$a" "$b" -- "$work/qpdf-merged.pdf")
echo "merge pgfmanual+source2e: lekto ${lekto_merge}s, qpdf ${qpdf_merge}s, ratio $(ratio "$lekto_merge" "$qpdf_merge")"

c="$corpus/cnbook.pdf"
lekto_three=$(best "$tool" merge "$work/lekto-three.pdf" "$a" "$b" "$c" --force)
mutool_three=$(best mutool merge -o "$work/mutool-three.pdf" "$a" "$b" "$c")
echo "merge pgfmanual+source2e+cnbook: lekto ${lekto_three}s (outline and links kept), mutool ${mutool_three}s, ratio $(ratio "$lekto_three" "$mutool_three")"

lekto_small=$(best "$tool" compress "$a" "$work/lekto-small.pdf" --force)
qpdf_small=$(best qpdf --object-streams=generate --recompress-flate "$a" "$work/qpdf-small.pdf")
echo "compress pgfmanual: lekto ${lekto_small}s, qpdf ${qpdf_small}s, ratio $(ratio "$lekto_small" "$qpdf_small")"
echo "  sizes: input $(stat -c %s "$a"), lekto $(stat -c %s "$work/lekto-small.pdf"), qpdf $(stat -c %s "$work/qpdf-small.pdf") bytes"
