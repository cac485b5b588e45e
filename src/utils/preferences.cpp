#include "utils/preferences.h"

#include "utils/careful_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>

std::unique_ptr<QSettings> openPreferences() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Lekto"), QStringLiteral("Lekto"));
}

namespace {

// Values come back from the file as text: true as "true", 5 as "5".
bool sameStoredValue(const QVariant& a, const QVariant& b) {
    return a == b || (a.toString() == b.toString() && a.toStringList() == b.toStringList());
}

// Why writing `expectedBytes` into `dir` came out short, when the write itself gave no reason.
QString shortWriteReason(const QString& dir, qint64 expectedBytes) {
    const QStorageInfo storage(dir);
    if (storage.isValid() && storage.bytesAvailable() < expectedBytes + 4096)
        return CarefulFile::reason(ENOSPC);
    return QCoreApplication::translate("Preferences", "写入不完整");
}

bool endsWithNewline(const QString& path) {
    QFile file(path);
    char last = 0;
    return file.open(QIODevice::ReadOnly) && file.size() > 0 && file.seek(file.size() - 1) &&
           file.getChar(&last) && last == '\n';
}

} // namespace

std::optional<QString> writePreferences(const QVariantMap& changes) {
    const auto prefs = openPreferences();
    // Changes other parts of the program made through QSettings go to disk first, so that none
    // is left pending to be written over the new file afterwards.
    prefs->sync();
    const QString target = prefs->fileName();
    const QString dir = QFileInfo(target).absolutePath();
    if (auto failed = CarefulFile::makeFolderFor(target))
        return failed;

    QVariantMap expected;
    for (const QString& key : prefs->allKeys())
        expected.insert(key, prefs->value(key));
    qint64 expectedBytes = QFileInfo(target).size();
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        expected.insert(it.key(), it.value());
        expectedBytes += it.key().size() + it.value().toString().toUtf8().size() + 2;
    }

    const QString stem = target + QStringLiteral(".") +
                         QString::number(QRandomGenerator::global()->generate64(), 36);
    const QString staging = stem + QStringLiteral(".new");
    // Created here first: QSettings would not say why a folder refuses new files.
    {
        QFile probe(staging);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (!QFileInfo(dir).isWritable())
                return QCoreApplication::translate("Preferences", "配置文件夹 %1 是只读的")
                    .arg(dir);
            return probe.errorString();
        }
    }
    {
        QSettings out(staging, QSettings::IniFormat);
        for (auto it = expected.begin(); it != expected.end(); ++it)
            out.setValue(it.key(), it.value());
        out.sync();
        if (out.status() != QSettings::NoError) {
            QFile::remove(staging);
            return shortWriteReason(dir, expectedBytes);
        }
    }
    // Read back under a name QSettings has never cached, so the check sees what is on disk.
    const QString checked = stem + QStringLiteral(".checked");
    if (::rename(QFile::encodeName(staging).constData(), QFile::encodeName(checked).constData())) {
        const int error = errno;
        QFile::remove(staging);
        return CarefulFile::reason(error);
    }
    // Every line QSettings writes ends with a newline, so a file cut just before its last one
    // would otherwise read back complete.
    bool complete = expected.isEmpty() || endsWithNewline(checked);
    if (complete) {
        QSettings back(checked, QSettings::IniFormat);
        complete = back.status() == QSettings::NoError && back.allKeys().size() == expected.size();
        for (auto it = expected.begin(); complete && it != expected.end(); ++it)
            complete = sameStoredValue(back.value(it.key()), it.value());
    }
    if (!complete) {
        QFile::remove(checked);
        return shortWriteReason(dir, expectedBytes);
    }
    if (auto failed = CarefulFile::install(checked, target)) {
        QFile::remove(checked);
        return failed;
    }
    prefs->sync(); // every open QSettings now reads the new file
    return std::nullopt;
}

std::optional<QString> rawPreferenceText(const QString& key) {
    QFile file(openPreferences()->fileName());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Top-level keys sit before any section or in [General].
    bool topLevel = true;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& rawLine : lines) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith('[')) {
            topLevel = line == QLatin1String("[General]");
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (topLevel && eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return std::nullopt;
}
