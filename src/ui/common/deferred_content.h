#pragma once

#include <QWidget>

#include <functional>

// Holds a screen that is made only when first needed: when it is first shown (before that frame
// is painted, so it never appears empty), when its content is asked for, or soon after a signal
// (the start's first page, say), so that the start does not wait for a screen nobody sees yet.
class DeferredContent : public QWidget {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*()>;

    explicit DeferredContent(Factory make, QWidget* parent = nullptr);

    // The content, made now if it was not yet.
    QWidget* content();
    bool isBuilt() const { return _content != nullptr; }

    // Makes the content once the event loop is back after `sender` gives `signal` (its paint
    // first), unless it is made before.
    template <typename Sender, typename Signal> void buildAfter(Sender* sender, Signal signal) {
        connect(sender, signal, this, &DeferredContent::_buildSoon, Qt::SingleShotConnection);
    }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void _buildSoon();

    Factory _make;
    QWidget* _content = nullptr;
};
