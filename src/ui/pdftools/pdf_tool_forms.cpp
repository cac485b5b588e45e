/*
 * Builds the option forms for compressing, encrypting, decrypting, watermarking, converting and
 * recognizing text in a PDF. Each builder creates a PdfToolForm, stacks its controls in the
 * options layout and installs a job factory. The factory reads the controls when the user starts a
 * run, refuses bad input by setting an error and returning an empty job, and otherwise copies the
 * values into a closure for the runner. The closures hold values rather than widgets, because Qt
 * widgets may be used only on the GUI thread. Where a success note needs facts about the run,
 * factory and note share them through a shared_ptr.
 */
#include "ui/pdftools/pdf_tool_forms.h"

#include "ocr/ocr_engine.h"
#include "ocr/pdf_ocr.h"
#include "pdf/pdf_document.h"
#include "pdf/tools/page_selection.h"
#include "pdf/tools/pdf_tools.h"
#include "ui/common/icons.h"
#include "ui/pdftools/form_style.h"
#include "ui/pdftools/pdf_tool_form.h"
#include "ui/viewer/widgets/password_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <memory>

using namespace pdftools;

namespace PdfToolForms {

namespace {

// A caption above a control, the control named by its caption for screen readers.
template <typename Control>
Control* addRow(PdfToolForm* form, const QString& caption, Control* control) {
    QLabel* label = FormStyle::label(caption, 14, form);
    // Screen readers on Linux name a combo box by its current text and find the caption
    // through the label's buddy relation; other controls carry the caption as their name.
    label->setBuddy(control);
    form->optionsLayout()->addWidget(label);
    control->setAccessibleName(caption);
    form->optionsLayout()->addWidget(control);
    // The control comes back with its own type, so callers can go on to set ranges and values on
    // it.
    return control;
}

QLineEdit* passwordField(PdfToolForm* form, const QString& caption, const QString& hint) {
    // The echo mode only masks what is shown; text() still gives the job factories the characters
    // as typed.
    QLineEdit* field = FormStyle::textField(hint, caption, form);
    field->setEchoMode(QLineEdit::Password);
    return addRow(form, caption, field);
}

QComboBox* choices(PdfToolForm* form, const QString& caption, const QStringList& items) {
    // Callers use the current index of this box as an enum value or a list position, so the order
    // of the items carries meaning.
    auto* box = new QComboBox(form);
    box->addItems(items);
    return addRow(form, caption, box);
}

QString megabytes(qint64 bytes) {
    // The divisor is 1024 * 1024 as a double, which keeps the fraction: 1572864 bytes give "1.50
    // MB".
    return QString::number(bytes / 1048576.0, 'f', 2) + QStringLiteral(" MB");
}

// Turns work that returns nothing into a job that reports its one output file. The path is
// reported only once the work has returned, so an exception thrown by the work leaves without it.
PdfToolRunner::Job single(std::function<void(const Progress&)> work, const QString& path) {
    return [work = std::move(work), path](const Progress& progress) {
        work(progress);
        return QStringList{path};
    };
}

} // namespace

PdfToolForm* compress() {
    auto* form =
        new PdfToolForm({PdfToolForm::tr("PDF 压缩"), Icons::compress, PdfToolForm::tr("PDF 压缩"),
                         PdfToolForm::tr("开始压缩"), PdfToolForm::tr("_压缩")});
    QComboBox* level =
        choices(form, PdfToolForm::tr("压缩级别"),
                {PdfToolForm::tr("轻度"), PdfToolForm::tr("标准"), PdfToolForm::tr("强力")});
    // Index 1 is "标准", the middle level.
    level->setCurrentIndex(1);
    form->optionsLayout()->addWidget(
        FormStyle::label(PdfToolForm::tr("强力压缩会把高于 150 dpi 的图像缩小并存为 JPEG"), 12,
                         &FormStyle::mutedColor, form));
    // What the run that is reported found; written on the worker before it reports.
    auto result = std::make_shared<CompressResult>();
    // The level is read here, as the job is made, so moving the box during a run does not affect
    // that run. The index is cast straight to CompressLevel, so the items must stay in the order
    // of the enum's values.
    form->setJobFactory([level, result](const QString& source, const Output& output, QString*) {
        const auto chosen = CompressLevel(level->currentIndex());
        // The closure copies the shared_ptr, not the result, so what it writes is seen by the
        // success note and stays alive as long as either needs it.
        return single(
            [=](const Progress& p) { *result = pdftools::compress(source, chosen, output, p); },
            output.path);
    });
    form->setSuccessNote([result](const QString&, const QStringList&) {
        // A file that could not be made smaller gets a plain statement instead of two sizes.
        if (result->alreadyCompact)
            return PdfToolForm::tr("文件已无法再压缩");
        // With 5242880 bytes before and 2097152 after, the line reads "5.00 MB → 2.00 MB".
        return PdfToolForm::tr("大小：%1 → %2")
            .arg(megabytes(result->sizeBefore), megabytes(result->sizeAfter));
    });
    return form;
}

PdfToolForm* encrypt() {
    auto* form =
        new PdfToolForm({PdfToolForm::tr("PDF 加密"), Icons::lock, PdfToolForm::tr("PDF 加密"),
                         PdfToolForm::tr("开始加密"), PdfToolForm::tr("_加密")});
    QLineEdit* user =
        passwordField(form, PdfToolForm::tr("打开密码"), PdfToolForm::tr("打开文件时需要的密码"));
    QLineEdit* owner = passwordField(form, PdfToolForm::tr("权限密码"),
                                     PdfToolForm::tr("修改权限时需要的密码（可留空）"));
    QList<QCheckBox*> allowed;
    // The job factory picks these boxes by index, 0 to 3, and passes them to Permissions by
    // position. Moving or inserting a text here must be matched there, or a box would grant a
    // different permission from the one it names.
    for (const QString& text : {PdfToolForm::tr("允许打印"), PdfToolForm::tr("允许复制内容"),
                                PdfToolForm::tr("允许修改"), PdfToolForm::tr("允许添加注释")}) {
        auto* box = FormStyle::checkBox(text, form);
        box->setChecked(true);
        form->optionsLayout()->addWidget(box);
        allowed.append(box);
    }
    // Whether the run that is reported made the owner password up.
    auto madeUp = std::make_shared<bool>(false);
    form->setJobFactory([user, owner, allowed, madeUp](const QString& source, const Output& output,
                                                       QString* error) -> PdfToolRunner::Job {
        // One password of either kind is enough; the run is refused only when both fields are
        // empty.
        if (user->text().isEmpty() && owner->text().isEmpty()) {
            *error = PdfToolForm::tr("请输入密码");
            return {};
        }
        const Permissions permissions{allowed[0]->isChecked(), allowed[1]->isChecked(),
                                      allowed[2]->isChecked(), allowed[3]->isChecked()};
        // The passwords are copied now, so later typing in the fields does not reach a run in
        // progress. The flag for the note is also set here, before the run starts, from the same
        // owner password and permissions that the run will use.
        const QString userPassword = user->text(), ownerPassword = owner->text();
        *madeUp = ownerPasswordMadeUp(ownerPassword, permissions);
        return single(
            [=](const Progress& p) {
                pdftools::encrypt(source, userPassword, ownerPassword, permissions, output, p);
            },
            output.path);
    });
    form->setSuccessNote([madeUp](const QString&, const QStringList&) {
        // When the flag is false the note is an empty text, which the form still passes to the
        // result bar, because it checks only that a note function is set.
        return *madeUp ? PdfToolForm::tr("未填写权限密码，已设置一个随机的权限密码，"
                                         "所选限制在其他阅读器中同样有效")
                       : QString();
    });
    return form;
}

PdfToolForm* decrypt() {
    auto* form =
        new PdfToolForm({PdfToolForm::tr("PDF 解密"), Icons::lockOpen, PdfToolForm::tr("PDF 解密"),
                         PdfToolForm::tr("开始解密"), PdfToolForm::tr("_已解密")});
    QLineEdit* password =
        passwordField(form, PdfToolForm::tr("密码"), PdfToolForm::tr("文件的密码"));
    form->setJobFactory([password](const QString& source, const Output& output, QString*) {
        // The text goes on exactly as typed; unlike the encrypt form, this one does not reject an
        // empty field.
        const QString secret = password->text();
        return single([=](const Progress& p) { pdftools::decrypt(source, secret, output, p); },
                      output.path);
    });
    return form;
}

PdfToolForm* watermark() {
    auto* form = new PdfToolForm({PdfToolForm::tr("PDF 水印"), Icons::brandingWatermark,
                                  PdfToolForm::tr("PDF 水印"), PdfToolForm::tr("添加水印"),
                                  PdfToolForm::tr("_水印")});
    QLineEdit* text = addRow(
        form, PdfToolForm::tr("水印文字"),
        FormStyle::textField(PdfToolForm::tr("如：机密"), PdfToolForm::tr("水印文字"), form));
    // The line edit itself enforces the limit, for typed and pasted text alike, so the factory
    // does not check the length.
    text->setMaxLength(kMaxWatermarkLength);
    auto* size = addRow(form, PdfToolForm::tr("字号"), new QSpinBox(form));
    size->setRange(4, 400);
    size->setValue(48);
    // Names and colours are kept in pairs so that the index in the box also finds the colour:
    // index 1 shows "红色" and gives QColor(211, 47, 47).
    const QList<std::pair<QString, QColor>> colours = {
        {PdfToolForm::tr("灰色"), QColor(128, 128, 128)},
        {PdfToolForm::tr("红色"), QColor(211, 47, 47)},
        {PdfToolForm::tr("蓝色"), QColor(25, 118, 210)},
        {PdfToolForm::tr("黑色"), QColor(0, 0, 0)}};
    QStringList colourNames;
    for (const auto& [name, colour] : colours)
        colourNames.append(name);
    QComboBox* colour = choices(form, PdfToolForm::tr("颜色"), colourNames);
    auto* opacity = addRow(form, PdfToolForm::tr("不透明度"), new QDoubleSpinBox(form));
    // The lower bound is above zero, so the mark cannot be set fully transparent.
    opacity->setRange(0.05, 1.0);
    opacity->setSingleStep(0.05);
    opacity->setValue(0.3);
    auto* angle = addRow(form, PdfToolForm::tr("角度"), new QSpinBox(form));
    angle->setRange(-180, 180);
    angle->setValue(45);
    angle->setSuffix(QStringLiteral("°"));
    // The index is cast to WatermarkPosition in the factory, so these items must follow the order
    // of that enum.
    QComboBox* position =
        choices(form, PdfToolForm::tr("位置"),
                {PdfToolForm::tr("居中"), PdfToolForm::tr("左上"), PdfToolForm::tr("右上"),
                 PdfToolForm::tr("左下"), PdfToolForm::tr("右下")});
    // Everything is captured by value because the factory runs long after this function has
    // returned. That copies the colour list, while the controls are copied as pointers and are
    // read afresh on each run.
    form->setJobFactory(
        [=](const QString& source, const Output& output, QString* error) -> PdfToolRunner::Job {
            Watermark mark;
            mark.text = text->text();
            // Trimming serves only this test. A text of spaces alone is refused, but spaces around
            // real text stay in the mark.
            if (mark.text.trimmed().isEmpty()) {
                *error = PdfToolForm::tr("请输入水印文字");
                return {};
            }
            mark.fontSize = size->value();
            mark.color = colours[colour->currentIndex()].second;
            mark.opacity = opacity->value();
            mark.angle = angle->value();
            mark.position = WatermarkPosition(position->currentIndex());
            return single([=](const Progress& p) { pdftools::watermark(source, mark, output, p); },
                          output.path);
        });
    return form;
}

namespace {

// Ties an entry of the format box to the format passed to the conversion and the extension given
// to the output name.
struct FormatChoice {
    QString label;
    ConvertFormat format;
    QString extension;
};

PdfToolForm* convertForm(const QString& tab, char16_t icon, const QList<FormatChoice>& formats) {
    // The tab label doubles as the title, and the suffix is empty because the new extension
    // already tells the names apart: "report.pdf" suggests "report.docx".
    auto* form = new PdfToolForm({tab, icon, tab, PdfToolForm::tr("开始转换"), QString()});
    QStringList labels;
    for (const FormatChoice& f : formats)
        labels.append(f.label);
    QComboBox* format = choices(form, PdfToolForm::tr("输出格式"), labels);
    // With a single format the box stays visible to show it but cannot be changed.
    format->setEnabled(formats.size() > 1);
    auto* dpi = addRow(form, PdfToolForm::tr("分辨率"), new QSpinBox(form));
    // The range has to be set before the value: a QSpinBox stops at 99 by default and would cut
    // 150 down to that.
    dpi->setRange(36, 600);
    dpi->setValue(150);
    dpi->setSuffix(QStringLiteral(" dpi"));
    // Keeps the output name and the resolution box in step with the format. It holds its own copy
    // of the list, since it is called again on later changes, when the caller's list is gone.
    const auto follow = [form, format, dpi, formats] {
        const FormatChoice& chosen = formats[format->currentIndex()];
        form->setOutputExtension(chosen.extension);
        // The resolution can be edited only for the two image formats.
        dpi->setEnabled(chosen.format == ConvertFormat::png ||
                        chosen.format == ConvertFormat::jpeg);
    };
    // Passing the form as context ends the connection when the form is destroyed, so the captured
    // pointer is not used after that.
    QObject::connect(format, &QComboBox::currentIndexChanged, form, follow);
    // The box took its first index before the connection existed, so the first update is made by
    // hand. Without it the extension would stay "pdf" until the user changed the format.
    follow();
    form->setJobFactory(
        [format, dpi, formats](const QString& source, const Output& output, QString*) {
            const ConvertFormat chosen = formats[format->currentIndex()].format;
            const int resolution = dpi->value();
            // The file list comes from the conversion itself instead of from single(), because the
            // image formats write one picture per page and so can yield several files.
            return PdfToolRunner::Job([=](const Progress& p) {
                return pdftools::convert(source, chosen, output, resolution, p);
            });
        });
    return form;
}

} // namespace

PdfToolForm* convert() {
    // The first entry is the one selected at the start, so this form opens on docx with the
    // resolution disabled.
    return convertForm(
        PdfToolForm::tr("PDF 转换"), Icons::swapHoriz,
        {{PdfToolForm::tr("Word 文档 (.docx)"), ConvertFormat::docx, QStringLiteral("docx")},
         {PdfToolForm::tr("OpenDocument 文本 (.odt)"), ConvertFormat::odt, QStringLiteral("odt")},
         {PdfToolForm::tr("PNG 图像（每页一张）"), ConvertFormat::png, QStringLiteral("png")},
         {PdfToolForm::tr("JPEG 图像（每页一张）"), ConvertFormat::jpeg, QStringLiteral("jpg")},
         {PdfToolForm::tr("纯文本 (.txt)"), ConvertFormat::text, QStringLiteral("txt")}});
}

PdfToolForm* convertToWord() {
    // A list of one entry locks the format box, and as docx is not an image format the resolution
    // stays disabled too.
    return convertForm(
        PdfToolForm::tr("PDF 转 Word"), Icons::description,
        {{PdfToolForm::tr("Word 文档 (.docx)"), ConvertFormat::docx, QStringLiteral("docx")}});
}

PdfToolForm* convertToExcel() {
    return convertForm(
        PdfToolForm::tr("PDF 转 Excel"), Icons::tableChart,
        {{PdfToolForm::tr("Excel 工作簿 (.xlsx)"), ConvertFormat::xlsx, QStringLiteral("xlsx")}});
}

PdfToolForm* convertToPowerPoint() {
    return convertForm(PdfToolForm::tr("PDF 转 PPT"), Icons::slideshow,
                       {{PdfToolForm::tr("PowerPoint 演示文稿 (.pptx)"), ConvertFormat::pptx,
                         QStringLiteral("pptx")}});
}

namespace {

// How the form names a recognition language; a language without a name here shows its code.
QString languageName(const QString& code) {
    if (code == QLatin1String("chi_sim"))
        return PdfToolForm::tr("中文");
    if (code == QLatin1String("chi_tra"))
        return PdfToolForm::tr("繁体中文");
    if (code == QLatin1String("eng"))
        return QStringLiteral("English");
    return code;
}

// The password of an encrypted source, asked until it opens the file; nothing when the file
// needs none. False when the user gave up or the file cannot be opened (`error` says why).
bool askPasswordIfNeeded(QWidget* parent, const QString& source, QString* password,
                         QString* error) {
    // The flag is false for the first prompt and true for each later one, so the dialog is told of
    // a wrong password only after the user has entered one. If the first entry fails and the
    // second opens the file, the dialog is shown twice, with false and then true.
    for (bool wrong = false;; wrong = true) {
        try {
            // The document is opened just to test the password and the result is dropped. The
            // first attempt uses whatever the caller passed in, before any dialog appears.
            PdfDocument::open(source, *password);
            return true;
        } catch (const PdfError& e) {
            // Only the two password errors lead to a prompt. Another PdfError would come back
            // whatever was typed, so it ends the loop with its own message.
            if (e.kind() != PdfError::Kind::passwordProtected &&
                e.kind() != PdfError::Kind::wrongPassword) {
                *error = e.message();
                return false;
            }
        }
        PasswordDialog dialog(QFileInfo(source).fileName(), wrong, parent);
        if (dialog.exec() != QDialog::Accepted) {
            *error = PdfToolForm::tr("需要密码才能识别此文件");
            return false;
        }
        *password = dialog.password();
    }
}

} // namespace

PdfToolForm* ocr() {
    auto* form =
        new PdfToolForm({QStringLiteral("PDF OCR"), Icons::findInPage, QStringLiteral("PDF OCR"),
                         PdfToolForm::tr("开始识别"), QStringLiteral("_OCR")});
    form->optionsLayout()->addWidget(FormStyle::label(PdfToolForm::tr("识别语言"), 14, form));
    QList<std::pair<QString, QCheckBox*>> languages;
    const QStringList defaults = ocr::kDefaultLanguages.split(QLatin1Char('+'));
    // Only installed languages get a box, so a default that is not installed is simply not
    // offered. With none installed there is nothing to tick, and the factory refuses the run.
    for (const QString& code : OcrEngine::installedLanguages()) {
        auto* box = FormStyle::checkBox(languageName(code), form);
        box->setChecked(defaults.contains(code));
        form->optionsLayout()->addWidget(box);
        languages.append({code, box});
    }
    form->optionsLayout()->addWidget(FormStyle::label(PdfToolForm::tr("页面"), 14, form));
    auto* row = new QHBoxLayout;
    // Both radio buttons have the form as parent, which makes Qt treat them as one exclusive pair
    // without a button group.
    auto* all = new QRadioButton(PdfToolForm::tr("全部"), form);
    auto* range = new QRadioButton(PdfToolForm::tr("页码范围"), form);
    all->setChecked(true);
    row->addWidget(all);
    row->addWidget(range);
    row->addStretch(1);
    form->optionsLayout()->addLayout(row);
    QLineEdit* pages =
        FormStyle::textField(PdfToolForm::tr("如 1-10"), PdfToolForm::tr("页码范围"), form);
    pages->setAccessibleName(PdfToolForm::tr("页码范围"));
    pages->setEnabled(false);
    form->optionsLayout()->addWidget(pages);
    // The field starts disabled to match "全部" and from then on follows the range button in both
    // directions.
    QObject::connect(range, &QRadioButton::toggled, pages, &QLineEdit::setEnabled);
    QCheckBox* redo = FormStyle::checkBox(PdfToolForm::tr("重新识别"), form);
    form->optionsLayout()->addWidget(redo);
    form->optionsLayout()->addWidget(
        FormStyle::label(PdfToolForm::tr("已有文字的页面默认保持不变；选中后也重新识别"), 12,
                         &FormStyle::mutedColor, form));
    form->setJobFactory([=](const QString& source, const Output& output,
                            QString* error) -> PdfToolRunner::Job {
        // The options start afresh for each run, so a password entered for an earlier run is not
        // kept.
        ocr::SearchableOptions options;
        QStringList chosen;
        for (const auto& [code, box] : languages)
            if (box->isChecked())
                chosen.append(code);
        if (chosen.isEmpty()) {
            *error = PdfToolForm::tr("请选择识别语言");
            return {};
        }
        // The codes are joined in the order in which the boxes were made: "chi_sim" and "eng"
        // ticked in that order give "chi_sim+eng".
        options.recognition.languages = chosen.join(QLatin1Char('+'));
        options.redo = redo->isChecked();
        // The question comes here because a dialog must run on the GUI thread, before the work is
        // handed to the runner. It follows the language check, so nobody types a password for a
        // run that would be refused anyway.
        if (!askPasswordIfNeeded(form, source, &options.password, error))
            return {};
        // The page count needed to check the range comes from opening the document again, with the
        // password that has just opened it. For "全部" the pages option is left as it was
        // constructed.
        if (range->isChecked()) {
            options.pages = pages->text();
            const PageSelection selection = PageSelection::parse(
                options.pages, PdfDocument::open(source, options.password)->pageCount());
            // Blank text is refused even if the parser accepts it. In that case the selection has
            // no error to show, so the message asks for a range; otherwise the parser's own error
            // is used.
            if (options.pages.trimmed().isEmpty() || !selection.isValid()) {
                *error =
                    selection.isValid() ? PdfToolForm::tr("请输入页码范围") : selection.error();
                return {};
            }
        }
        return single([=](const Progress& p) { ocr::makeSearchable(source, options, output, p); },
                      output.path);
    });
    return form;
}

} // namespace PdfToolForms
