// Renders the main screens offscreen into PNG files, so anyone can look at them. Runs in a
// private home directory: the user's own shelf and preferences are never touched.
#include "app/my_app.h"
#include "data/app_settings.h"
#include "pdf/annotations/annotation_export.h"
#include "pdf/pdf_text_searcher.h"
#include "translation/controllers/translator_controller.h"
#include "ui/common/app_theme.h"
#include "ui/home/book_card.h"
#include "ui/home/bookshelf_widget.h"
#include "ui/home/cover.h"
#include "ui/home/vm/app_scope.h"
#include "ui/home/vm/dashboard_view_model.h"
#include "ui/overlay_canvas/drawing_overlay.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/pdftools/page_edit_grid.h"
#include "ui/pdftools/page_edit_screen.h"
#include "ui/pdftools/page_preview_card.h"
#include "ui/pdftools/path_chooser_field.h"
#include "ui/pdftools/pdf_extract_screen.h"
#include "ui/pdftools/pdf_merge_screen.h"
#include "ui/pdftools/pdf_tool_form.h"
#include "ui/pdftools/pdf_tool_forms.h"
#include "ui/pdftools/pdf_tools_screen.h"
#include "ui/pdftools/vm/page_edit_view_model.h"
#include "ui/settings/chat_settings_section.h"
#include "ui/settings/section_list.h"
#include "ui/settings/settings_screen.h"
#include "ui/tabs/new_tabbed_view_controller.h"
#include "ui/translation/pages/home_page.h"
#include "ui/translation/pages/translation_page.h"
#include "ui/translation/views/translator_view.h"
#include "ui/viewer/vm/drawing_view_model.h"
#include "ui/viewer/vm/page_content_loader.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/vm/side_view_model.h"
#include "ui/viewer/widgets/annotation_export_action.h"
#include "ui/viewer/widgets/annotation_export_dialog.h"
#include "ui/viewer/widgets/annotation_menu_button.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/custom_text_selection_controls.h"
#include "ui/viewer/widgets/lsb/comments_panel.h"
#include "ui/viewer/widgets/lsb/left_folded_sidebar.h"
#include "ui/viewer/widgets/lsb/search_bar.h"
#include "ui/viewer/widgets/markup_button.h"
#include "ui/viewer/widgets/reader_screen.h"
#include "ui/viewer/widgets/rsb/ai_chat_view.h"
#include "ui/viewer/widgets/rsb/chat_composer.h"
#include "ui/viewer/widgets/rsb/chat_controller.h"
#include "ui/viewer/widgets/rsb/r_side_bar.h"
#include "ui/viewer/widgets/scan_notice_bar.h"
#include "ui/viewer/widgets/top_bar.h"
#include "utils/file_utils.h"

#include "support/scanned_pdf.h"

#include <QClipboard>
#include <QGuiApplication>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <cmath>

namespace {

// Runs the event loop for the whole of ms instead of stopping when it falls idle, so timers,
// animations and results from worker threads have real time to arrive. Each turn handles events
// for up to about 20 ms, delivers posted events, then sleeps 5 ms. The time is a minimum: a slow
// event handler can make the last turn overrun it.
void settle(int ms = 200) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::sendPostedEvents();
        QThread::msleep(5);
    }
}

// Marks lines of the page shown with every kind of marker, then selects a few words and shows
// their toolbar.
void markPage(ReaderScreen* reader, int page) {
    PdfView* view = reader->pdfViewer();
    MarkerViewModel* marker = reader->markerViewModel();
    // The page's text has to be loaded by now, so callers let the reader settle first. Without it
    // the page stays unmarked and the function returns quietly; the caller still takes its
    // picture.
    const auto text = view->contentLoader()->text(page);
    if (!text)
        return;
    // Keeps only lines of more than 20 characters, so the indices below count long lines and not
    // lines of the page. This filter also makes words.start + 12 further down a valid character of
    // its line.
    QList<PdfPageText::Line> lines;
    for (const PdfPageText::Line& line : text->lines())
        if (line.end - line.start > 20)
            lines << line;
    // The marks below go up to index 9, so ten long lines are the least that will do.
    if (lines.size() < 10)
        return;
    // Marks one unbroken range from the start of line first to the end of line last, so a short
    // line dropped by the filter between the two is marked as well. The selection is set on the
    // view model first because applyMark is given only the kind.
    auto mark = [&](int first, int last, MarkerType kind) {
        marker->setSelectedRanges(
            {PageTextRanges{page, text->text(), {{lines[first].start, lines[last].end}}, text}});
        marker->applyMark(kind);
    };
    mark(1, 2, MarkerType::highlight);
    const UnderlineStyle styles[] = {UnderlineStyle::solid, UnderlineStyle::dashed,
                                     UnderlineStyle::dotted, UnderlineStyle::wavy};
    for (int i = 0; i < 4; ++i) {
        marker->setUnderlineStyle(styles[i]);
        marker->setMarkupWidth(MarkerType::underline, 1.0);
        mark(4 + i, 4 + i, MarkerType::underline);
    }
    mark(8, 8, MarkerType::strikethrough);
    marker->setMarkupColor(MarkerType::highlight, 0xFF4CAF50);
    mark(9, 9, MarkerType::highlight);
    // A few words of a later line selected, with the selection toolbar above them.
    const PdfPageText::Line& words = lines.value(12, lines.last());
    // With only 10 to 12 long lines there is no index 12, and the last line is used instead. The
    // two boxes are those of the first and the thirteenth character of that line.
    const QRectF box = text->charBoxes()[words.start];
    const QRectF last = text->charBoxes()[words.start + 12];
    // The start point is the left edge of the first character at half its height, so that
    // character falls inside the selection; the end point is the centre of the thirteenth.
    view->selectBetween({page, box.center() - QPointF(box.width() / 2, 0)}, {page, last.center()});
    const QRectF rect = view->pageRectInView(page);
    // The two character boxes are joined in page units and then mapped through the page's
    // rectangle in the view, so the toolbar is placed correctly for the current zoom and scroll
    // position.
    const QRectF bounds = view->document()->page(page).unitsToView(box.united(last), rect);
    if (auto* controls = view->findChild<CustomTextSelectionControls*>())
        controls->buildToolbar(bounds.toAlignedRect());
}

