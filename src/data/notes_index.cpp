/*
 * Keeps a JSON object of book fingerprints whose order tells which book was recorded last.
 * recordAndFindOlder() does all the work under one lock: it reads the index, scans it for a
 * matching older archive, moves the book's entry to the end and writes the file back. The helpers
 * turn anything unreadable into a fresh index or a missing fingerprint, so the scan needs no error
 * handling of its own.
 */
#include "data/notes_index.h"

#include "domain/models/json_fields.h"
#include "utils/careful_file.h"
#include "utils/file_utils.h"
#include "utils/logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace {

// One mutex for the process, not one per object: two NotesIndex objects for the same folder must
// not interleave their read and write.
std::mutex& turns() {
    static std::mutex mutex;
    return mutex;
}

ordered_json freshIndex() {
    ordered_json index = ordered_json::object();
    index["version"] = 1;
    index["archives"] = ordered_json::object();
    return index;
}

ordered_json readIndex(const QString& path) {
    QFile file;
    if (!QFileInfo::exists(path) || !FileUtils::openRegularFile(file, path))
        return freshIndex();
    try {
        ordered_json json = ordered_json::parse(file.readAll().toStdString());
        if (json.is_object() && json.value("archives", ordered_json()).is_object())
            return json;
    } catch (const std::exception& e) {
        logger().warning(QStringLiteral("The notes index could not be read; it is started again"),
                         QString::fromUtf8(e.what()));
    }
    return freshIndex();
}

ordered_json toJson(const BookFingerprint& fingerprint) {
    ordered_json entry = ordered_json::object();
    entry["id"] = fingerprint.id.toStdString();
    entry["pages"] = fingerprint.pages;
    entry["text"] = fingerprint.text.toStdString();
    return entry;
}

std::optional<BookFingerprint> fromJson(const ordered_json& entry) {
    // The object test comes first because value() throws on other types; a missing field reads as
    // null and fails its type test.
    if (!entry.is_object() || !entry.value("id", ordered_json()).is_string() ||
        !entry.value("pages", ordered_json()).is_number_integer() ||
        !entry.value("text", ordered_json()).is_string())
        return std::nullopt;
    BookFingerprint fingerprint;
    fingerprint.id = QByteArray::fromStdString(entry["id"].get<std::string>());
    fingerprint.pages = entry["pages"].get<int>();
    fingerprint.text = QByteArray::fromStdString(entry["text"].get<std::string>());
    return fingerprint;
}

} // namespace

NotesIndex::NotesIndex(QString folder)
    : _folder(std::move(folder)) {}

QString NotesIndex::path() const {
    return QDir(_folder).filePath(QStringLiteral("index.json"));
}

std::optional<QString> NotesIndex::recordAndFindOlder(const QString& md5,
                                                      const BookFingerprint& fingerprint) const {
    const std::lock_guard lock(turns());
    const QDir folder(_folder);
    auto hasArchive = [&folder](const QString& digest) {
        return QFileInfo::exists(folder.filePath(digest + QStringLiteral(".json")));
    };
    ordered_json index = readIndex(path());
    ordered_json& archives = index["archives"];
    std::optional<QString> older;
    std::string newest;
    for (auto it = archives.items().begin(); it != archives.items().end(); ++it) {
        newest = it.key();
        const QString digest = QString::fromStdString(it.key());
        const std::optional<BookFingerprint> known = fromJson(it.value());
        // The newest match wins: each recording moves its book to the end.
        if (digest != md5 && known && fingerprint.matches(*known) && hasArchive(digest))
            older = digest;
    }
    // A book with an archive of its own is still recorded below, but is offered nothing older.
    if (hasArchive(md5))
        older.reset();
    const std::string key = md5.toStdString();
    const ordered_json entry = toJson(fingerprint);
    // Already last and unchanged, so the write is spared. The name is compared first because
    // archives[key] would insert a missing key.
    if (newest == key && archives[key] == entry)
        return older;
    // Assigning to an existing key would keep its old position. Erased first, b in a, b, c ends up
    // last: a, c, b.
    archives.erase(key);
    archives[key] = entry;
    std::optional<QString> failed = CarefulFile::makeFolderFor(path());
    if (!failed)
        failed = CarefulFile::write(path(), QByteArray::fromStdString(index.dump(1)));
    // A failed write is only logged, since the match found above holds without it.
    if (failed)
        logger().warning(QStringLiteral("The notes index could not be written"), *failed);
    return older;
}
