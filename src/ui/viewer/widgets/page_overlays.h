#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

// The widgets a view stacks on its pages (drawing, markers): made for the pages near the view
// once their size is known, stacked in the order their factories were added, kept over their
// page as it moves, and deleted when the page goes out of reach.
class PageOverlays {
public:
    using Factory = std::function<QWidget*(int pageNumber, QWidget* parent)>;

    explicit PageOverlays(QWidget* parent)
        : _parent(parent) {}

    void addFactory(Factory factory) { _factories << std::move(factory); }
    bool isEmpty() const { return _factories.isEmpty(); }
    bool has(int pageNumber) const { return _stacks.contains(pageNumber); }
    // Keeps the overlays of `pages` at `pageRect` (making those of the pages whose size is
    // `known`) and deletes the others.
    void update(const QList<int>& pages, const std::function<bool(int page)>& known,
                const std::function<QRect(int page)>& pageRect);

private:
    QWidget* _parent;
    QList<Factory> _factories;
    QHash<int, QList<QPointer<QWidget>>> _stacks;
};
