#!/usr/bin/env bash
# Exporting annotations into a copy of pgfmanual.pdf against qpdf rewriting the same file, in the
# same run: 2 000 annotations of every kind spread over the pages (an archive made here, in a
# notes folder of its own), `lekto-pdf export-annotations` (with --flatten too) paired with
# `qpdf IN OUT` by farm-bench. The ratio is Lekto's time over qpdf's (goal <= 1.0).
#   bench/annotation_export_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
corpus="$(cd "$(dirname "$0")/.." && pwd)/../shared/corpus/real"
tool="$build/tools/lekto-pdf"
book="$corpus/pgfmanual.pdf"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pages=$("$tool" info "$book" | awk -F'[:,]' '/"pages"/ {gsub(/ /, "", $2); print $2}')
notes="$work/home/Documents/Lekto/notes"
mkdir -p "$notes"
python3 - "$notes/$(md5sum "$book" | cut -d' ' -f1).json" "$pages" <<'PY'
import json, sys
path, pages = sys.argv[1], int(sys.argv[2])
markers, strokes = {}, {}
shapes = ["rectangle", "circle", "line", "arrow", "triangle", "star"]
def paint(color, style="PaintingStyle.stroke", width=2.0):
    return {"color": color, "style": style, "strokeWidth": width, "alpha": color >> 24}
for i in range(2000):
    page = 1 + (i * 7919) % pages   # spread over the book, some pages twice
    kind = i % 12
    y = 700 - (i % 30) * 20         # page space for markers, page units for strokes
    if kind < 5:
        tool = [{"type": "highlight"}, {"type": "underline", "style": "solid"},
                {"type": "underline", "style": "dashed"}, {"type": "underline", "style": "wavy"},
                {"type": "strikethrough"}][kind]
        markers.setdefault(str(page), []).append({
            "timestamp": "2025-03-01 14:06:00.500", "paint": paint(0xB3FFEB3B, width=0.8),
            "points": [[72.0, y + 10.0], [400.0, y - 2.0]], "pageNumber": page, "tool": tool})
        continue
    if kind == 5:
        tool, points = {"type": "pen"}, [[50.0 + k * 3, 100.0 + (k % 7) * 4] for k in range(40)]
    elif kind == 6:
        tool, points = {"type": "marker"}, [[60.0, 200.0], [300.0, 210.0]]
    elif kind == 11:
        tool = {"type": "text", "text": "读书笔记 note %d\n第二行" % i, "fontSize": 12.0,
                "color": 0xFFC02020}
        points = [[80.0, 800.0 - y]]
    else:
        tool = {"type": "shape", "shapeType": shapes[(kind - 7 + i) % 6], "fillPaint": None}
        points = [[100.0, 300.0], [200.0, 380.0]]
    strokes.setdefault(str(page), []).append({
        "paint": paint(0xFF2040C0), "points": points, "pageNumber": page, "tool": tool,
        "timestamp": 1740837909123})
archive = {"version": 0, "dateCreated": "2025-03-01T14:05:09.123456",
           "dateModified": "2025-03-02T08:00:00.000", "markers": markers, "strokes": strokes}
open(path, "w").write(json.dumps(archive, ensure_ascii=False))
PY

echo "pgfmanual.pdf ($pages pages), 2000 annotations; lekto-pdf export-annotations vs qpdf IN OUT"
HOME="$work/home" farm-bench -n "$runs" --timeout 600 \
  --vs "qpdf $book $work/qpdf.pdf" -- "$tool" export-annotations "$book" "$work/lekto.pdf" --force
echo "the same with --flatten"
HOME="$work/home" farm-bench -n "$runs" --timeout 600 \
  --vs "qpdf $book $work/qpdf.pdf" -- "$tool" export-annotations "$book" "$work/flat.pdf" --force \
  --flatten
echo "sizes: input $(stat -c %s "$book"), lekto $(stat -c %s "$work/lekto.pdf"), flattened" \
  "$(stat -c %s "$work/flat.pdf"), qpdf $(stat -c %s "$work/qpdf.pdf") bytes"
