// The "PDF OCR" form driven as a user drives it, on a scan of a corpus page.
#include "ui/pdftools/path_chooser_field.h"
#include "ui/pdftools/pdf_tool_form.h"
#include "ui/pdftools/pdf_tool_forms.h"
#include "ui/pdftools/tool_result_bar.h"
#include "ui/pdftools/widget_driver.h"
#include "ui/viewer/widgets/password_dialog.h"

#include "ocr/ocr_engine.h"
#include "pdf/pdf_document.h"
#include "support/scanned_pdf.h"
#include "support/test_paths.h"
#include "support/word_accuracy.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Page numbers count from 1 where text is read, so this is the hundredth page of the manual.
constexpr int kPage = 100; // prose
const QString kManual = QStringLiteral("real/pgfmanual.pdf");

// One run of the form. Runs with an `error` must stop before any work starts; the others must
// finish and produce a readable file.
struct OcrFormRun {
    const char* name;
    bool locked;
    std::function<void(PdfToolForm*)> setOptions;
    // Without a value the run expects no dialog at all, which differs from an empty string, where
    // the dialog appears and is cancelled.
    std::optional<QString> password; // typed into the password dialog; empty: "取消"
    QString error;                   // the message the form shows instead of a result
};

class PdfOcrFormTest : public testing::TestWithParam<OcrFormRun> {
protected:
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        scan = QDir(dir->path()).filePath("scan.pdf");
        // Writes a scan of two pages: the first is expected to yield no text, and the second shows
        // the manual's page kPage.
        scanned_pdf::write(test_paths::corpus(kManual), {0, kPage}, scan);
        locked = QDir(dir->path()).filePath("locked.pdf");
        // The same scan encrypted, so the locked runs differ from the others only in needing
        // "secret".
        pdftools::encrypt(scan, "secret", {}, {}, {locked});
    }
    static void TearDownTestSuite() { delete dir; }

    static inline QTemporaryDir* dir = nullptr;
    static inline QString scan, locked;
};

// Answers the password dialog as soon as it shows (it shows inside the click, in its own loop).
class PasswordAnswer : public QObject {
public:
    explicit PasswordAnswer(std::optional<QString> password)
        : _password(std::move(password)) {
        // Polls every 10 ms. Timers still fire in the dialog's own event loop, which is what lets
        // the answer arrive while the click has not yet returned.
        _timer.setInterval(10);
        connect(&_timer, &QTimer::timeout, this, &PasswordAnswer::_answer);
        _timer.start();
    }
    bool answered() const { return _answered; }

private:
    void _answer() {
        // The cast gives null when there is no modal window or it is of another kind; the timer
        // then simply tries again.
        auto* dialog = qobject_cast<PasswordDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the button is clicked, so the dialog is answered once.
        _timer.stop();
        _answered = true;
        // A missing and an empty password both cancel, so an unexpected dialog cannot block the
        // test; the check on answered() reports it instead.
        if (_password && !_password->isEmpty()) {
            dialog->field()->setText(*_password);
            dialog->openButton()->click();
        } else {
            dialog->cancelButton()->click();
        }
    }
    std::optional<QString> _password;
    QTimer _timer;
    bool _answered = false;
};

} // namespace

