/*
 * Checks the view model that holds a document's strokes and markers: defaults, undo and redo,
 * change notices, and loading and saving the archive file. A test loads the archive for a Book,
 * waits for the changed signal, edits, and then looks at the archive in memory or decodes the
 * saved file. The book's digest picks the file, and models open on one digest at the same time
 * share archive and history. Undo sequences and two-tab sequences are tables of lambdas, each run
 * by a parameterized test that compares the end state.
 */
#include "ui/overlay_marker/marker_view_model.h"

#include "support/file_helpers.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <map>

namespace {

const QString kMd5 = QStringLiteral("00112233445566778899aabbccddeeff");

// Each call makes a new Book, so two models opened with the default have the digest in common but
// not the object.
BookPtr book(const QString& md5 = kMd5) {
    auto b = std::make_shared<Book>();
    b->md5 = md5;
    b->name = QStringLiteral("a.pdf");
    b->path = QStringLiteral("/books/a.pdf");
    return b;
}

// Each call makes a separate stroke with the same two points; tests tell such strokes apart by
// pointer or by page.
StrokePtr pen(int page) {
    return std::make_shared<Stroke>(QList<QPointF>{{10, 10}, {20, 20}}, page,
                                    Paint{0xFF2196F3, PaintingStyle::stroke, 2},
                                    std::make_shared<Pen>());
}

class MarkerViewModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        documents = file_helpers::freshDocumentsDir();
        path = ArchiveRepository::archivePath(kMd5);
    }

    // A view model whose archive has finished loading.
    std::unique_ptr<MarkerViewModel> opened(const BookPtr& b = book()) {
        auto vm = std::make_unique<MarkerViewModel>();
        // The spy's wait() counts signals that arrive while it waits, so this relies on
        // loadArchive reporting from the event loop and not during the call.
        QSignalSpy changed(vm.get(), &MarkerViewModel::changed);
        vm->loadArchive(b);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return the model.
        EXPECT_TRUE(changed.wait(10000));
        EXPECT_TRUE(vm->archive());
        return vm;
    }

    QString documents;
    QString path;
};

TEST_F(MarkerViewModelTest, StartsWithTheMarkupDefaults) {
    // No archive is loaded here, so the history questions below must also have an answer without
    // one.
    MarkerViewModel vm;
    EXPECT_FALSE(vm.archive());
    EXPECT_EQ(vm.underline().color, 0xFF2196F3u);
    EXPECT_EQ(vm.underline().width, 0.8);
    EXPECT_EQ(vm.underline().style, UnderlineStyle::solid);
    EXPECT_EQ(vm.strikethrough().color, 0xFFF44336u);
    EXPECT_EQ(vm.strikethrough().width, 0.8);
    EXPECT_EQ(vm.highlighter().color, 0xFFFFEB3Bu);
    EXPECT_EQ(vm.highlighter().width, 0.8);
    EXPECT_TRUE(vm.selectedRanges().isEmpty());
    EXPECT_FALSE(vm.canUndo());
    EXPECT_FALSE(vm.canRedo());
}

// History sequences over named strokes A..D, all drawn on page 1 unless a step says otherwise.
struct HistoryCase {
    const char* name;
    std::function<void(MarkerViewModel&, std::map<char, StrokePtr>&)> steps;
    // Lists each page the archive holds, so a page left behind with no strokes makes the
    // comparison fail.
    QList<std::pair<int, QString>> expectedPages; // page -> its strokes by name, in order
    bool canUndo;
    bool canRedo;
};

// Looks strokes up by pointer, not by content, since those made by pen() have equal points. A
// stroke missing from the map adds no letter.
QString names(const QList<StrokePtr>& list, const std::map<char, StrokePtr>& strokes) {
    QString out;
    for (const StrokePtr& s : list)
        for (const auto& [name, stroke] : strokes)
            if (stroke == s)
                out += name;
    return out;
}

