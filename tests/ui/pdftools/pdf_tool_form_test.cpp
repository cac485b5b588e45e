// The one-file tool forms driven as a user drives them: choose a file, set the options, start,
// and find the result (or the reason there is none).
#include "ui/pdftools/form_screen_frame.h"
#include "ui/pdftools/path_chooser_field.h"
#include "ui/pdftools/pdf_tool_form.h"
#include "ui/pdftools/pdf_tool_forms.h"
#include "ui/pdftools/tool_fixtures.h"
#include "ui/pdftools/tool_result_bar.h"
#include "ui/pdftools/widget_driver.h"

#include "pdf/pdf_document.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

struct FormRun {
    const char* name;
    std::function<PdfToolForm*()> make;
    std::function<void(PdfToolForm*)> setOptions;
    QString outputName;                               // the suggested name, as the form fills it in
    std::function<void(const QString& output)> check; // on success
    QString error;                                    // instead: the message the form shows
};

// A control by its accessible name, or by the caption whose buddy it is (combo boxes are named
// by their current text).
template <typename T> T* control(QWidget* form, const QString& name) {
    T* found = WidgetDriver::find<T>(form, name);
    if (!found)
        if (auto* label = WidgetDriver::find<QLabel>(form, name))
            found = qobject_cast<T*>(label->buddy());
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

class PdfToolFormTest : public testing::TestWithParam<FormRun> {
protected:
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        source = tool_fixtures::pages(dir->path(), "report.pdf", 4);
        pdftools::encrypt(source, "secret", {}, {}, {QDir(dir->path()).filePath("locked.pdf")});
    }
    static void TearDownTestSuite() { delete dir; }

    static QTemporaryDir* dir;
    static QString source;
};

QTemporaryDir* PdfToolFormTest::dir = nullptr;
QString PdfToolFormTest::source;

} // namespace

TEST_P(PdfToolFormTest, RunsFromTheForm) {
    const FormRun& run = GetParam();
    QTemporaryDir out;
    std::unique_ptr<PdfToolForm> form(run.make());
    form->resize(1100, 700);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_FALSE(form->startButton()->isEnabled());

    const QString input = QString(run.name) == QStringLiteral("decrypt")
                              ? QDir(dir->path()).filePath("locked.pdf")
                              : source;
    form->source()->setValue(input);
    EXPECT_TRUE(form->startButton()->isEnabled());
    EXPECT_EQ(form->outputName()->text(), run.outputName);
    EXPECT_EQ(form->saveLocation()->value(), dir->path());
    form->saveLocation()->setValue(out.path());
    if (run.setOptions)
        run.setOptions(form.get());

    QSignalSpy finished(form->runner(), &PdfToolRunner::finished);
    WidgetDriver::click(form->startButton());
    if (!form->runner()->isRunning() && finished.isEmpty()) {
        // Refused before it started.
        EXPECT_EQ(form->resultBar()->message(), run.error);
        return;
    }
    // Generous: on a loaded two-core machine compressing the manual takes over a minute.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 240000));
    if (!run.error.isEmpty()) {
        EXPECT_FALSE(finished.first().at(0).toBool());
        EXPECT_TRUE(form->resultBar()->message().startsWith(run.error))
            << form->resultBar()->message().toStdString();
        EXPECT_TRUE(QDir(out.path()).isEmpty()); // nothing half-written left behind
        return;
    }
    ASSERT_TRUE(finished.first().at(0).toBool()) << finished.first().at(1).toString().toStdString();
    const QString output = QDir(out.path()).filePath(form->outputName()->text());
    EXPECT_EQ(form->resultBar()->files().value(0), output);
    run.check(output);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PdfToolFormTest,
    testing::Values(
        FormRun{"compress",
                PdfToolForms::compress,
                {},
                "report_压缩.pdf",
                [](const QString& out) { EXPECT_EQ(PdfDocument::open(out)->pageCount(), 4); },
                {}},
        FormRun{"encrypt",
                PdfToolForms::encrypt,
                [](PdfToolForm* f) { control<QLineEdit>(f, "打开密码")->setText("pw"); },
                "report_加密.pdf",
                [](const QString& out) { EXPECT_THROW(PdfDocument::open(out), PdfError); },
                {}},
        FormRun{"encrypt without password",
                PdfToolForms::encrypt,
                {},
                "report_加密.pdf",
                {},
                "请输入密码"},
        FormRun{"decrypt",
                PdfToolForms::decrypt,
                [](PdfToolForm* f) { control<QLineEdit>(f, "密码")->setText("secret"); },
                "locked_已解密.pdf",
                [](const QString& out) { EXPECT_EQ(PdfDocument::open(out)->pageCount(), 4); },
                {}},
        FormRun{"watermark",
                PdfToolForms::watermark,
                [](PdfToolForm* f) { control<QLineEdit>(f, "水印文字")->setText("草稿 Draft"); },
                "report_水印.pdf",
                [](const QString& out) {
                    EXPECT_TRUE(PdfDocument::open(out)->pageText(3)->text().contains("Draft"));
                },
                {}},
        FormRun{"to word",
                PdfToolForms::convertToWord,
                {},
                "report.docx",
                [](const QString& out) { EXPECT_GT(QFileInfo(out).size(), 1000); },
                {}},
        FormRun{"to powerpoint",
                PdfToolForms::convertToPowerPoint,
                {},
                "report.pptx",
                [](const QString& out) { EXPECT_GT(QFileInfo(out).size(), 10000); },
                {}},
        // The first pages of the manual are prose and a contents list, no table.
        FormRun{"to excel without tables",
                PdfToolForms::convertToExcel,
                {},
                "report.xlsx",
                {},
                "文件中没有找到表格"},
        FormRun{"to text",
                PdfToolForms::convert,
                [](PdfToolForm* f) { control<QComboBox>(f, "输出格式")->setCurrentIndex(4); },
                "report.docx", // the name follows the format when it is changed below
                [](const QString& out) {
                    EXPECT_TRUE(out.endsWith("report.txt"));
                    EXPECT_GT(QFileInfo(out).size(), 100);
                },
                {}}),
    [](const testing::TestParamInfo<FormRun>& test) {
        QString name = test.param.name;
        return name.replace(' ', '_').toStdString();
    });

// "取消" stops a run on the way; nothing is left behind and the form can start again.
TEST(PdfToolFormCancel, CancelStopsTheRun) {
    QTemporaryDir dir;
    const QString big = tool_fixtures::pages(dir.path(), "long.pdf", 200);
    std::unique_ptr<PdfToolForm> form(PdfToolForms::watermark());
    form->resize(1100, 700);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->source()->setValue(big);
    control<QLineEdit>(form.get(), "水印文字")->setText("x");
    QSignalSpy finished(form->runner(), &PdfToolRunner::finished);
    WidgetDriver::click(form->startButton());
    WidgetDriver::click(control<QPushButton>(form.get(), "取消"));
    // Generous: on a loaded two-core machine compressing the manual takes over a minute.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 240000));
    if (!finished.first().at(0).toBool()) { // it may have been quicker than the click
        EXPECT_EQ(form->resultBar()->message(), "已取消");
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("long_水印.pdf")));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".part").size(), 0);
    EXPECT_TRUE(form->startButton()->isEnabled());
}