// Every installed language is offered, Chinese and English checked; the run writes
// "<name>_OCR.pdf" whose scanned page reads as the printed one, and asks for the password of an
// encrypted scan.
TEST_P(PdfOcrFormTest, RunsFromTheForm) {
    const OcrFormRun& run = GetParam();
    QTemporaryDir out;
    std::unique_ptr<PdfToolForm> form(PdfToolForms::ocr());
    form->resize(1100, 700);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QList<QCheckBox*> boxes = form->findChildren<QCheckBox*>();
    for (const QString& language : OcrEngine::installedLanguages()) {
        // Chinese and English have display names; another language is listed under its own code.
        const QString name = language == "chi_sim" ? "中文"
                             : language == "eng"   ? "English"
                                                   : language;
        auto* box = WidgetDriver::find<QCheckBox>(form.get(), name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        EXPECT_EQ(box->isChecked(), language == "chi_sim" || language == "eng");
    }
    // Setting the source also fills in the output name, which the next line checks: "scan.pdf"
    // becomes "scan_OCR.pdf".
    form->source()->setValue(run.locked ? locked : scan);
    EXPECT_EQ(form->outputName()->text(), run.locked ? "locked_OCR.pdf" : "scan_OCR.pdf");
    form->saveLocation()->setValue(out.path());
    if (run.setOptions)
        run.setOptions(form.get());
    // Must exist before the start button is clicked, because that click does not return until the
    // password dialog is closed.
    PasswordAnswer answer(run.password);

    QSignalSpy finished(form->runner(), &PdfToolRunner::finished);
    WidgetDriver::click(form->startButton());
    EXPECT_EQ(answer.answered(), run.locked); // asked for the password only when it is needed
    // These runs are refused within the click, so there is no finished signal to wait for, and
    // nothing may have been written to the output folder.
    if (!run.error.isEmpty()) {
        EXPECT_FALSE(form->runner()->isRunning());
        EXPECT_EQ(form->resultBar()->message(), run.error);
        EXPECT_TRUE(QDir(out.path()).isEmpty());
        return;
    }
    ASSERT_TRUE(finished.wait(240000));
    ASSERT_TRUE(finished.first().at(0).toBool()) << finished.first().at(1).toString().toStdString();
    const QString output = QDir(out.path()).filePath(form->outputName()->text());
    const QString reference =
        PdfDocument::open(test_paths::corpus(kManual))->pageText(kPage)->text();
    // The output of an encrypted scan is opened with the same password; for the other runs
    // value_or supplies an empty one.
    const auto doc = PdfDocument::open(output, run.password.value_or(QString()));
    // Page 2 of the output is the scan of kPage, so its recognised text is compared with the text
    // stored in the manual. Recognition is not exact, hence 95% rather than equality.
    EXPECT_GE(word_accuracy::accuracy(reference, doc->pageText(2)->text()), 0.95);
    EXPECT_TRUE(doc->pageText(1)->text().trimmed().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PdfOcrFormTest,
    testing::Values(
        OcrFormRun{"defaults", false, {}, std::nullopt, {}},
        OcrFormRun{"page range",
                   false,
                   [](PdfToolForm* f) {
                       // The radio button and the text field share one name, so the widget type
                       // passed to find tells them apart.
                       WidgetDriver::click(WidgetDriver::find<QRadioButton>(f, "页码范围"));
                       WidgetDriver::find<QLineEdit>(f, "页码范围")->setText("2");
                   },
                   std::nullopt,
                   {}},
        OcrFormRun{"range beyond the pages", false,
                   [](PdfToolForm* f) {
                       // The scan has 2 pages, so 3 is the first number out of range.
                       WidgetDriver::click(WidgetDriver::find<QRadioButton>(f, "页码范围"));
                       WidgetDriver::find<QLineEdit>(f, "页码范围")->setText("3");
                   },
                   std::nullopt, "页码超出范围: 3（共 2 页）"},
        OcrFormRun{"no language", false,
                   [](PdfToolForm* f) {
                       // Clears every check box in the form, including the languages checked by
                       // default.
                       for (QCheckBox* box : f->findChildren<QCheckBox*>())
                           box->setChecked(false);
                   },
                   std::nullopt, "请选择识别语言"},
        OcrFormRun{"encrypted", true, {}, QStringLiteral("secret"), {}},
        OcrFormRun{"encrypted, password refused", true, {}, QString(), "需要密码才能识别此文件"}),
    [](const testing::TestParamInfo<OcrFormRun>& test) {
        // GoogleTest accepts only letters, digits and underscores here, so each run of other
        // characters becomes one underscore: "encrypted, password refused" turns into
        // "encrypted_password_refused". The results must stay unique.
        QString name = test.param.name;
        return name.replace(QRegularExpression("[^A-Za-z]+"), "_").toStdString();
    });
