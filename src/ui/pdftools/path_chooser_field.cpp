/*
 * Lets the user choose a path and shows it shortened to the width of its box. The browse button
 * and outside callers go through one replaceable picker shared by the whole program, and a choice
 * reaches setValue(), which stores it, redraws the box and then signals the change. The box text
 * is recomputed from the stored value or hint whenever the value, width or theme changes, so the
 * shortened text is never read back.
 */
#include "ui/pdftools/path_chooser_field.h"

#include "ui/common/app_theme.h"
#include "ui/common/plain_label.h"
#include "ui/pdftools/form_style.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QStringList pickWithDialog(QWidget* parent, PathChooserField::Mode mode, const QString& start) {
    const QString from = start.isEmpty() ? QDir::homePath() : start;
    const QString filter = PathChooserField::tr("PDF 文件 (*.pdf *.PDF)");
    switch (mode) {
    case PathChooserField::Mode::folder: {
        const QString folder = QFileDialog::getExistingDirectory(
            parent, PathChooserField::tr("选择保存位置"), from,
            QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        return folder.isEmpty() ? QStringList() : QStringList{folder};
    }
    case PathChooserField::Mode::pdfFile: {
        const QString file =
            QFileDialog::getOpenFileName(parent, PathChooserField::tr("选择 PDF 文件"), from,
                                         filter, nullptr, QFileDialog::DontUseNativeDialog);
        return file.isEmpty() ? QStringList() : QStringList{file};
    }
    // Several files are handled after the switch, as the one mode whose list is returned
    // unchanged; an empty list already means cancelled.
    case PathChooserField::Mode::pdfFiles:
        break;
    }
    return QFileDialog::getOpenFileNames(parent, PathChooserField::tr("添加文件"), from, filter,
                                         nullptr, QFileDialog::DontUseNativeDialog);
}

PathChooserField::Picker& picker() {
    // Created on first use, so a picker can be set before a field exists.
    static PathChooserField::Picker current = pickWithDialog;
    return current;
}

} // namespace

PathChooserField::PathChooserField(const QString& hint, Mode mode, QWidget* parent)
    : QWidget(parent)
    , _hint(hint)
    , _mode(mode)
    , _box(new QLabel(this))
    , _browse(FormStyle::outlinedButton(tr("浏览"), this)) {
    AppTheme::follow(
        _box, [this] { _box->setStyleSheet(FormStyle::boxStyle(QStringLiteral("QLabel"))); });
    _box->setMinimumWidth(80);
    // The label's text must not influence its width: a long path would otherwise widen the form,
    // and the shortening depends on the width the layout grants.
    _box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // A chosen path reads as text, the hint before it as muted.
    _restyleBox = followTextColor(
        _box, [this] { return _value ? AppTheme::current().onSurface : FormStyle::mutedColor(); });
    _browse->setAccessibleDescription(hint);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(_box, 1);
    layout->addWidget(_browse);
    connect(_browse, &QPushButton::clicked, this, [this] {
        const QStringList chosen = pick(window(), _mode, _value.value_or(QString()));
        if (!chosen.isEmpty())
            setValue(chosen.first());
    });
    AppTheme::follow(this, [this] { _showValue(); });
}

void PathChooserField::setValue(const QString& path) {
    // Choosing the same path again emits nothing. An unset value differs from an empty string, so
    // even an empty path counts as a change the first time.
    if (_value == path)
        return;
    _value = path;
    _showValue();
    Q_EMIT valueChanged(path);
}

QStringList PathChooserField::pick(QWidget* parent, Mode mode, const QString& start) {
    return picker()(parent, mode, start);
}

void PathChooserField::setPicker(Picker next) {
    picker() = next ? std::move(next) : Picker(pickWithDialog);
}

void PathChooserField::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The text was shortened for the old width.
    _showValue();
}

void PathChooserField::_showValue() {
    _restyleBox();
    const QString text = _value.value_or(_hint);
    // 26: the box's horizontal padding and border.
    _box->setText(_box->fontMetrics().elidedText(text, Qt::ElideMiddle, _box->width() - 26));
    _box->setToolTip(_value.value_or(QString()));
    // Assistive tools get the full path or hint rather than the shortened text.
    _box->setAccessibleName(text);
}
