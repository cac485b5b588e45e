#include "ui/common/deferred_content.h"

#include <QTimer>
#include <QVBoxLayout>

DeferredContent::DeferredContent(Factory make, QWidget* parent)
    : QWidget(parent)
    , _make(std::move(make)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

QWidget* DeferredContent::content() {
    if (_content)
        return _content;
    _content = _make();
    _make = nullptr;
    layout()->addWidget(_content);
    // A layout shows a child added to a visible parent only later, a frame too late, and lays
    // out no hidden child.
    if (isVisible()) {
        _content->show();
        layout()->activate();
    }
    return _content;
}

void DeferredContent::showEvent(QShowEvent* event) {
    content();
    QWidget::showEvent(event);
}

void DeferredContent::_buildSoon() {
    QTimer::singleShot(0, this, [this] { content(); });
}