// The widget's picture as NAME.png; a widget that is not there is a failure.
bool saveGrab(QWidget* widget, const QDir& dir, const QString& name) {
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    // A null widget stops the test before grab is called, so callers can pass the result of a
    // failed lookup straight in. It is then reported as FAILED, as is a file that cannot be
    // written.
    const bool ok = widget && widget->grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "FAILED ") << path << Qt::endl;
    return ok;
}

bool save(QWidget& window, const QDir& dir, const QString& name) {
    // Pending layout and painting must be done before the grab, or the picture would show the
    // window as it was before the caller's last change.
    settle();
    return saveGrab(&window, dir, name);
}

void fillShelf() {
    DashboardViewModel* shelf = AppScope::dashboardViewModel();
    const QDir corpus(QStringLiteral(LEKTO_CORPUS_DIR "/real"));
    for (const QString& file : corpus.entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
        auto book = std::make_shared<Book>();
        book->path = corpus.filePath(file);
        // Keeps what stands before the first dot, so pgfmanual.pdf becomes "pgfmanual". shelfBook
        // looks books up by exactly this name.
        book->name = file.section('.', 0, 0);
        // A file that cannot be hashed is still added, with an empty md5.
        book->md5 = FileUtils::md5OfFile(book->path).value_or(QString());
        book->fileSize = QString::number(QFileInfo(book->path).size());
        shelf->addBook(book);
    }
    // A book whose file has gone since it was added.
    auto gone = std::make_shared<Book>();
    gone->path = QStringLiteral("/nowhere/旧笔记.pdf");
    gone->name = QStringLiteral("旧笔记");
    gone->md5 = QStringLiteral("00000000000000000000000000000000");
    shelf->addBook(gone);
}

void waitForCovers(QWidget& window) {
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        // Waiting before the test matters: with no cards created yet, none_of over an empty list
        // is true and the function would return at once. After 30 seconds it gives up without an
        // error, and the picture shows whatever covers there are.
        settle(100);
        const auto cards = window.findChildren<BookCard*>();
        if (std::none_of(cards.begin(), cards.end(),
                         [](BookCard* c) { return c->cover()->isLoading(); }))
            return;
    }
}

// A Markdown file with headings, a table, code and a picture, for the split view.
QString writeMarkdownSample(const QDir& folder) {
    QImage picture(360, 120, QImage::Format_RGB32);
    picture.fill(QColor(0xFFE3F2FDu));
    QPainter p(&picture);
    p.setPen(QPen(QColor(0xFF1E88E5u), 6));
    p.drawEllipse(QRect(20, 20, 80, 80));
    p.fillRect(QRect(130, 40, 200, 40), QColor(0xFF43A047u));
    // The painter must let go of the image before the image is saved.
    p.end();
    // The Markdown text refers to diagram.png by a relative path, so the picture and notes.md must
    // lie in the same folder.
    picture.save(folder.filePath(QStringLiteral("diagram.png")));
    QFile file(folder.filePath(QStringLiteral("notes.md")));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("# Reading notes\n\n"
               "Notes on the **TikZ and PGF** manual, kept beside the document.\n\n"
               "## Key commands\n\n"
               "| Command | Purpose |\n|---|---|\n"
               "| `\\draw` | strokes a path |\n| `\\fill` | fills a path |\n"
               "| `\\node` | places text |\n\n"
               "### Example\n\n"
               "```\n\\begin{tikzpicture}\n  \\draw (0,0) circle (1cm);\n"
               "\\end{tikzpicture}\n```\n\n"
               "> Paths are built from moves, lines and curves.\n\n"
               "![diagram](diagram.png)\n\n---\n\nSee [the next notes](./more.md).\n");
    // The file is flushed and closed when the local QFile is destroyed on return, so the caller
    // gets the path of a complete file.
    return file.fileName();
}

// The search, thumbnail and split panels of a reader tab.
// The search panel with the matches of one word.
bool saveSearch(QWidget& window, const QDir& dir, ReaderScreen& reader, const QString& name) {
    // The panel is left open; a caller that needs it gone has to toggle it again, as saveEnglish
    // does before it opens the split view.
    reader.sideViewModel()->toggleOutline(SideViewModel::kSearchPanel);
    settle(300);
    auto* bar = reader.findChild<SearchBar*>();
    if (!bar)
        return false;
    bar->setText(QStringLiteral("coordinate"));
    PdfTextSearcher* searcher = reader.readerViewModel()->textSearcher();
    // The loop waits before its first test, because a search that has not started yet would look
    // like one that has finished. It stops after 60 seconds at the latest; the extra second
    // afterwards lets the matches be listed and drawn.
    QDeadlineTimer deadline(60000);
    do
        settle(200);
    while (searcher && searcher->isRunning() && !deadline.hasExpired());
    settle(1000);
    return save(window, dir, name);
}

