#!/usr/bin/env python3
"""Writes the small damaged PDFs the engine tests open. MuPDF's own tools repair and render both:

- no-version-header.pdf: the first line is a binary comment, with no "%PDF-x.y" anywhere;
- lying-page-count.pdf: one page, but the page tree claims 1 410 065 407.

Run from this folder: python3 make_damaged_pdfs.py
"""


def pdf(objects, header):
    out = bytearray(header)
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return bytes(out)


def page_objects(count):
    content = b"BT /F1 24 Tf 40 100 Td (Hello) Tj ET"
    return [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count %d >>" % count,
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R"
        b" /Resources << /Font << /F1 5 0 R >> >> >>",
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    ]


with open("no-version-header.pdf", "wb") as f:
    f.write(pdf(page_objects(1), b"%\xe2\xe3\xcf\xd3\n"))
with open("lying-page-count.pdf", "wb") as f:
    f.write(pdf(page_objects(1410065407), b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"))
