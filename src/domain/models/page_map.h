#pragma once

#include <QHash>
#include <QList>

#include <memory>
#include <utility>

// Page number -> that page's ordered list of shared items (strokes or markers). Pages keep the
// order in which they first received an item; a page whose list becomes empty through take() is
// dropped. Items are found by identity, never by equal value. Finding a page takes constant time,
// so an archive of many pages loads in time linear in its size.
template <typename T> class PageMap {
public:
    using Item = std::shared_ptr<T>;
    using Entry = std::pair<int, QList<Item>>;

    bool isEmpty() const { return _entries.isEmpty(); }
    qsizetype size() const { return _entries.size(); }
    auto begin() const { return _entries.cbegin(); }
    auto end() const { return _entries.cend(); }

    bool contains(int page) const { return _index(page) >= 0; }
    QList<int> pages() const {
        QList<int> out;
        for (const Entry& e : _entries)
            out << e.first;
        return out;
    }
    // The page's list, or nullptr when the page has none.
    QList<Item>* list(int page) {
        const qsizetype i = _index(page);
        return i < 0 ? nullptr : &_entries[i].second;
    }
    const QList<Item>* list(int page) const {
        const qsizetype i = _index(page);
        return i < 0 ? nullptr : &_entries[i].second;
    }
    // The page's list, made empty at the end of the map when the page has none.
    QList<Item>& listOrCreate(int page) {
        if (QList<Item>* existing = list(page))
            return *existing;
        _positions.insert(page, _entries.size());
        _entries.append(Entry(page, QList<Item>()));
        return _entries.last().second;
    }
    // Replaces the page's list, keeping the page's place when it already has one.
    void put(int page, QList<Item> items) { listOrCreate(page) = std::move(items); }
    void removePage(int page) {
        const qsizetype i = _index(page);
        if (i >= 0)
            _removeAt(i);
    }

    // Puts `item` at the end of the page's list, making the list when needed.
    void append(int page, Item item) { listOrCreate(page).append(std::move(item)); }
    // Takes the first element that is this very item off the page; drops the page when its list
    // is then empty (also when the item was not there). Returns whether the item was there.
    bool take(int page, const Item& item) {
        const qsizetype i = _index(page);
        if (i < 0)
            return false;
        QList<Item>& items = _entries[i].second;
        const bool found = items.removeOne(item);
        if (items.isEmpty())
            _removeAt(i);
        return found;
    }

private:
    qsizetype _index(int page) const { return _positions.value(page, -1); }
    // Pages after the removed one move up by one place.
    void _removeAt(qsizetype i) {
        _positions.remove(_entries[i].first);
        _entries.removeAt(i);
        for (qsizetype j = i; j < _entries.size(); ++j)
            _positions[_entries[j].first] = j;
    }

    QList<Entry> _entries;
    QHash<int, qsizetype> _positions; // page -> its place in _entries
};