// The reader on pgfmanual pages with a photo (182) and with coloured figures (37), drawn in
// each reading colour; the store is put back to the page as printed, and the reader to its page,
// afterwards.
bool savePageColours(QWidget& window, const QDir& dir, ReaderScreen& reader, const QString& theme) {
    bool ok = true;
    // Read before the first jump, so that the reader can be taken back to this page at the end,
    // whatever the jumps do to the book's record.
    const int shown = reader.readerViewModel()->currentBook->lastReadPage;
    for (const auto& [choice, name] : {std::pair{"夜间", "night"}, std::pair{"护眼", "sepia"}}) {
        // Loads the stored settings and changes one field, so the other preferences are written
        // back as they were.
        AppSettings settings = AppSettings::load();
        settings.pageColours = QString::fromUtf8(choice);
        // A true value from save() means an error here, hence the negation. The signal on the next
        // line is sent by hand, so that the open reader takes up the new colour without being
        // reopened.
        ok = !settings.save() && ok;
        Q_EMIT AppSettings::notifier()->saved();
        for (int page : {182, 37}) {
            reader.readerViewModel()->controller()->jumpToPage(page);
            settle(1500);
            // Two colours times two pages give four pictures, for example reader-night-p182.png,
            // or reader-sepia-p37-dark.png when theme is "-dark".
            ok = save(window, dir,
                      QStringLiteral("reader-%1-p%2%3")
                          .arg(QLatin1String(name))
                          .arg(page)
                          .arg(theme)) &&
                 ok;
        }
    }
    AppSettings settings = AppSettings::load();
    // The colour goes back to the default of a fresh AppSettings, not to the value found on entry,
    // so a caller that had chosen another colour would lose it.
    settings.pageColours = AppSettings().pageColours;
    ok = !settings.save() && ok;
    Q_EMIT AppSettings::notifier()->saved();
    reader.readerViewModel()->controller()->jumpToPage(shown);
    settle(1500);
    return ok;
}

// The reader's top bar alone.
bool saveToolbar(ReaderScreen& reader, const QDir& dir, const QString& name) {
    return saveGrab(reader.findChild<TopBar*>(), dir, name);
}

// The top bar's annotation menu, opened as a click opens it, grabbed alone.
bool saveAnnotationMenu(ReaderScreen& reader, const QDir& dir, const QString& name) {
    auto* button = reader.findChild<AnnotationMenuButton*>();
    // click() must return while the menu is still open, or there would be nothing to grab; a menu
    // run in a nested event loop would block here. The same holds for the underline menu in main.
    if (button)
        button->click();
    settle(300);
    // A missing button is passed on as a null widget, so saveGrab reports the failure by name.
    const bool saved = saveGrab(button ? button->menu() : nullptr, dir, name);
    if (button)
        button->menu()->close();
    return saved;
}

// The export dialog of the top bar, grabbed alone.
bool saveExportDialog(ReaderScreen& reader, const QDir& dir, const QString& name) {
    auto* action = reader.findChild<AnnotationExportAction*>();
    if (action)
        action->trigger();
    settle(300);
    // Asked for only after the trigger and the wait, since it is the trigger that opens the
    // dialog. It may still be null, which saveGrab reports as a failure.
    AnnotationExportDialog* dialog = action ? action->dialog() : nullptr;
    const bool saved = saveGrab(dialog, dir, name);
    if (dialog)
        dialog->close();
    return saved;
}

// Expects the reader in double-page mode, which the name of the thumbnail picture refers to, and
// leaves it in single-page mode with the split view on the Markdown sample.
bool savePanels(QWidget& window, const QDir& dir, ReaderScreen& reader) {
    bool ok = saveSearch(window, dir, reader, QStringLiteral("reader-search"));
    reader.sideViewModel()->toggleOutline(SideViewModel::kThumbnailPanel);
    settle(2500);
    ok = save(window, dir, QStringLiteral("reader-thumbnails-double")) && ok;

    reader.sideViewModel()->toggleOutline(SideViewModel::kThumbnailPanel);
    reader.readerViewModel()->setDoublePageMode(false);
    // Static, so the folder with the sample and its picture lasts until the program ends; the
    // split view goes on showing the file after this function has returned.
    static QTemporaryDir samples;
    reader.readerViewModel()->toggleSplitViewMode();
    reader.readerViewModel()->setSecondDocument(writeMarkdownSample(QDir(samples.path())));
    settle(2000);
    return save(window, dir, QStringLiteral("reader-split-markdown")) && ok;
}

