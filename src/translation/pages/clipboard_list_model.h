#pragma once

#include "translation/modules/clipboard_item.h"

#include <QAbstractListModel>
#include <QFutureWatcher>

#include <optional>
#include <vector>

// The clipboard history, latest first, for the history page's list. It is read off the UI
// thread, so a long history never stalls the panel; rows arrive all at once when it is read.
class ClipboardListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class State { loading, loaded, failed };

    explicit ClipboardListModel(QObject* parent = nullptr);
    ~ClipboardListModel() override;

    // Reads the history again (also while a read is under way: the later one wins).
    void load();
    State state() const { return _state; }
    // The full text of a row; the display role holds it too.
    QString text(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

Q_SIGNALS:
    void stateChanged();

private:
    using Loaded = std::optional<std::vector<ClipboardItem>>;
    void _setState(State state);

    std::vector<ClipboardItem> _items;
    State _state = State::loading;
    QFutureWatcher<Loaded>* _watcher = nullptr;
};
