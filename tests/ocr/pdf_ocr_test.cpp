#include "ocr/ocr_engine.h"
#include "ocr/pdf_ocr.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_text_searcher.h"
#include "pdf/tools/pdf_tools.h"
#include "support/lone_program.h"
#include "support/scanned_pdf.h"
#include "support/test_paths.h"
#include "support/word_accuracy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <map>

namespace {

using word_accuracy::accuracy;

// The corpus pages the scans are made from: English prose, and Chinese prose with Latin names.
struct Source {
    QString file;
    int page = 0;
};
const Source kEnglish{QStringLiteral("real/pgfmanual.pdf"), 100};
const Source kChinese{QStringLiteral("real/ctex.pdf"), 3};

QString sourceText(const Source& source) {
    return PdfDocument::open(test_paths::corpus(source.file))->pageText(source.page)->text();
}

QString pageText(const QString& path, int page, const QString& password = {}) {
    return PdfDocument::open(path, password)->pageText(page)->text();
}

class PdfOcrTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { _dir = new QTemporaryDir; }
    static void TearDownTestSuite() {
        delete _dir;
        _dir = nullptr;
        _made.clear();
    }

    static QString path(const QString& name) { return _dir->filePath(name); }

    // A scan of `pages` of `source` (0: a blank page), made once per suite.
    static QString scan(const QString& name, const Source& source, QList<int> pages = {},
                        int rotation = 0) {
        const QString file = path(name + QStringLiteral(".pdf"));
        if (!QFileInfo::exists(file))
            scanned_pdf::write(test_paths::corpus(source.file),
                               pages.isEmpty() ? QList<int>{source.page} : pages, file, 300,
                               rotation);
        return file;
    }

    // The searchable copy of a scan, made once per suite.
    static QString searchable(const QString& scanFile, const QString& languages) {
        const QString out = scanFile.chopped(4) + QStringLiteral("_OCR.pdf");
        if (!_made.contains(out)) {
            ocr::SearchableOptions options;
            options.recognition.languages = languages;
            ocr::makeSearchable(scanFile, options, {out});
            _made.insert(out, true);
        }
        return out;
    }

    static inline QTemporaryDir* _dir = nullptr;
    static inline QHash<QString, bool> _made;
};

struct AccuracyCase {
    const char* name;
    Source source;
    const char* languages;
    int rotation;
    double least;
};

class PdfOcrAccuracyTest : public PdfOcrTest, public ::testing::WithParamInterface<AccuracyCase> {};

// The text layer of the searchable copy reads back as the printed text, turned scans included:
// this covers recognition, the turn found, and the codes the layer writes for each character.
TEST_P(PdfOcrAccuracyTest, TextLayerReadsBackThePrintedWords) {
    const AccuracyCase& c = GetParam();
    const QString out = searchable(scan(c.name, c.source, {}, c.rotation), c.languages);
    const QString recognised = pageText(out, 1);
    EXPECT_GE(accuracy(sourceText(c.source), recognised), c.least) << recognised.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PdfOcrAccuracyTest,
    ::testing::Values(AccuracyCase{"english", kEnglish, "eng", 0, 0.95},
                      AccuracyCase{"chinese", kChinese, "chi_sim+eng", 0, 0.90},
                      AccuracyCase{"turned90", kEnglish, "chi_sim+eng", 90, 0.95},
                      AccuracyCase{"turned180", kEnglish, "chi_sim+eng", 180, 0.95},
                      AccuracyCase{"turned270", kEnglish, "chi_sim+eng", 270, 0.95}),
    [](const auto& test) { return std::string(test.param.name); });

