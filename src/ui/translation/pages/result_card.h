#pragma once

#include "translation/pages/translation_page_model.h"

#include <QFrame>
#include <QPoint>

class QLabel;
class QToolButton;
class QVBoxLayout;

// One service's card in the translation panel: its answer (or the loading placeholder, or why it
// has none) above a bar with the service's logo, name and copy button. The bar is the card's
// drag handle; Alt+Up and Alt+Down move the card by keyboard.
class ResultCard : public QFrame {
    Q_OBJECT
public:
    static inline const char* kDragMimeType = "application/x-lekto-translation-card";

    ResultCard(const QString& service, const QString& displayName, QWidget* parent = nullptr);

    const QString& service() const { return _service; }
    void setOutput(const CardOutput& output);
    // The widget that shows the output now; null while there is nothing to show.
    QWidget* body() const { return _body; }

Q_SIGNALS:
    void copyRequested();
    // Asks to move the card by `step` places (keyboard).
    void moveRequested(int step);

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _buildBar(const QString& displayName);

    QString _service;
    QVBoxLayout* _layout = nullptr;
    QVBoxLayout* _slotLayout = nullptr;
    QWidget* _body = nullptr;
    QWidget* _bar = nullptr;
    QPoint _pressPos;
    bool _pressed = false;
};
