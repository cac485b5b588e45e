#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

// A box showing a chosen location (cut with an ellipsis) or a muted hint while nothing is chosen,
// with a "浏览" button beside it. The forms only collect input, so browsing fills in a fixed
// value instead of opening a picker.
class PathChooserField : public QWidget {
    Q_OBJECT
public:
    PathChooserField(const QString& hint, QString browseValue, QWidget* parent = nullptr);

    const std::optional<QString>& value() const { return _value; }
    QPushButton* browseButton() const { return _browse; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _showValue();

    QString _hint;
    QString _browseValue;
    std::optional<QString> _value;
    QLabel* _box;
    QPushButton* _browse;
};
