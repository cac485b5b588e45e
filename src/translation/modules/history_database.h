#pragma once

#include "translation/modules/clipboard_item.h"
#include "translation/modules/item_schema.h"
#include "translation/modules/ocr_item.h"
#include "translation/modules/translation_item.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The SQL of one collection's table; every value goes through a bound parameter.
class ItemTable {
public:
    ItemTable(QString connection, const ItemSchema& schema);

    bool create() const;
    // Inserts (id == kAutoIncrement: the store picks the key) or replaces the row `id`; answers
    // the row's key, or nothing when the write failed.
    std::optional<qint64> put(qint64 id, const QVariantList& values) const;
    // Rows as (id, values in schema order), latest `time` first; at most `limit` when given.
    std::vector<std::pair<qint64, QVariantList>> byTimeDesc(std::optional<int> limit) const;
    // Deletes every row but the `count` latest; false when the delete failed.
    bool keepLatest(int count) const;

private:
    QString _connection;
    const ItemSchema& _schema;
};

// The records of one collection.
template <class Item> class ItemCollection {
public:
    explicit ItemCollection(ItemTable table)
        : _table(std::move(table)) {}

    // Stores `item` and gives it its key; false when the write failed.
    bool put(Item& item) const {
        const auto id = _table.put(item.id, item.values());
        if (id)
            item.id = *id;
        return id.has_value();
    }
    std::vector<Item> sortByTimeDesc() const { return _items(std::nullopt); }
    bool keepLatest(int count) const { return _table.keepLatest(count); }
    std::optional<Item> first() const {
        auto items = _items(1);
        return items.empty() ? std::nullopt : std::optional<Item>(std::move(items.front()));
    }

private:
    std::vector<Item> _items(std::optional<int> limit) const {
        std::vector<Item> items;
        for (const auto& [id, values] : _table.byTimeDesc(limit))
            items.push_back(Item::fromValues(id, values));
        return items;
    }

    ItemTable _table;
};

// The translation module's history: one SQLite file ("translation.sqlite") with the tables
// TranslationItem, OcrItem and ClipboardItem, in WAL mode. Nothing reads or writes OcrItem yet;
// its table is created so the file has the module's whole layout. UI thread only; a write that
// finds the file locked by another program gives up after kBusyTimeoutMs instead of stalling.
class HistoryDatabase {
public:
    static inline const QString kFileName = QStringLiteral("translation.sqlite");
    static constexpr int kBusyTimeoutMs = 10;

    // Every ClipboardItem of the file at `filePath`, latest first, read through a connection of
    // the calling thread's own, so that any thread may call it; nothing when the file cannot be
    // read.
    static std::optional<std::vector<ClipboardItem>> readClipboardItems(const QString& filePath);

    // Opens (creating if needed) the database in `directory`; nothing when it cannot be opened.
    static std::unique_ptr<HistoryDatabase> open(const QString& directory);
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    const ItemCollection<TranslationItem>& translationItems() const { return _translationItems; }
    const ItemCollection<ClipboardItem>& clipboardItems() const { return _clipboardItems; }
    const QString& filePath() const { return _filePath; }

private:
    HistoryDatabase(QString connection, QString filePath);

    QString _connection;
    QString _filePath;
    ItemCollection<TranslationItem> _translationItems;
    ItemCollection<ClipboardItem> _clipboardItems;
};