const HistoryCase kHistoryCases[] = {
    {"DrawAfterUndoForgetsTheUndone",
     [](MarkerViewModel& vm, std::map<char, StrokePtr>& s) {
         // The undo puts B on the redo list and adding C clears that list, so the redo does
         // nothing and page 1 holds A, C.
         vm.addStroke(s['A'], 1);
         vm.addStroke(s['B'], 1);
         vm.undo();
         vm.addStroke(s['C'], 1);
         vm.redo(); // B cannot come back
     },
     {{1, "AC"}},
     true,
     false},
    {"ThreeErasuresComeBackOnTop",
     [](MarkerViewModel& vm, std::map<char, StrokePtr>& s) {
         for (char c : {'A', 'B', 'C', 'D'})
             vm.addStroke(s[c], 1);
         // Erasing B, C and A leaves D. The undos run backwards and append each stroke instead of
         // restoring its old place: DA, DAC, DACB. The four additions can still be undone.
         for (char c : {'B', 'C', 'A'})
             vm.removeStroke(1, s[c]);
         for (int i = 0; i < 3; ++i)
             vm.undo();
     },
     {{1, "DACB"}},
     true,
     true},
    {"UndoOfAPagesOnlyStrokeDropsThePage",
     [](MarkerViewModel& vm, std::map<char, StrokePtr>& s) {
         // The undo takes back the latest edit, B on page 2, and the page's entry goes with its
         // only stroke.
         vm.addStroke(s['A'], 1);
         vm.addStroke(s['B'], 2);
         vm.undo();
     },
     {{1, "A"}},
     true,
     true},
    {"RedoMakesThePageAgain",
     [](MarkerViewModel& vm, std::map<char, StrokePtr>& s) {
         vm.addStroke(s['A'], 1);
         vm.addStroke(s['B'], 2);
         vm.undo();
         vm.redo();
     },
     {{1, "A"}, {2, "B"}},
     true,
     false},
    {"RemovingTheLastStrokeDropsThePage",
     [](MarkerViewModel& vm, std::map<char, StrokePtr>& s) {
         // The archive ends up empty, but the addition and the removal are both in the history, so
         // undo stays possible.
         vm.addStroke(s['A'], 2);
         vm.removeStroke(2, s['A']);
     },
     {},
     true,
     false},
    {"RemovingAStrokeFromAnotherPageChangesNothing",
     [](MarkerViewModel& vm, std::map<char, StrokePtr>& s) {
         // The undone B is what the two missed removals below could wipe from the redo list.
         vm.addStroke(s['A'], 1);
         vm.addStroke(s['B'], 1);
         vm.undo();
         vm.removeStroke(2, s['A']); // not on page 2: the redo list survives
         vm.removeStroke(1, s['C']); // never added
     },
     {{1, "A"}},
     true,
     true},
    {"GivenPageWinsOverTheStrokesOwn",
     [](MarkerViewModel& vm, std::map<char, StrokePtr>& s) {
         // The history entry has to carry the given page: undo and redo go by it, so A returns to
         // page 5 and not to its own page 1.
         vm.addStroke(s['A'], 5); // A says page 1
         EXPECT_EQ(vm.history().undoStack.last().pageNumber, 5);
         vm.undo();
         vm.redo();
     },
     {{5, "A"}},
     true,
     false},
    {"UndoAndRedoWithEmptyHistory",
     [](MarkerViewModel& vm, std::map<char, StrokePtr>&) {
         vm.undo();
         vm.redo();
     },
     {},
     false,
     false},
};

class MarkerViewModelHistory : public MarkerViewModelTest,
                               public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(MarkerViewModelHistory, EditsUndoAndRedo) {
    const HistoryCase& c = GetParam();
    auto vm = opened();
    std::map<char, StrokePtr> strokes;
    // Fills in all four names before the steps run; otherwise s['C'] in a step would insert a null
    // stroke into the map.
    for (char name : {'A', 'B', 'C', 'D'})
        strokes[name] = pen(1);
    c.steps(*vm, strokes);

    QList<std::pair<int, QString>> pages;
    for (const auto& [page, list] : vm->archive()->strokes)
        pages.append({page, names(list, strokes)});
    EXPECT_EQ(pages, c.expectedPages);
    EXPECT_EQ(vm->canUndo(), c.canUndo);
    EXPECT_EQ(vm->canRedo(), c.canRedo);
}

// The row names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MarkerViewModelHistory, ::testing::ValuesIn(kHistoryCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(MarkerViewModelTest, NotifiesAfterEachChangeButNotForAMissedRemoval) {
    auto vm = opened();
    // Created after loading, so the notice of the load itself is not counted.
    QSignalSpy changed(vm.get(), &MarkerViewModel::changed);
    const StrokePtr a = pen(1);
    vm->addStroke(a, 1);
    vm->removeStroke(3, a);
    EXPECT_EQ(changed.count(), 1);
    vm->removeStroke(1, a);
    // The count goes 1 for the addition, 2 for the removal, then 3, 4 and 5 for the undos: the
    // first brings the stroke back, the second takes its addition off, the third finds nothing.
    vm->undo();
    vm->undo();
    vm->undo(); // nothing left, still notifies
    EXPECT_EQ(changed.count(), 5);
    EXPECT_EQ(vm->archive()->strokes.size(), 0);
}

