/*
 * Saves, loads and decodes the record of imported annotation keys that is kept per book, named by
 * the book's MD5. Decoding tells a missing or foreign record, nullopt, from a sound one without
 * keys, an empty set. Loading gives an empty set for both, so the tests use decode where the
 * difference counts. Saving returns nullopt when it worked and a value when it failed.
 */
#include "data/imported_annotation_store.h"

#include "support/file_helpers.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

const QString kMd5 = QStringLiteral("0123456789abcdef0123456789abcdef");
// Keys are free text: one looks like a number but has to come back as a string, one is not ASCII.
const QSet<QString> kKeys = {QStringLiteral("other-hl"), QStringLiteral("17"),
                             QStringLiteral("批注")};

} // namespace

TEST(ImportedAnnotationStoreTest, KeepsTheKeysBesideTheNotes) {
    const QString documents = file_helpers::freshDocumentsDir();
    EXPECT_TRUE(ImportedAnnotationStore::load(kMd5).isEmpty());
    ASSERT_EQ(ImportedAnnotationStore::save(kMd5, kKeys), std::nullopt);
    EXPECT_TRUE(QFile::exists(documents + "/Lekto/notes/imported/" + kMd5 + ".json"));
    EXPECT_EQ(ImportedAnnotationStore::load(kMd5), kKeys);
    // Emptied, the record holds none (an undone import), and is still a record.
    ASSERT_EQ(ImportedAnnotationStore::save(kMd5, {}), std::nullopt);
    // Decoded from the file's bytes, since load would give the same empty set if the file were
    // gone.
    EXPECT_EQ(ImportedAnnotationStore::decode(
                  file_helpers::read(ImportedAnnotationStore::path(kMd5)), kMd5),
              std::optional<QSet<QString>>(QSet<QString>()));
}

// A file that is not this book's record of this version is none, and loads as no keys.
TEST(ImportedAnnotationStoreTest, RecordsThatAreNotOnesAreIgnored) {
    file_helpers::freshDocumentsDir();
    const QByteArray sound = ImportedAnnotationStore::encode(kMd5, kKeys);
    QByteArray otherVersion = sound;
    otherVersion.replace("\"version\":1", "\"version\":2");
    // Makes sure the replacement found its text; otherwise the case would hold a sound record.
    ASSERT_NE(otherVersion, sound);
    // The handwritten records each have one thing wrong, so a failing case points at the check
    // that let it through.
    const QList<std::pair<const char*, QByteArray>> cases = {
        {"cut", sound.chopped(3)},
        {"empty", {}},
        {"another book's", ImportedAnnotationStore::encode(
                               QStringLiteral("fedcba9876543210fedcba9876543210"), kKeys)},
        {"another version", otherVersion},
        {"another kind",
         R"({"kind":"lekto-ocr-text","version":1,"md5":"0123456789abcdef0123456789abcdef","keys":[]})"},
        {"a key not a string",
         R"({"kind":"lekto-imported-annotations","version":1,"md5":"0123456789abcdef0123456789abcdef","keys":["a",3]})"},
        {"an empty key",
         R"({"kind":"lekto-imported-annotations","version":1,"md5":"0123456789abcdef0123456789abcdef","keys":[""]})"},
        {"keys not a list",
         R"({"kind":"lekto-imported-annotations","version":1,"md5":"0123456789abcdef0123456789abcdef","keys":"a"})"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ImportedAnnotationStore::decode(bytes, kMd5), std::nullopt);
        // The same bytes are then tried from disk, each case written over the one before.
        ASSERT_TRUE(file_helpers::write(ImportedAnnotationStore::path(kMd5), bytes));
        EXPECT_TRUE(ImportedAnnotationStore::load(kMd5).isEmpty());
    }
    // A folder where the record goes is no record either.
    QFile::remove(ImportedAnnotationStore::path(kMd5));
    // The folder takes the record's own path, so it can neither be read as a file nor be replaced
    // by one, and the save has to report that.
    ASSERT_TRUE(QDir().mkpath(ImportedAnnotationStore::path(kMd5)));
    EXPECT_TRUE(ImportedAnnotationStore::load(kMd5).isEmpty());
    EXPECT_NE(ImportedAnnotationStore::save(kMd5, kKeys), std::nullopt);
}