// A copy of hyperref.pdf with comments as another program leaves them: remarks on highlighted
// lines of page 1 and a free text, by two authors. Empty when it could not be written.
QString writeCommentedSample(const QDir& dir) {
    const QString source = QStringLiteral(LEKTO_CORPUS_DIR "/real/hyperref.pdf");
    const QString path = dir.filePath(QStringLiteral("hyperref-comments.pdf"));
    try {
        const auto text = PdfDocument::open(source)->pageText(1);
        // A reference into text, so text has to live as long as page is used.
        const PdfPageGeometry& page = text->geometry();
        const struct {
            int line;
            const char* author;
            const char* remark;
        } remarks[] = {
            {0, "林晓", "标题与正文的字号差太大，建议统一。"},
            {4, "Alex Chen", "Check this option against the release notes before the next print."},
            {8, "林晓", "这一段可以移到附录。"},
        };
        QList<PdfAnnotation> annotations;
        int day = 0;
        for (const auto& r : remarks) {
            // A remark whose line does not exist on the page is left out, and day does not advance
            // for it, so the dates of the remarks that are written stay consecutive.
            if (r.line >= text->lines().size())
                continue;
            const QRectF b = text->lines()[r.line].bounds;
            PdfAnnotation a;
            a.pageNumber = 1;
            a.color = QColor(255, 213, 79);
            a.opacity = 0.5;
            // Line bounds are measured in the view's layout of the page, so each corner is
            // converted to page space. The corners go left to right along the top and then along
            // the bottom, not round the rectangle.
            a.quads = {{page.toPageSpace(b.topLeft()), page.toPageSpace(b.topRight()),
                        page.toPageSpace(b.bottomLeft()), page.toPageSpace(b.bottomRight())}};
            a.text = QString::fromUtf8(r.remark);
            a.author = QString::fromUtf8(r.author);
            a.modified = QDateTime(QDate(2024, 5, 20 + day++), QTime(9, 30));
            annotations << a;
        }
        PdfAnnotation note;
        note.kind = PdfAnnotationKind::freeText;
        note.pageNumber = 1;
        // Two opposite corners define the box: 160 by 40 units, 40 in from the right edge and 40
        // down from the top. On a page 612 wide it reaches from x = 412 to x = 572.
        note.vertices = {page.toPageSpace(QPointF(page.size.width() - 200, 40)),
                         page.toPageSpace(QPointF(page.size.width() - 40, 80))};
        note.color = QColor(180, 30, 40);
        note.fontSize = 11;
        note.text = QStringLiteral("请在第二版中补充示例");
        note.author = QStringLiteral("Alex Chen");
        note.modified = QDateTime(QDate(2024, 6, 2), QTime(16, 5));
        annotations << note;
        pdfannotations::exportAnnotations(source, annotations, {path, true});
        return path;
    } catch (const PdfError&) {
        return {};
    }
}

// The comments panel of a commented document, one comment shown in its popup.
bool saveComments(QWidget& window, const QDir& dir, ReaderScreen& reader, const QString& theme) {
    // The panel is asked for by name and not toggled, because main calls this twice on the same
    // reader, once per theme, and the second call must not close what the first one opened.
    reader.sideViewModel()->showLeftPanel(SideViewModel::kCommentPanel);
    settle(1000);
    auto* panel = reader.findChild<CommentsPanel*>();
    // Row 1 is the second comment. A missing panel, model or row ends in null, and the function
    // then fails without taking a picture.
    const PdfComment* comment = panel && panel->model() ? panel->model()->comment(1) : nullptr;
    if (!comment)
        return false;
    panel->list()->setCurrentIndex(panel->model()->index(1));
    reader.readerViewModel()->controller()->showComment(*comment);
    // The rail unfolded, to show the panel's entry in it.
    auto* rail = reader.findChild<LeftFoldedSidebar*>();
    if (rail)
        rail->setExpanded(true);
    settle(800);
    const bool saved = save(window, dir, QStringLiteral("reader-comments") + theme);
    // Folded again, so the second call starts from the same layout as the first.
    if (rail)
        rail->setExpanded(false);
    return saved;
}

// One stroke of each kind on the page: pen, marker and the six shapes, drawn as drags would.
void drawSampleStrokes(ReaderScreen* reader, int page) {
    DrawingViewModel* drawing = reader->drawingViewModel();
    // Looks for the overlay that belongs to this page among those now in the viewport. The page
    // therefore has to be shown first, which is why main goes to it and waits; with no overlay
    // nothing is drawn.
    DrawingOverlay* overlay = nullptr;
    for (DrawingOverlay* o : reader->pdfViewer()->viewport()->findChildren<DrawingOverlay*>())
        if (o->pageNumber() == page)
            overlay = o;
    if (!overlay || !drawing->toolManager())
        return;
    const double scale = overlay->scale();
    // Replays a drag through the tool manager. Points are given in page units and scaled to
    // overlay pixels: at a scale of 1.5, the point (80, 200) arrives as (120, 300). The list needs
    // at least one point, as the first one starts the stroke.
    auto drag = [&](QList<QPointF> points) {
        ToolManager* manager = drawing->toolManager();
        manager->handlePanStart({points.first() * scale}, page, scale);
        for (const QPointF& p : points.mid(1))
            manager->handlePanUpdate({p * scale});
        manager->handlePanEnd();
    };
    drawing->switchTool(ToolType::pen);
    QList<QPointF> wave;
    // A sine wave of 41 points, from x = 80 to x = 320, swinging up to 25 units around y = 140.
    // The divisor is 3.0 because an integer division would turn the curve into steps.
    for (int i = 0; i <= 40; ++i)
        wave << QPointF(80 + i * 6, 140 + 25 * std::sin(i / 3.0));
    drag(wave);
    drawing->switchTool(ToolType::marker);
    drag({{80, 200}, {200, 205}, {330, 200}});
    drawing->switchTool(ToolType::shape);
    const ShapeType kinds[] = {ShapeType::rectangle, ShapeType::circle,   ShapeType::line,
                               ShapeType::arrow,     ShapeType::triangle, ShapeType::star};
    for (int i = 0; i < 6; ++i) {
        drawing->setShapeType(kinds[i]);
        // Lays the shapes out in two rows of three. The triangle, i = 4, is in column 1 of row 1
        // and starts at (80 + 140, 250 + 120) = (220, 370); its drag ends at (320, 460).
        const QPointF at(80 + (i % 3) * 140, 250 + (i / 3) * 120);
        drag({at, at + QPointF(100, 90)});
    }
    // Set after the strokes, so the wave above keeps its colour; the red pen is what the reader is
    // left with for the pictures that follow.
    drawing->setPenColor(0xFFF44336);
    drawing->switchTool(ToolType::pen);
}

