/*
 * Checks that the text recognised on scanned pages survives being saved and loaded, and that a
 * file which does not fit the book is refused as a whole. sample() is the record behind both:
 * saved and loaded through a fresh documents folder in one test, encoded and then damaged in
 * memory in another. A book is named by its MD5 digest, which decides the file name and is also
 * checked against the content.
 */
#include "data/ocr_text_store.h"

#include "data/repositories/archive_repository.h"
#include "support/file_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

const QString kMd5 = QStringLiteral("0123456789abcdef0123456789abcdef");

// Page 2 has one word, page 5 none. The characters spell the word and their boxes fill its box end
// to end: 10.5 + 12 = 22.5, + 12 = 34.5, + 6 = 40.5, which is 10.5 + 30.
OcrTextRecord sample() {
    OcrTextRecord record;
    record.languages = QStringLiteral("chi_sim+eng");
    record.requested = true;
    OcrPage page;
    page.pageNumber = 2;
    page.rotation = 90;
    OcrWord word;
    word.text = QStringLiteral("扫描x");
    word.box = QRectF(10.5, 20.25, 30, 12);
    word.origin = QPointF(10.5, 30);
    word.lineHeight = 12;
    word.confidence = 91.5;
    word.line = 3;
    word.chars = {{QStringLiteral("扫"), QRectF(10.5, 20.25, 12, 12)},
                  {QStringLiteral("描"), QRectF(22.5, 20.25, 12, 12)},
                  {QStringLiteral("x"), QRectF(34.5, 20.25, 6, 12)}};
    page.words = {word};
    record.pages.insert(2, page);
    // A page without words is still an entry of its own, so it can be told from a page with no
    // record.
    OcrPage blank;
    blank.pageNumber = 5;
    record.pages.insert(5, blank);
    return record;
}

} // namespace

TEST(OcrTextStoreTest, KeepsEveryWordAndBlankPageBesideTheNotes) {
    const QString documents = file_helpers::freshDocumentsDir();
    ASSERT_EQ(OcrTextStore::save(kMd5, sample()), std::nullopt);
    EXPECT_TRUE(QFile::exists(documents + "/Lekto/notes/ocr/" + kMd5 + ".json"));
    // Page 5 is the highest in the record, so a book of 5 pages is the shortest that may load it.
    const std::optional<OcrTextRecord> back = OcrTextStore::load(kMd5, 5);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->languages, QStringLiteral("chi_sim+eng"));
    EXPECT_TRUE(back->requested);
    EXPECT_FALSE(back->offerDismissed);
    ASSERT_EQ(back->pages.keys(), (QList<int>{2, 5}));
    EXPECT_TRUE(back->pages[5].words.isEmpty());
    const OcrPage& page = back->pages[2];
    EXPECT_EQ(page.rotation, 90);
    ASSERT_EQ(page.words.size(), 1);
    const OcrWord& w = page.words[0];
    EXPECT_EQ(w.text, QStringLiteral("扫描x"));
    EXPECT_EQ(w.box, QRectF(10.5, 20.25, 30, 12));
    EXPECT_EQ(w.line, 3);
    ASSERT_EQ(w.chars.size(), 3);
    EXPECT_EQ(w.chars[1].text, QStringLiteral("描"));
    EXPECT_EQ(w.chars[2].box, QRectF(34.5, 20.25, 6, 12));
}

TEST(OcrTextStoreTest, DamagedOrForeignFilesAreNotRead) {
    const QByteArray good = OcrTextStore::encode(kMd5, sample());
    // Parses the good bytes anew on each call, so every case differs from them by its own change
    // alone.
    auto edited = [&](const std::function<void(QJsonObject&)>& change) {
        QJsonObject root = QJsonDocument::fromJson(good).object();
        change(root);
        return QJsonDocument(root).toJson();
    };
    // toArray() and toObject() return copies, so the changed word has to be put back level by
    // level, from the word up to the root; otherwise the change would be lost.
    auto editedWord = [&](const std::function<void(QJsonObject&)>& change) {
        return edited([&](QJsonObject& root) {
            QJsonArray pages = root["pages"].toArray();
            QJsonObject page = pages[0].toObject();
            QJsonArray words = page["words"].toArray();
            QJsonObject word = words[0].toObject();
            change(word);
            words[0] = word;
            page["words"] = words;
            pages[0] = page;
            root["pages"] = pages;
        });
    };
    const struct {
        const char* name;
        QByteArray bytes;
        // Differs from 5 just where undamaged bytes are refused: the record names page 5 and the
        // book has 4.
        int pageCount;
    } cases[] = {
        {"cut short", good.left(good.size() / 2), 5},
        {"not JSON", "\x00\x01garbage", 5},
        {"a JSON array", "[1, 2]", 5},
        {"another book's", OcrTextStore::encode(QString(32, QLatin1Char('f')), sample()), 5},
        {"a later version", edited([](QJsonObject& r) { r["version"] = 2; }), 5},
        {"another program's", edited([](QJsonObject& r) { r["kind"] = "notes"; }), 5},
        {"a page past the end", good, 4},
        {"a word without a box", editedWord([](QJsonObject& w) { w.remove("box"); }), 5},
        {"a box of text", editedWord([](QJsonObject& w) {
             // Four entries, as a box needs, so it is their type that gets the file refused and
             // not their number.
             w["box"] = QJsonArray{"a", "b", "c", "d"};
         }),
         5},
        {"a negative width", editedWord([](QJsonObject& w) {
             w["box"] = QJsonArray{1, 2, -3, 4};
         }),
         5},
        {"characters that spell another word",
         editedWord([](QJsonObject& w) { w["text"] = "other"; }), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OcrTextStore::decode(c.bytes, kMd5, c.pageCount), std::nullopt);
    }
    // The control: the unchanged bytes are accepted, so the refusals above come from the changes.
    EXPECT_TRUE(OcrTextStore::decode(good, kMd5, 5));
}

TEST(OcrTextStoreTest, ADigestThatIsNotOneNamesNoFile) {
    // Were the digest put into the path unchecked, its ../ parts would lead out of the notes
    // folder.
    EXPECT_THROW(OcrTextStore::path(QStringLiteral("../../etc/passwd")), ArchiveStoreError);
    // The first test saves under the same digest, so an empty folder is needed for the file to be
    // absent.
    file_helpers::freshDocumentsDir();
    EXPECT_EQ(OcrTextStore::load(kMd5, 5), std::nullopt) << "no file yet";
}