TEST_F(MarkerViewModelTest, OpeningAndClosingWithoutChangesWritesNothing) {
    auto vm = opened();
    vm->dispose();
    vm.reset();
    // Not even the documents folder may have been created by loading or closing.
    EXPECT_FALSE(QFileInfo::exists(documents));
}

TEST_F(MarkerViewModelTest, SavedStrokesAndMarkersShowWhenReopened) {
    // A file with markers and strokes of its own; the edits are added on top.
    const QByteArray reference =
        file_helpers::read(test_paths::data(QStringLiteral("archives/reference.json")));
    // Has to be in place before the model opens, as the file is read on loading.
    ASSERT_TRUE(file_helpers::write(path, reference));
    {
        auto vm = opened();
        QSignalSpy messages(vm.get(), &MarkerViewModel::messageForUser);
        vm->addStroke(pen(7), 7);
        // As the eraser does: the argument is an element of the list it is taken from.
        vm->removeStroke(3, vm->archive()->strokes.list(3)->first());
        vm->undo(); // back on page 3
        // Writes the pending edits. The model is destroyed at the end of this block, so the one
        // opened below gets its strokes from the file and not from an archive still in memory.
        vm->dispose();
        EXPECT_EQ(messages.count(), 0);
    }
    const std::optional<Archive> original = ArchiveRepository::decode(reference);
    ASSERT_TRUE(original);
    auto reopened = opened();
    const Archive& archive = *reopened->archive();
    EXPECT_EQ(archive.markers.pages(), original->markers.pages());
    EXPECT_EQ(archive.markers.list(1)->size(), 2);
    // Page 3 lost its only stroke and got it back by the undo, so it now comes last.
    EXPECT_EQ(archive.strokes.pages(), (QList<int>{2, 7, 3}));
    EXPECT_EQ(archive.strokes.list(7)->first()->points, pen(7)->points);
    // Saving over an existing archive must keep its creation date.
    EXPECT_EQ(archive.dateCreated, original->dateCreated);
    // The archive is the only file in its folder: saving leaves no temporary or set-aside copy
    // behind.
    EXPECT_EQ(file_helpers::entries(QFileInfo(path).absolutePath()), QStringList{kMd5 + ".json"});
}

TEST_F(MarkerViewModelTest, SavesByItselfAfterAChange) {
    auto vm = opened();
    vm->addStroke(pen(1), 1);
    // No flush: the delayed save writes the file.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(path); }, 10000));
    // The file being there is not enough, so this reads it again until it decodes and holds page
    // 1.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const auto back = ArchiveRepository::decode(file_helpers::read(path));
            return back && back->strokes.pages() == QList<int>{1};
        },
        10000));
}

TEST_F(MarkerViewModelTest, SavesTheEndOfALassoMove) {
    auto vm = opened();
    const StrokePtr a = pen(1);
    vm->addStroke(a, 1);
    // Saves the addition first, so that the second flush writes the move only if reshapeStrokes
    // has marked the archive as changed.
    ASSERT_TRUE(vm->flush());
    // A copy taken before the loop: QList shares its data until one side is written to, so the
    // loop leaves these points as they were.
    const QList<QPointF> before = a->points;
    for (QPointF& p : a->points)
        p += QPointF(100, 50);
    // The stroke has already been moved in place; this call reports the finished move with its old
    // and new points. In the file (10, 10) must have become (110, 60).
    vm->reshapeStrokes(1, {{a, before, a->points}});
    ASSERT_TRUE(vm->flush());
    const auto back = ArchiveRepository::decode(file_helpers::read(path));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->strokes.list(1)->first()->points, (QList<QPointF>{{110, 60}, {120, 70}}));
}