// The translation panel with a finished run (answers put in as the services would give them,
// since screenshots never go on the network), then the clipboard history.
bool saveTranslationPanel(QWidget& window, const QDir& dir, ReaderScreen* reader) {
    SideViewModel* side = reader->sideViewModel();
    side->toggleOutline(0);
    // The first opening starts the module; the cards follow the services of the next one.
    side->toggleROutline(0);
    settle(100);
    auto& controller = TranslatorController::_instance();
    controller.setEnabledServices({QStringLiteral("google"), QStringLiteral("bing"),
                                   QStringLiteral("deeplFree"), QStringLiteral("baidu")});
    // The first call closes the panel and the second opens it again, so the cards are built for
    // the four services just enabled.
    side->toggleROutline(0);
    side->toggleROutline(0);
    settle(300);
    auto* view = reader->findChild<TranslatorView*>();
    if (!view || !view->homePage())
        return false;
    HomePage* home = view->homePage();
    TranslationPage* page = home->translationPage();
    controller.inputController()->setPlainText(
        QStringLiteral("The TikZ package draws pictures inside a TeX document."));
    // The controller's signals are sent from here in the order of a real run: first the status,
    // then the answers, then the failure. One of the four enabled services gets neither an answer
    // nor an error.
    Q_EMIT controller.onStatusChanged(TranslationStatus::translating);
    settle(100);
    Q_EMIT controller.onResultsChanged(
        {{QStringLiteral("google"), QStringLiteral("TikZ 宏包在 TeX 文档中绘制图片。")},
         {QStringLiteral("bing"), QStringLiteral("TikZ 包在 TeX 文档中绘制图片。")}});
    Q_EMIT controller.onServiceFailed(QStringLiteral("baidu"), QStringLiteral("HTTP 401"));
    settle(100);
    bool ok = page && save(window, dir, QStringLiteral("reader-translation"));

    for (const char* text :
         {"pgfmanual.pdf", "\\begin{tikzpicture}\n  \\draw (0,0) -- (1,1);\n\\end{tikzpicture}",
          "Lekto translates the selected text with every enabled service."})
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
    // Switched back below, so the panel is left on the translation page.
    home->showClipboardHistory(true);
    settle(500);
    ok = save(window, dir, QStringLiteral("reader-clipboard-history")) && ok;
    home->showClipboardHistory(false);
    return ok;
}

} // namespace

// The merge screen on two real files from the corpus.
QWidget* mergeSample() {
    const QDir corpus(QStringLiteral(LEKTO_CORPUS_DIR "/real"));
    // The screen is created without a parent and handed to the caller. The function takes no
    // arguments, so it can be given to addTab directly as the builder of the tab.
    auto* merge = new PDFMergeScreen;
    merge->addFiles({corpus.filePath("hyperref.pdf"), corpus.filePath("ctex.pdf")});
    return merge;
}

// Returns the first book with exactly this name, without a file ending, or null; callers use the
// null to skip the pictures that need the book.
BookPtr shelfBook(const QString& name) {
    for (const BookPtr& book : AppScope::dashboardViewModel()->books())
        if (book->name == name)
            return book;
    return nullptr;
}

ReaderScreen* openReader(const BookPtr& book, int page) {
    // Set before the screen is built, because the reader takes its starting page from the book.
    book->lastReadPage = page;
    ReaderScreen* reader = nullptr;
    // The builder writes to a local variable by reference, so it must run before addDocumentTab
    // returns. If it is not run at all, the result is null.
    NewTabbedViewController::_instance()->addDocumentTab(
        [&] { return reader = new ReaderScreen(book); }, book->name, book->path);
    settle(1500);
    return reader;
}

// The reader's notice on a scan of a pgfmanual page, in both themes.
bool saveScanNotice(QWidget& window, const QDir& dir) {
    auto book = std::make_shared<Book>();
    // main has pointed HOME at a temporary folder, so the scan is written there and goes away with
    // it. The book is opened directly and is not added to the shelf.
    book->path = QDir::home().filePath(QStringLiteral("scan.pdf"));
    scanned_pdf::write(QStringLiteral(LEKTO_CORPUS_DIR "/real/pgfmanual.pdf"), {100}, book->path,
                       150);
    book->name = QStringLiteral("scan");
    book->md5 = FileUtils::md5OfFile(book->path).value_or(QString());
    ReaderScreen* reader = openReader(book, 1);
    QDeadlineTimer deadline(30000);
    ScanNoticeBar* bar = nullptr;
    // The comma expression looks the bar up afresh on every turn, as it may be created only some
    // time after the reader opens. The wait ends when the bar is visible or after 30 seconds.
    while (!(bar = reader->findChild<ScanNoticeBar*>(), bar && bar->isVisible()) &&
           !deadline.hasExpired())
        settle(100);
    bool ok = bar && bar->isVisible() && save(window, dir, QStringLiteral("reader-scan-notice"));
    AppTheme::apply(AppTheme::darkTheme);
    ok = save(window, dir, QStringLiteral("reader-scan-notice-dark")) && ok;
    // Back to light, since the pictures taken after this one in main expect the light theme.
    AppTheme::apply(AppTheme::lightTheme);
    return ok;
}

