/*
 * Gives assistive technology a view of the thumbnail list as a list of pressable buttons. Qt calls
 * the factory for an object, which answers for a ThumbnailView with a list interface; that one
 * creates a button interface per row on demand and remembers its id. The buttons hold no page
 * data: they read the name, place and state from the view and its model at the time of each query.
 */
#include "ui/viewer/widgets/lsb/thumbnail_accessible.h"

#include "ui/viewer/widgets/lsb/thumbnail_view.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace {

// Holds a row number rather than a model index, so it can outlive a model reset. It may also
// outlive the view, hence the QPointer and the isValid checks before the model is used.
class ThumbnailButtonAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ThumbnailButtonAccessible(ThumbnailView* view, int row)
        : _view(view)
        , _row(row) {}

    bool isValid() const override {
        return _view && _view->model() && _row < _view->model()->rowCount();
    }
    // A row has no QObject of its own; the view is reached through parent().
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return _view ? _view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(_view.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid() || t != QAccessible::Name)
            return {};
        return _view->model()->index(_row, 0).data().toString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect r = _view->visualRect(_view->model()->index(_row, 0));
        // visualRect is in viewport coordinates, while accessibility clients expect screen
        // coordinates.
        return QRect(_view->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        if (!isValid())
            return s;
        const QRect r = _view->visualRect(_view->model()->index(_row, 0));
        s.invisible = !_view->isVisible();
        // A row scrolled out of the viewport is reported as off screen, which is separate from the
        // whole view being hidden.
        s.offscreen = !_view->viewport()->rect().intersects(r);
        s.focused = _view->hasFocus() && _view->currentIndex().row() == _row;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // With two base classes the action part lies at a different address, so the pointer has to
        // be converted by a cast before it is returned as void*.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (isValid() && name == pressAction())
            Q_EMIT _view->activated(_view->model()->index(_row, 0));
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int row() const { return _row; }

private:
    QPointer<ThumbnailView> _view;
    int _row;
};

class ThumbnailListAccessible : public QAccessibleWidget {
public:
    explicit ThumbnailListAccessible(ThumbnailView* view)
        : QAccessibleWidget(view, QAccessible::List) {}

    ~ThumbnailListAccessible() override {
        // Registering hands the buttons to Qt's accessibility cache, so they are released there by
        // id rather than with delete.
        for (QAccessible::Id id : std::as_const(_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    ThumbnailView* view() const { return static_cast<ThumbnailView*>(widget()); }

    // Asked for as soon as the view names itself, before it has its model.
    int childCount() const override { return view()->model() ? view()->model()->rowCount() : 0; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Repeated queries for a row return the interface already registered; otherwise each query
        // would add another one to the cache.
        auto it = _children.constFind(index);
        if (it != _children.constEnd())
            return QAccessible::accessibleInterface(*it);
        auto* button = new ThumbnailButtonAccessible(view(), index);
        _children.insert(index, QAccessible::registerAccessibleInterface(button));
        return button;
    }
    // Returns -1 for a null pointer or an interface of another type, as dynamic_cast then yields
    // null.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* button = dynamic_cast<const ThumbnailButtonAccessible*>(child);
        return button ? button->row() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }

private:
    mutable QHash<int, QAccessible::Id> _children;
};

QAccessibleInterface* thumbnailFactory(const QString&, QObject* object) {
    if (auto* view = qobject_cast<ThumbnailView*>(object))
        return new ThumbnailListAccessible(view);
    // Null tells Qt that this factory does not handle the object, and it goes on to the others.
    return nullptr;
}

} // namespace

void installThumbnailAccessibility() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(thumbnailFactory);
        installed = true;
    }
}
