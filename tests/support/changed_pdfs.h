#pragma once

#include "support/file_helpers.h"
#include "support/written_pdf.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace changed_pdfs {

// The PDFs of one test: written with text, rewritten by qpdf (which gives them a trailer /ID),
// and changed the ways other programs change them.
class Pdfs {
public:
    QString written(const QString& name, const QStringList& pages) {
        const QString plain = _dir.filePath(name + QStringLiteral(".plain.pdf"));
        const QString out = _dir.filePath(name + QStringLiteral(".pdf"));
        EXPECT_TRUE(written_pdf::withText(plain, pages));
        QProcess qpdf;
        qpdf.start(QStringLiteral("qpdf"),
                   {QStringLiteral("--object-streams=disable"), plain, out});
        EXPECT_TRUE(qpdf.waitForFinished(60000));
        EXPECT_EQ(qpdf.exitCode(), 0) << qpdf.readAllStandardError().toStdString();
        EXPECT_TRUE(trailer(out).contains(QLatin1String("/ID")));
        return out;
    }

    // As a program that saves into the file does: an update appended, a new /Info in it, the
    // trailer's /ID as it was (or none where the file has none).
    QString updated(const QString& from, const QString& name) {
        QByteArray bytes = file_helpers::read(from);
        const QString last = trailer(from);
        const int size =
            QRegularExpression(QStringLiteral("/Size (\\d+)")).match(last).captured(1).toInt();
        const QString root =
            QRegularExpression(QStringLiteral("/Root (\\d+ \\d+ R)")).match(last).captured(1);
        const QString id =
            QRegularExpression(QStringLiteral("(/ID \\[[^\\]]*\\])")).match(last).captured(1);
        const qsizetype startxref = bytes.lastIndexOf("startxref");
        const QByteArray previous =
            bytes.mid(startxref + 9).trimmed().split('\n').first().trimmed();
        if (!bytes.endsWith('\n'))
            bytes += '\n';
        const qsizetype object = bytes.size();
        bytes += QStringLiteral("%1 0 obj\n<< /Title (Filled in elsewhere) >>\nendobj\n")
                     .arg(size)
                     .toLatin1();
        const qsizetype xref = bytes.size();
        bytes +=
            QStringLiteral("xref\n%1 1\n%2 00000 n \ntrailer\n<< /Size %3 /Root %4 /Info %1 0 R "
                           "/Prev %5 %6 >>\nstartxref\n%7\n%%EOF\n")
                .arg(size)
                .arg(object, 10, 10, QLatin1Char('0'))
                .arg(size + 1)
                .arg(root, QString::fromLatin1(previous), id)
                .arg(xref)
                .toLatin1();
        const QString out = _dir.filePath(name + QStringLiteral(".pdf"));
        EXPECT_TRUE(file_helpers::write(out, bytes));
        return out;
    }

    // The same file with its trailer's /ID blanked out, every offset kept.
    QString withoutId(const QString& from, const QString& name) {
        QByteArray bytes = file_helpers::read(from);
        const qsizetype at = bytes.lastIndexOf("/ID");
        EXPECT_GE(at, 0);
        const qsizetype end = bytes.indexOf(']', at);
        for (qsizetype i = at; i <= end; ++i)
            bytes[i] = ' ';
        const QString out = _dir.filePath(name + QStringLiteral(".pdf"));
        EXPECT_TRUE(file_helpers::write(out, bytes));
        return out;
    }

private:
    static QString trailer(const QString& path) {
        const QByteArray bytes = file_helpers::read(path);
        const qsizetype at = bytes.lastIndexOf("trailer");
        return QString::fromLatin1(bytes.mid(at, bytes.indexOf("startxref", at) - at));
    }

    QTemporaryDir _dir;
};

} // namespace changed_pdfs