// Each recognised word sits where the printed word is: words found once on both pages have
// boxes within a few points of the original's (a little more for a large heading, whose printed
// box holds the font's whole height).
TEST_F(PdfOcrTest, TextLayerLinesUpWithThePrintedWords) {
    const QString out = searchable(scan("english", kEnglish), "eng");
    const auto original = PdfDocument::open(test_paths::corpus(kEnglish.file));
    const auto copy = PdfDocument::open(out);
    std::map<QString, std::vector<QRectF>> before, after;
    for (const auto& w : word_accuracy::boxedWords(*original->pageText(kEnglish.page)))
        before[w.text].push_back(w.box);
    for (const auto& w : word_accuracy::boxedWords(*copy->pageText(1)))
        after[w.text].push_back(w.box);
    int compared = 0, close = 0;
    for (const auto& [word, boxes] : before) {
        const auto it = after.find(word);
        if (word.size() < 3 || boxes.size() != 1 || it == after.end() || it->second.size() != 1)
            continue;
        const QRectF a = boxes.front(), b = it->second.front();
        ++compared;
        const double tolerance = std::max(3.0, 0.15 * a.height());
        const bool near = std::abs(a.left() - b.left()) < tolerance &&
                          std::abs(a.right() - b.right()) < tolerance &&
                          std::abs(a.center().y() - b.center().y()) < tolerance;
        close += near ? 1 : 0;
        if (!near)
            ADD_FAILURE() << word.toStdString() << " printed at " << a.x() << "," << a.y() << " "
                          << a.width() << "x" << a.height() << ", layer at " << b.x() << ","
                          << b.y() << " " << b.width() << "x" << b.height();
    }
    EXPECT_GT(compared, 100);
    EXPECT_EQ(close, compared);
}

struct SearchCase {
    const char* name;
    Source source;
    const char* languages;
    const char* term;
};

class PdfOcrSearchTest : public PdfOcrTest, public ::testing::WithParamInterface<SearchCase> {};

// The engine's own search finds recognised words, Chinese ones too.
TEST_P(PdfOcrSearchTest, SearchFindsARecognisedWord) {
    const SearchCase& c = GetParam();
    const auto doc = PdfDocument::open(searchable(scan(c.name, c.source), c.languages));
    PdfTextSearcher searcher(doc);
    searcher.setDebounceInterval(0);
    QEventLoop loop;
    QObject::connect(&searcher, &PdfTextSearcher::finished, &loop, &QEventLoop::quit);
    searcher.startSearch(QString::fromUtf8(c.term));
    loop.exec();
    ASSERT_FALSE(searcher.matches().isEmpty()) << c.term;
    EXPECT_EQ(searcher.matches().front().pageNumber, 1);
}

INSTANTIATE_TEST_SUITE_P(Terms, PdfOcrSearchTest,
                         ::testing::Values(SearchCase{"english", kEnglish, "eng", "Braunkohle"},
                                           SearchCase{"chinese", kChinese, "chi_sim+eng", "宏集"}),
                         [](const auto& test) { return std::string(test.param.name); });

// A blank page gets no text and no error; the page with print beside it gets its layer.
TEST_F(PdfOcrTest, BlankPageGetsNoText) {
    const QString in = scan("with_blank", kEnglish, {0, kEnglish.page});
    const QString out = path("with_blank_OCR.pdf");
    ocr::SearchableOptions options;
    EXPECT_EQ(ocr::makeSearchable(in, options, {out}), 1);
    EXPECT_TRUE(pageText(out, 1).trimmed().isEmpty());
    EXPECT_GE(accuracy(sourceText(kEnglish), pageText(out, 2)), 0.95);
}

// Pages that have text are copied as they are; "redo" recognises them again and replaces the
// layer an earlier run gave them instead of adding a second one.
TEST_F(PdfOcrTest, PagesWithTextAreLeftUnlessRedone) {
    const QString first = searchable(scan("english", kEnglish), "eng");
    const QString firstText = pageText(first, 1);
    ocr::SearchableOptions options;
    options.recognition.languages = QStringLiteral("eng");
    const QString kept = path("kept.pdf");
    EXPECT_EQ(ocr::makeSearchable(first, options, {kept}), 0);
    EXPECT_EQ(pageText(kept, 1), firstText);

    options.redo = true;
    const QString redone = path("redone.pdf");
    EXPECT_EQ(ocr::makeSearchable(first, options, {redone}), 1);
    const QStringList words = word_accuracy::words(pageText(redone, 1));
    EXPECT_LE(words.size(), word_accuracy::words(firstText).size() * 11 / 10);
    EXPECT_GE(accuracy(sourceText(kEnglish), pageText(redone, 1)), 0.95);
}