TEST_F(MarkerViewModelTest, UnreadableFileIsSetAsideWhenTheFirstChangeIsSaved) {
    // Contents the decoder does not accept. Loading still succeeds, with an empty archive, so the
    // user can draw.
    const QByteArray broken =
        file_helpers::read(test_paths::data(QStringLiteral("archives/lasso_stroke.json")));
    ASSERT_TRUE(file_helpers::write(path, broken));
    auto vm = opened();
    EXPECT_TRUE(vm->archive()->strokes.isEmpty());
    QSignalSpy messages(vm.get(), &MarkerViewModel::messageForUser);
    vm->flush(); // nothing changed yet: the file stays where it is
    EXPECT_EQ(file_helpers::read(path), broken);

    vm->addStroke(pen(1), 1);
    // Closing saves the new stroke, and this is when the old file is moved aside and the user gets
    // one message.
    vm->dispose();
    ASSERT_EQ(messages.count(), 1);
    const QStringList files = file_helpers::entries(QFileInfo(path).absolutePath());
    ASSERT_EQ(files.size(), 2);
    // Counts on the set-aside file being listed after the archive itself; its bytes must be
    // unchanged.
    EXPECT_EQ(file_helpers::read(QFileInfo(path).absolutePath() + '/' + files[1]), broken);
    EXPECT_TRUE(ArchiveRepository::decode(file_helpers::read(path)));
}

// A document without an archive ignores edits and never writes anything.
TEST_F(MarkerViewModelTest, ArchiveThatCannotBeLoadedIsLeftAlone) {
    const struct {
        const char* name;
        QString md5;
        bool folderAtThePath; // as a file without read permission: there, but not readable
        int messages;         // the tab is told when something it cannot read is in the way
    } cases[] = {
        {"UnreadableFile", kMd5, true, 1},
        {"DigestThatCouldLeaveTheNotesFolder", QStringLiteral("../../escape"), false, 0},
    };
    for (const auto& c : cases) {
        // SetUp runs once for the whole test, so each row clears what the row before it left on
        // disk.
        QDir(documents).removeRecursively();
        if (c.folderAtThePath) {
            // Makes a folder where the archive file would be, so something exists at the path but
            // cannot be read as a file.
            ASSERT_TRUE(QDir().mkpath(path));
        }
        // opened() cannot be used here, since it expects a load that succeeds.
        MarkerViewModel vm;
        QSignalSpy failed(&vm, &MarkerViewModel::loadFailed);
        QSignalSpy messages(&vm, &MarkerViewModel::messageForUser);
        vm.loadArchive(book(c.md5));
        ASSERT_TRUE(failed.wait(10000)) << c.name;
        EXPECT_FALSE(vm.archive()) << c.name;
        vm.addStroke(pen(1), 1);
        EXPECT_FALSE(vm.canUndo()) << c.name;
        // With no archive there is nothing to save, and flush reports that as success.
        EXPECT_TRUE(vm.flush()) << c.name;
        ASSERT_EQ(messages.count(), c.messages) << c.name;
        if (c.messages) {
            EXPECT_TRUE(messages.first().first().toString().contains(path)) << c.name;
        }
        // The folder in the way must be neither replaced nor removed, and the other row must leave
        // the notes folder empty.
        EXPECT_EQ(QFileInfo(path).isDir(), c.folderAtThePath) << c.name;
        EXPECT_EQ(file_helpers::entries(documents + "/Lekto/notes"),
                  c.folderAtThePath ? QStringList{kMd5 + ".json"} : QStringList())
            << c.name;
    }
}

// Two tabs on one archive file: two shelf entries whose PDFs have the same content.
class SharedArchiveTabs {
public:
    // Closes whatever the steps left open, tab 0 first, so that every case ends with its edits
    // saved.
    ~SharedArchiveTabs() {
        for (int i : {0, 1})
            close(i);
    }
    MarkerViewModel& open(int tab) {
        auto b = book();
        // The paths differ while the digest is the same, which shows that sharing goes by content
        // and not by path.
        b->path = QStringLiteral("/books/copy%1.pdf").arg(tab);
        tabs[tab] = std::make_unique<MarkerViewModel>();
        QSignalSpy changed(tabs[tab].get(), &MarkerViewModel::changed);
        tabs[tab]->loadArchive(b);
        // A tab that joins an archive already in memory must report its load through changed as
        // well.
        EXPECT_TRUE(changed.wait(10000));
        return *tabs[tab];
    }
    void close(int tab) {
        // Makes a second close harmless, which the destructor needs for tabs a case has closed
        // itself.
        if (!tabs[tab])
            return;
        tabs[tab]->dispose();
        tabs[tab].reset();
    }
    // A stroke named by its first x coordinate, so that the saved file tells strokes apart.
    void draw(int tab, char name) {
        // The letter is kept as its character code: 'A' gives the point (65, 0), which strokeNames
        // turns back into 'A'.
        tabs[tab]->addStroke(std::make_shared<Stroke>(QList<QPointF>{{double(name), 0}}, 1,
                                                      Paint{0xFF000000, PaintingStyle::stroke, 1},
                                                      std::make_shared<Pen>()),
                             1);
    }
    std::unique_ptr<MarkerViewModel> tabs[2];
};

