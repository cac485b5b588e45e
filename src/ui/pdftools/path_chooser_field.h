#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// A box showing a chosen file or folder (cut with an ellipsis) or a muted hint while nothing is
// chosen, with a "浏览" button beside it that opens a picker.
class PathChooserField : public QWidget {
    Q_OBJECT
public:
    enum class Mode { folder, pdfFile, pdfFiles };
    // Shows a picker and returns the chosen paths, none when the user cancels. The default is
    // Qt's own file dialog (not the desktop's), so that it can be driven through the
    // accessibility tree like the rest of the program.
    using Picker = std::function<QStringList(QWidget* parent, Mode mode, const QString& start)>;

    PathChooserField(const QString& hint, Mode mode, QWidget* parent = nullptr);

    const std::optional<QString>& value() const { return _value; }
    void setValue(const QString& path);
    QPushButton* browseButton() const { return _browse; }

    // The picker every field uses; other choosers of the forms ("添加文件") use it too.
    static QStringList pick(QWidget* parent, Mode mode, const QString& start = {});
    // Replaces the picker (tests answer without a dialog); an empty one restores the dialog.
    static void setPicker(Picker picker);

Q_SIGNALS:
    void valueChanged(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _showValue();

    QString _hint;
    Mode _mode;
    std::optional<QString> _value;
    QLabel* _box;
    std::function<void()> _restyleBox;
    QPushButton* _browse;
};
