/*
 * Feeds the clipboard history to a list view. load() starts a read on the work pool, and the
 * finished handler swaps in the rows on the model's thread and then reports the state. One watcher
 * is current at a time; replacing it or destroying the model disconnects its handler, so a
 * superseded read cannot touch the rows. Until a read ends, the earlier rows stay in place.
 */
#include "translation/pages/clipboard_list_model.h"

#include "translation/global.h"
#include "translation/modules/history_database.h"
#include "utils/work_pool.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

// What a screen reader reads of a row: enough to know it, not a whole document.
constexpr int kAccessibleTextLength = 500;

} // namespace

ClipboardListModel::ClipboardListModel(QObject* parent)
    : QAbstractListModel(parent) {}

ClipboardListModel::~ClipboardListModel() {
    // A read under way finishes on its own; its result is dropped with the watcher.
    if (_watcher)
        _watcher->disconnect(this);
}

void ClipboardListModel::load() {
    if (_watcher) {
        _watcher->disconnect(this);
        _watcher->deleteLater();
        _watcher = nullptr;
    }
    if (!db()) {
        _setState(State::failed);
        return;
    }
    _setState(State::loading);
    _watcher = new QFutureWatcher<Loaded>(this);
    QFutureWatcher<Loaded>* watcher = _watcher;
    connect(watcher, &QFutureWatcher<Loaded>::finished, this, [this, watcher] {
        Loaded loaded = watcher->result();
        watcher->deleteLater();
        _watcher = nullptr;
        beginResetModel();
        _items = loaded ? std::move(*loaded) : std::vector<ClipboardItem>();
        endResetModel();
        _setState(loaded ? State::loaded : State::failed);
    });
    // Set after connecting, so the finished signal cannot be missed. The path is copied on this
    // thread, and the worker does not touch the HistoryDatabase object.
    watcher->setFuture(
        QtConcurrent::run(workPool(), &HistoryDatabase::readClipboardItems, db()->filePath()));
}

QString ClipboardListModel::text(int row) const {
    return row >= 0 && row < int(_items.size()) ? _items[size_t(row)].text : QString();
}

int ClipboardListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_items.size());
}

QVariant ClipboardListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(_items.size()))
        return {};
    const QString& text = _items[size_t(index.row())].text;
    if (role == Qt::DisplayRole)
        return text;
    if (role == Qt::AccessibleTextRole)
        return text.left(kAccessibleTextLength);
    return {};
}

void ClipboardListModel::_setState(State state) {
    // The model starts in `loading`, so the first load() signals nothing until it ends in `loaded`
    // or `failed`.
    if (_state == state && state != State::loaded)
        return;
    _state = state;
    Q_EMIT stateChanged();
}