// Gives page 1's letters in stored order, or an empty string when the archive has no page 1.
QString strokeNames(const Archive& archive) {
    QString out;
    if (const QList<StrokePtr>* list = archive.strokes.list(1))
        for (const StrokePtr& s : *list)
            out += QChar(int(s->points.first().x()));
    return out;
}

struct SharingCase {
    const char* name;
    std::function<void(SharedArchiveTabs&)> steps; // both tabs are closed afterwards
    const char* saved;                             // page 1's strokes in the file, in order
};

const SharingCase kSharingCases[] = {
    {"BothTabsDrawAndClose",
     [](SharedArchiveTabs& t) {
         t.open(0);
         t.open(1);
         t.draw(0, 'A');
         t.draw(1, 'B');
         // Compares pointers: both tabs hold one archive object, not two equal ones.
         EXPECT_EQ(t.tabs[0]->archive(), t.tabs[1]->archive());
         EXPECT_EQ(strokeNames(*t.tabs[0]->archive()), "AB");
     },
     "AB"},
    {"SecondTabSeesUnsavedStrokesOfTheFirst",
     [](SharedArchiveTabs& t) {
         t.open(0);
         t.draw(0, 'A');
         // Tab 1 opens while A may still be waiting for the delayed save, so A has to come from
         // the archive in memory.
         EXPECT_EQ(strokeNames(*t.open(1).archive()), "A");
         t.draw(1, 'B');
     },
     "AB"},
    {"FirstTabClosesThenSecondDraws",
     [](SharedArchiveTabs& t) {
         t.open(0);
         t.open(1);
         t.draw(0, 'A');
         // Closing one tab saves but must not take the archive away from the other, which then
         // adds B to A.
         t.close(0);
         t.draw(1, 'B');
     },
     "AB"},
    {"OneHistoryForBothTabs",
     [](SharedArchiveTabs& t) {
         t.open(0);
         t.open(1);
         t.draw(0, 'A');
         t.draw(0, 'B');
         QSignalSpy otherTab(t.tabs[0].get(), &MarkerViewModel::changed);
         EXPECT_TRUE(t.tabs[1]->canUndo());
         // Tab 1 undoes B, which tab 0 drew; tab 0 is told once and can redo it. The closing save
         // then writes just A.
         t.tabs[1]->undo();
         EXPECT_EQ(otherTab.count(), 1);
         EXPECT_TRUE(t.tabs[0]->canRedo());
     },
     "A"},
    {"ReopenedAfterBothClosedReadsTheFile",
     [](SharedArchiveTabs& t) {
         t.open(0);
         t.draw(0, 'A');
         t.close(0);
         // No tab held the archive any more, so this A was read from the file.
         EXPECT_EQ(strokeNames(*t.open(1).archive()), "A");
         EXPECT_FALSE(t.tabs[1]->canUndo()); // the history ended with the last tab
         t.draw(1, 'B');
     },
     "AB"},
};

class SharedArchive : public MarkerViewModelTest,
                      public ::testing::WithParamInterface<SharingCase> {};

TEST_P(SharedArchive, TabsOnOneFileShareStrokesHistoryAndSaves) {
    {
        // The inner block ends the tabs' lifetime, and with it saves their edits, before the file
        // is read below.
        SharedArchiveTabs tabs;
        GetParam().steps(tabs);
    }
    const auto saved = ArchiveRepository::decode(file_helpers::read(path));
    ASSERT_TRUE(saved);
    EXPECT_EQ(strokeNames(*saved), GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedArchive, ::testing::ValuesIn(kSharingCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(MarkerViewModelTest, DifferentContentKeepsArchivesApart) {
    auto first = opened();
    // Opened while the first model is alive, so only the different digest keeps the two from
    // sharing an archive.
    auto second = opened(book(QStringLiteral("ffeeddccbbaa99887766554433221100")));
    first->addStroke(pen(1), 1);
    EXPECT_NE(first->archive(), second->archive());
    EXPECT_TRUE(second->archive()->strokes.isEmpty());
    EXPECT_FALSE(second->canUndo());
}

} // namespace