// The page-edit form on a corpus file: page 3 turned and moved to the front, page 6 removed,
// pages 2 and 5 selected and the keyboard on page 5.
void showPageEditSample(PageEditScreen* form) {
    form->selectedFile()->setValue(QStringLiteral(LEKTO_CORPUS_DIR "/real/hyperref.pdf"));
    PageEditViewModel* pages = form->model();
    // Positions count from 0 and follow the current order, so each step has to allow for the ones
    // before it. Position 2 is page 3; once it is moved to the front the order is 3, 1, 2, 4, 5,
    // 6.
    pages->click(2, {});
    pages->rotate(90);
    pages->move(0);
    pages->click(5, {});
    pages->remove();
    // With page 6 removed the order is 3, 1, 2, 4, 5, 7, so positions 2 and 4 are pages 2 and 5.
    // Control adds the second click to the selection instead of replacing it.
    pages->click(2, {});
    pages->click(4, Qt::ControlModifier);
    form->grid()->tile(5)->setFocus();
    settle(1500);
}

// The shelf, the reader with its selection toolbar, search and split panels, the PDF tools
// screens and the settings screen in English, whose longer texts show where labels do not fit:
// run as a second process of its own, as the language is chosen once at start.
bool saveEnglish(const QDir& dir) {
    MyApp window;
    window.showCentred();
    settle(); // the shelf loads after the first frame
    fillShelf();
    waitForCovers(window);
    bool ok = save(window, dir, QStringLiteral("home-shelf-en"));
    if (const BookPtr manual = shelfBook(QStringLiteral("pgfmanual"))) {
        ReaderScreen* reader = openReader(manual, 12);
        settle(1500);
        markPage(reader, 12);
        ok = save(window, dir, QStringLiteral("reader-en")) && ok;
        // Takes the selection away, so that it does not appear in the search picture.
        reader->pdfViewer()->clearSelection();
        ok = saveSearch(window, dir, *reader, QStringLiteral("reader-search-en")) && ok;
        reader->sideViewModel()->toggleOutline(SideViewModel::kSearchPanel);
        reader->readerViewModel()->toggleSplitViewMode();
        settle(500);
        ok = save(window, dir, QStringLiteral("reader-split-en")) && ok;
    }
    auto* tabs = NewTabbedViewController::_instance();
    // The label is translated in the context of PDFToolsScreen, with the Chinese source text as
    // its key; another class or wording would not find the English entry.
    tabs->addTab([] { return new PDFToolsScreen; }, PDFToolsScreen::tr("PDF 工具"));
    ok = save(window, dir, QStringLiteral("PDFToolsScreen-en")) && ok;
    tabs->addTab(mergeSample, PDFMergeScreen::tabLabel());
    ok = save(window, dir, QStringLiteral("PDFMergeScreen-en")) && ok;
    tabs->addTab([] { return PdfToolForms::watermark(); }, PdfToolForm::tr("PDF 水印"));
    ok = save(window, dir, QStringLiteral("PdfToolForm-watermark-en")) && ok;
    PageEditScreen* pageEdit = nullptr;
    tabs->addTab([&] { return pageEdit = new PageEditScreen; }, PageEditScreen::tabLabel());
    showPageEditSample(pageEdit);
    ok = save(window, dir, QStringLiteral("PageEditScreen-en")) && ok;
    SettingsScreen::open();
    ok = save(window, dir, QStringLiteral("SettingsScreen-en")) && ok;
    // Sections are named by their Chinese titles even though the screen is shown in English. Only
    // the names of the pictures carry the -en ending.
    for (const auto& [section, name] :
         {std::pair{QStringLiteral("阅读"), QStringLiteral("SettingsScreen-reading-en")},
          std::pair{QStringLiteral("性能"), QStringLiteral("SettingsScreen-performance-en")},
          std::pair{QStringLiteral("快捷键"), QStringLiteral("SettingsScreen-shortcuts-en")},
          std::pair{ChatSettingsSection::kTitle, QStringLiteral("SettingsScreen-ai-en")},
          std::pair{QStringLiteral("翻译"), QStringLiteral("SettingsScreen-translation-en")}}) {
        SettingsScreen::open(section);
        // Opening a section scrolls to it, so the wait is the length of the scroll plus 200 ms; a
        // shorter one would catch the page in motion.
        settle(SettingsScreen::kScrollDurationMs + 200);
        ok = save(window, dir, name) && ok;
    }
    return ok;
}