// Recognising again a page whose text is printed, or was recognised by an earlier run (here both,
// the second run over the first one's output), gives its text once: the earlier layer goes, the
// printed text stays, and the words read over it are not added.
TEST_F(PdfOcrTest, RedoingAPageWithTextGivesItsTextOnce) {
    const QString source = test_paths::corpus(kEnglish.file);
    const QString printed = sourceText(kEnglish);
    ocr::SearchableOptions options;
    options.recognition.languages = QStringLiteral("eng");
    options.pages = QString::number(kEnglish.page);
    options.redo = true;
    const QString once = path("printed_redone.pdf");
    ocr::makeSearchable(source, options, {once});
    const QString twice = path("printed_redone_twice.pdf");
    ocr::makeSearchable(once, options, {twice});
    for (const QString& out : {once, twice}) {
        SCOPED_TRACE(out.toStdString());
        const QString text = pageText(out, kEnglish.page);
        EXPECT_LE(word_accuracy::words(text).size(),
                  word_accuracy::words(printed).size() * 11 / 10);
        EXPECT_GE(accuracy(printed, text), 0.95);
    }
}

// Turned pages read by several workers at once, which take turns with one orientation model:
// every page is found turned and read upright, not only the first worker's.
TEST_F(PdfOcrTest, TurnedPagesReadAtOnceAreEachReadUpright) {
    const QList<int> pages{kEnglish.page, kEnglish.page + 1, kEnglish.page + 2};
    const QString in = scan("threeTurned", kEnglish, pages, 270);
    const QString out = path("threeTurned_OCR.pdf");
    ocr::SearchableOptions options;
    options.recognition.languages = QStringLiteral("eng");
    options.recognition.workers = int(pages.size());
    ASSERT_EQ(ocr::makeSearchable(in, options, {out}), pages.size());
    const auto source = PdfDocument::open(test_paths::corpus(kEnglish.file));
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_GE(accuracy(source->pageText(pages[i])->text(), pageText(out, i + 1)), 0.95);
    }
}

