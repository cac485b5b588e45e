#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// One tab of the strip: its label, its content and whether the user may close it. A document's
// tab is known by the document's path (two books may share a name, and a book may be named like
// a screen); any other tab by its label.
struct Tab {
    QString label;
    QPointer<QWidget> content;
    bool closable = true;
    QString documentPath; // empty for screens; shown as the tab's tooltip
};

// The tab-strip kit's model: the ordered tabs and the selected index. It owns the contents of its
// tabs until they are closed (a view may reparent them; QPointer notices when the view deletes
// them first). UI thread only.
class TabController : public QObject {
    Q_OBJECT
public:
    using CloseCheck = std::function<bool(int index)>;

    explicit TabController(QObject* parent = nullptr);
    ~TabController() override;

    const QList<Tab>& tabs() const { return _tabs; }
    int count() const { return int(_tabs.size()); }
    int selectedIndex() const { return _selected; }
    // The screen tab with that label; document tabs never match.
    int indexOf(const QString& label) const;
    int indexOfDocument(const QString& path) const;

    void append(const Tab& tab);
    // A content that is a LeaveGuard is asked first, when its tab is left (selecting another) or
    // closed; what it defers happens when it calls back.
    void select(int index);
    // Which tab is shown when the selected one closes: the first (the home tab), or its neighbour
    // (the tab that takes its place, or the one before it when it was the last).
    enum class AfterClose { showFirst, showNeighbour };
    // Asks the close check; when it allows, removes the tab, tears its content down and moves the
    // selection. Returns whether the tab was closed.
    bool close(int index, AfterClose after = AfterClose::showFirst);
    void setCloseCheck(CloseCheck check) { _closeCheck = std::move(check); }

Q_SIGNALS:
    void changed();
    // After a tab was removed; `index` is where it was.
    void tabClosed(int index, const QString& label);

private:
    bool _mayLeave(int index, std::function<void()> proceed) const;
    int _indexOfContent(const QPointer<QWidget>& content) const; // -1 when gone

    QList<Tab> _tabs;
    int _selected = -1;
    CloseCheck _closeCheck;
};