int main(int argc, char** argv) {
    // Declared first and so destroyed last, after the window and the application, which may still
    // use the folder while they shut down.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    // On Linux these variables take precedence over HOME when Qt looks for the standard folders,
    // so they have to go for the private home to take effect. It must happen before any settings
    // are read or written.
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qunsetenv(var);
    QApplication app(argc, argv);
    const QString kEnglish = QStringLiteral("--english");
    const bool english = app.arguments().contains(kEnglish);
    if (english) {
        // The language has to be in the store before configureApplication, since it is chosen only
        // once at start. Writing a default AppSettings loses nothing, as this process has just
        // made itself an empty home.
        AppSettings settings;
        settings.language = QStringLiteral("English");
        settings.save();
    }
    MyApp::configureApplication();
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    QDir().mkpath(dir.path());
    // The second process ends here, so it takes only the English pictures and does not start a
    // further process.
    if (english)
        return saveEnglish(dir) ? 0 : 1;

    MyApp window;
    window.showCentred();
    // Has to come before fillShelf, as it shows the shelf without books.
    bool ok = save(window, dir, QStringLiteral("home-empty"));

    fillShelf();
    waitForCovers(window);
    // The call stands to the left of && so that it still runs after an earlier failure: one
    // missing picture does not stop the others, but it does decide the exit code.
    ok = save(window, dir, QStringLiteral("home-shelf")) && ok;

    auto* tabs = NewTabbedViewController::_instance();
    if (const BookPtr manual = shelfBook(QStringLiteral("pgfmanual"))) {
        ReaderScreen* reader = openReader(manual, 12);
        ok = save(window, dir, QStringLiteral("reader")) && ok;
        // Done before markPage, so the colour pictures show a page without marks. The reader comes
        // back on page 12, where markPage needs it.
        ok = savePageColours(window, dir, *reader, QString()) && ok;
        markPage(reader, 12);
        ok = save(window, dir, QStringLiteral("reader-markup")) && ok;
        reader->pdfViewer()->clearSelection();
        reader->readerViewModel()->setDoublePageMode(true);
        reader->sideViewModel()->toggleOutline(0);
        settle(300);
        // Both pages of the row in view: the document-width zoom stop.
        PdfView* view = reader->pdfViewer();
        view->setZoom(view->zoomStops().value(1), std::nullopt);
        settle(1500);
        ok = save(window, dir, QStringLiteral("reader-double-outline")) && ok;
        ok = savePanels(window, dir, *reader) && ok;

        // The chat panel with a short conversation, filled in as if the service had answered.
        reader->sideViewModel()->toggleOutline(0);
        reader->sideViewModel()->toggleROutline(SideViewModel::kChatPanel);
        // Null when the right side shows another panel; the picture is then taken without the
        // conversation.
        if (auto* chat = qobject_cast<AiChatView*>(reader->rightPanel()->currentPanel())) {
            ChatController* conversation = chat->chatController();
            const QDateTime now = QDateTime::currentDateTime();
            conversation->insertMessage(QStringLiteral("user123"), now,
                                        QStringLiteral("TikZ 里的 node 是什么？"), true);
            conversation->insertMessage(
                QStringLiteral("ai_assistant"), now,
                QStringLiteral("**node** 是放在路径上某一点的一段文字或形状，例如：\n\n"
                               "- `\\node at (0,0) {A};` 在原点放一个 A\n"
                               "- 形状由 `draw`、`circle` 等选项决定"),
                true);
            // Typed into the input and not sent, so the composer is shown with a draft.
            chat->composer()->input()->insertPlainText(QStringLiteral("居中是相对什么？"));
        }
        ok = save(window, dir, QStringLiteral("reader-ai-chat")) && ok;

        reader->sideViewModel()->toggleOutline(0);
        reader->readerViewModel()->setDoublePageMode(false);
        settle(500);
        // Leaving double-page mode changes the layout, so the page is brought into view again and
        // given time to load; drawSampleStrokes needs its overlay.
        view->goToPage(12);
        settle(1500);
        drawSampleStrokes(reader, 12);
        ok = save(window, dir, QStringLiteral("reader-drawing")) && ok;
        ok = saveToolbar(*reader, dir, QStringLiteral("reader-toolbar")) && ok;
        ok = saveAnnotationMenu(*reader, dir, QStringLiteral("reader-annotation-menu")) && ok;
        ok = saveExportDialog(*reader, dir, QStringLiteral("reader-export-dialog")) && ok;
        // The underline menu: a pop-up of its own, so it is grabbed alone.
        for (MarkupButton* button : reader->findChildren<MarkupButton*>()) {
            // The button is recognised by its accessible name, so the text here has to follow any
            // change of that wording.
            if (button->accessibleName() != QStringLiteral("下划线"))
                continue;
            button->click();
            settle(200);
            ok = saveGrab(button->markupMenu(), dir, QStringLiteral("reader-underline-menu")) && ok;
            if (button->markupMenu())
                button->markupMenu()->close();
        }
        ok = saveTranslationPanel(window, dir, reader) && ok;
        ok = saveScanNotice(window, dir) && ok;
    }
    // Static, so the commented copy still exists when the dark theme's pictures are taken from the
    // same tab at the end.
    static QTemporaryDir commentedDir;
    ReaderScreen* commented = nullptr;
    int commentedTab = -1;
    if (const QString path = writeCommentedSample(QDir(commentedDir.path())); !path.isEmpty()) {
        auto book = std::make_shared<Book>();
        book->path = path;
        book->name = QStringLiteral("hyperref-comments");
        book->md5 = FileUtils::md5OfFile(path).value_or(QString());
        commented = openReader(book, 1);
        // The tab just opened is the last one. This index and pageEditTab stay right only as long
        // as later tabs are added at the end and none before them is closed or moved.
        commentedTab = tabs->controller()->count() - 1;
        ok = commented && saveComments(window, dir, *commented, QString()) && ok;
    }
    tabs->addTab([] { return new QLabel(QStringLiteral("第二个标签")); },
                 QStringLiteral("示例文档"));
    ok = save(window, dir, QStringLiteral("second-tab")) && ok;

    tabs->addTab([] { return new PDFToolsScreen; }, QStringLiteral("PDF 工具"));
    ok = save(window, dir, QStringLiteral("PDFToolsScreen")) && ok;
    // The forms on real files from the corpus.
    const QDir corpus(QStringLiteral(LEKTO_CORPUS_DIR "/real"));
    tabs->addTab(mergeSample, PDFMergeScreen::tabLabel());
    ok = save(window, dir, QStringLiteral("PDFMergeScreen")) && ok;
    PDFExtractScreen* extract = nullptr;
    tabs->addTab([&] { return extract = new PDFExtractScreen; }, PDFExtractScreen::tabLabel());
    extract->selectedFile()->setValue(corpus.filePath("hyperref.pdf"));
    // The range text and the ticks below name the same pages: "2,4-5" is 2, 4 and 5. Tiles count
    // from 0, so page 2 is tile 1. The file is set first and given time, because the tiles must
    // exist before they are ticked.
    extract->pageRange()->setText(QStringLiteral("2,4-5"));
    settle(300);
    for (int page : {2, 4, 5})
        extract->tiles()[page - 1]->setChecked(true);
    settle(1500);
    ok = save(window, dir, QStringLiteral("PDFExtractScreen")) && ok;
    PageEditScreen* pageEdit = nullptr;
    tabs->addTab([&] { return pageEdit = new PageEditScreen; }, PageEditScreen::tabLabel());
    const int pageEditTab = tabs->controller()->count() - 1;
    showPageEditSample(pageEdit);
    ok = save(window, dir, QStringLiteral("PageEditScreen")) && ok;
    tabs->addTab([] { return PdfToolForms::watermark(); }, QStringLiteral("PDF 水印"));
    ok = save(window, dir, QStringLiteral("PdfToolForm-watermark")) && ok;
    SettingsScreen::open();
    ok = save(window, dir, QStringLiteral("SettingsScreen")) && ok;
    SettingsScreen::open(ChatSettingsSection::kTitle);
    settle(SettingsScreen::kScrollDurationMs + 200);
    ok = save(window, dir, QStringLiteral("SettingsScreen-ai")) && ok;
    SettingsScreen::open(QStringLiteral("翻译"));
    settle(SettingsScreen::kScrollDurationMs + 200);
    ok = save(window, dir, QStringLiteral("SettingsScreen-translation")) && ok;

    // The same screens in the dark theme, switched while they are open.
    AppTheme::apply(AppTheme::darkTheme);
    SettingsScreen::open(QStringLiteral("常规"));
    settle(SettingsScreen::kScrollDurationMs + 200);
    ok = save(window, dir, QStringLiteral("SettingsScreen-dark")) && ok;
    tabs->controller()->select(pageEditTab);
    settle(300);
    ok = save(window, dir, QStringLiteral("PageEditScreen-dark")) && ok;
    tabs->controller()->select(0);
    ok = save(window, dir, QStringLiteral("home-shelf-dark")) && ok;
    // Tab 0 is the home screen. Tab 1 is the reader only if pgfmanual was on the shelf, as it was
    // then the first tab to be opened, so the same condition is tested again.
    if (tabs->controller()->count() > 1 && shelfBook(QStringLiteral("pgfmanual"))) {
        tabs->controller()->select(1); // the reader
        settle(500);
        ok = save(window, dir, QStringLiteral("reader-dark")) && ok;
        // The earlier reader pointer is out of scope here, so the screen is fetched from the tab,
        // and the cast makes sure that it is a reader.
        if (auto* reader = qobject_cast<ReaderScreen*>(tabs->controller()->tabs()[1].content)) {
            ok = saveToolbar(*reader, dir, QStringLiteral("reader-toolbar-dark")) && ok;
            ok = saveAnnotationMenu(*reader, dir, QStringLiteral("reader-annotation-menu-dark")) &&
                 ok;
            ok = saveExportDialog(*reader, dir, QStringLiteral("reader-export-dialog-dark")) && ok;
            ok = saveSearch(window, dir, *reader, QStringLiteral("reader-search-dark")) && ok;
            ok = savePageColours(window, dir, *reader, QStringLiteral("-dark")) && ok;
        }
    }
    // commentedTab holds a real index only when commented is set, so this test guards both.
    if (commented) {
        tabs->controller()->select(commentedTab);
        settle(500);
        ok = saveComments(window, dir, *commented, QStringLiteral("-dark")) && ok;
    }
    // Waits for the second process to finish. A process that cannot start or crashes gives a
    // negative result, so it counts as a failure just like exit code 1. The folder goes first
    // because the child reads it from argv[1].
    ok = QProcess::execute(QCoreApplication::applicationFilePath(), {dir.path(), kEnglish}) == 0 &&
         ok;
    return ok ? 0 : 1;
}