// Cancelling after the first page stops the run with no output and no temporary file left.
TEST_F(PdfOcrTest, CancelLeavesNothingBehind) {
    const QString in =
        scan("three", kEnglish, {kEnglish.page, kEnglish.page + 1, kEnglish.page + 2});
    QTemporaryDir outDir;
    bool reported = false;
    pdftools::Progress progress;
    progress.report = [&](int, int) { reported = true; };
    progress.cancelled = [&] { return reported; };
    ocr::SearchableOptions options;
    options.recognition.workers = 1;
    EXPECT_THROW(ocr::makeSearchable(in, options, {outDir.filePath("out.pdf")}, progress),
                 pdftools::PdfToolCancelled);
    EXPECT_TRUE(reported);
    EXPECT_TRUE(QDir(outDir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// An encrypted scan needs its password, and its searchable copy stays encrypted alike.
TEST_F(PdfOcrTest, EncryptedScanNeedsItsPasswordAndStaysEncrypted) {
    const QString locked = path("locked.pdf");
    pdftools::encrypt(scan("english", kEnglish), QStringLiteral("secret"), {}, {}, {locked});
    ocr::SearchableOptions options;
    options.recognition.languages = QStringLiteral("eng");
    try {
        ocr::makeSearchable(locked, options, {path("locked_OCR.pdf")});
        ADD_FAILURE() << "an encrypted scan was read without its password";
    } catch (const PdfError& e) {
        EXPECT_EQ(e.kind(), PdfError::Kind::passwordProtected);
    }
    EXPECT_FALSE(QFileInfo::exists(path("locked_OCR.pdf")));
    options.password = QStringLiteral("secret");
    ocr::makeSearchable(locked, options, {path("locked_OCR.pdf")});
    EXPECT_THROW(PdfDocument::open(path("locked_OCR.pdf")), PdfError);
    EXPECT_GE(accuracy(sourceText(kEnglish), pageText(path("locked_OCR.pdf"), 1, "secret")), 0.95);
}

struct CliCase {
    const char* name;
    QStringList options;
    const char* error; // part of the one line on stderr; empty for success
};

class PdfOcrCliTest : public PdfOcrTest, public ::testing::WithParamInterface<CliCase> {};

// lekto-pdf ocr writes the copy, and refuses what it cannot do in one clear line, with no output.
TEST_P(PdfOcrCliTest, CommandLine) {
    const CliCase& c = GetParam();
    const QString in = scan("with_blank", kEnglish, {0, kEnglish.page});
    const QString out = path(QStringLiteral("cli_%1.pdf").arg(c.name));
    QProcess tool;
    tool.start(QStringLiteral(LEKTO_BINARY_DIR "/tools/lekto-pdf"),
               QStringList{"ocr", in, out} + c.options);
    ASSERT_TRUE(tool.waitForFinished(300000));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    if (QByteArray(c.error).isEmpty()) {
        EXPECT_EQ(tool.exitCode(), 0) << err.toStdString();
        EXPECT_GE(accuracy(sourceText(kEnglish), pageText(out, 2)), 0.95);
    } else {
        EXPECT_NE(tool.exitCode(), 0);
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.error))) << err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, PdfOcrCliTest,
    ::testing::Values(CliCase{"range", {"--lang", "eng", "--pages", "2"}, ""},
                      CliCase{"missingLanguage", {"--lang", "eng+xx_missing"}, "xx_missing"},
                      CliCase{"pageOutOfRange", {"--pages", "3-4"}, "3"}),
    [](const auto& test) { return std::string(test.param.name); });

// Without the recognition module, or with a broken one, the tool stops with the file it looked
// for and writes nothing; it does not crash.
class PdfOcrModuleTest : public PdfOcrTest, public ::testing::WithParamInterface<ModuleFault> {};

TEST_P(PdfOcrModuleTest, AFaultyModuleIsReportedWithItsFile) {
    QTemporaryDir folder;
    const LoneProgram lone =
        loneProgram(QStringLiteral(LEKTO_BINARY_DIR "/tools/lekto-pdf"), folder.path(),
                    QStringLiteral("lekto_ocr_tesseract"), GetParam());
    const QString out = path(QStringLiteral("module_%1.pdf").arg(faultName(GetParam())));
    const auto [exitCode, err] =
        runLone(lone, {"ocr", scan("english", kEnglish), out, "--lang", "eng"});
    EXPECT_EQ(exitCode, 1) << err.toStdString();
    EXPECT_TRUE(err.contains(lone.module)) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
}

INSTANTIATE_TEST_SUITE_P(Faults, PdfOcrModuleTest,
                         ::testing::Values(ModuleFault::missing, ModuleFault::broken),
                         [](const auto& test) { return std::string(faultName(test.param)); });

// Only installed languages are offered; the default pair is among them on a set-up machine.
TEST(OcrEngineTest, InstalledLanguagesHoldTheDefaults) {
    const QStringList installed = OcrEngine::installedLanguages();
    EXPECT_TRUE(installed.contains("eng"));
    EXPECT_TRUE(installed.contains("chi_sim"));
    EXPECT_FALSE(installed.contains("osd"));
    EXPECT_NO_THROW(OcrEngine::checkLanguages(ocr::kDefaultLanguages));
    EXPECT_THROW(OcrEngine::checkLanguages("eng+xx_missing"), PdfError);
    EXPECT_THROW(OcrEngine::checkLanguages(""), PdfError);
}

} // namespace
