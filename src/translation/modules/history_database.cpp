/*
 * Stores the history records in one SQLite file and reads them back. ItemTable turns an ItemSchema
 * into SQL text and binds values by position, while HistoryDatabase owns the connection its tables
 * use. Connections are passed by name and looked up for each statement, so a name must be added
 * and opened before a table uses it. Qt wants no handle or query left on a connection that is
 * being removed.
 */
#include "translation/modules/history_database.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <atomic>

namespace {

QString quoted(const char* identifier) {
    // Column names such as "from" and "to" are SQL keywords.
    return QLatin1Char('"') + QLatin1String(identifier) + QLatin1Char('"');
}

// Leaves out `id`, which put() and byTimeDesc() add in front themselves; the rest follows the
// schema, so column i matches values[i].
QString columnList(const ItemSchema& schema) {
    QStringList columns;
    for (const ItemProperty& property : schema.properties)
        columns << quoted(property.name);
    return columns.join(QStringLiteral(", "));
}

} // namespace

ItemTable::ItemTable(QString connection, const ItemSchema& schema)
    : _connection(std::move(connection))
    , _schema(schema) {}

// An existing table is left as it is, so adding a property to a schema adds no column to a file
// created earlier. ClipboardItem gives id INTEGER PRIMARY KEY AUTOINCREMENT, "text" TEXT, "time"
// INTEGER.
bool ItemTable::create() const {
    QStringList columns{QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (const ItemProperty& property : _schema.properties)
        columns << quoted(property.name) + (property.type == PropertyType::string
                                                ? QStringLiteral(" TEXT")
                                                : QStringLiteral(" INTEGER"));
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    return query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                          .arg(quoted(_schema.table), columns.join(QStringLiteral(", "))));
}

// Placeholders are counted from `values` and columns from the schema, so both must have the same
// length. A new ClipboardItem yields ("text", "time") VALUES (?, ?); one with id 7 yields (id,
// "text", "time") VALUES (?, ?, ?).
std::optional<qint64> ItemTable::put(qint64 id, const QVariantList& values) const {
    const bool assign = id == kAutoIncrement;
    QStringList placeholders(values.size(), QStringLiteral("?"));
    QString columns = columnList(_schema);
    if (!assign) {
        columns.prepend(QStringLiteral("id, "));
        placeholders.prepend(QStringLiteral("?"));
    }
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    if (!query.prepare(QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                           .arg(quoted(_schema.table), columns, placeholders.join(','))))
        return std::nullopt;
    // Binding is positional, and the placeholder for `id` was put first.
    if (!assign)
        query.addBindValue(id);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        return std::nullopt;
    return assign ? query.lastInsertId().toLongLong() : id;
}

// A failed prepare or exec gives the same empty vector as a table without rows. Of rows with equal
// `time`, the higher id comes first, which keeps the order definite.
std::vector<std::pair<qint64, QVariantList>> ItemTable::byTimeDesc(std::optional<int> limit) const {
    std::vector<std::pair<qint64, QVariantList>> rows;
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    query.setForwardOnly(true);
    QString sql = QStringLiteral("SELECT id, %1 FROM %2 ORDER BY \"time\" DESC, id DESC")
                      .arg(columnList(_schema), quoted(_schema.table));
    if (limit)
        sql += QStringLiteral(" LIMIT ?");
    if (!query.prepare(sql))
        return rows;
    if (limit)
        query.addBindValue(*limit);
    if (!query.exec())
        return rows;
    const int count = int(_schema.properties.size());
    while (query.next()) {
        QVariantList values;
        for (int i = 0; i < count; ++i)
            values << query.value(i + 1);
        rows.emplace_back(query.value(0).toLongLong(), std::move(values));
    }
    return rows;
}

// The subquery sorts as byTimeDesc() does, so the rows kept are the first `count` of that list:
// with 1001 rows and a count of 1000, only its last row goes.
bool ItemTable::keepLatest(int count) const {
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    if (!query.prepare(QStringLiteral("DELETE FROM %1 WHERE id NOT IN (SELECT id FROM %1 ORDER BY "
                                      "\"time\" DESC, id DESC LIMIT ?)")
                           .arg(quoted(_schema.table))))
        return false;
    query.addBindValue(count);
    return query.exec();
}

// The collections are built from the member `_connection`, not the moved-from parameter, so
// `_connection` must stay declared before them.
HistoryDatabase::HistoryDatabase(QString connection, QString filePath)
    : _connection(std::move(connection))
    , _filePath(std::move(filePath))
    , _translationItems(ItemTable(_connection, TranslationItem::schema()))
    , _clipboardItems(ItemTable(_connection, ClipboardItem::schema())) {}

HistoryDatabase::~HistoryDatabase() {
    QSqlDatabase::database(_connection, false).close();
    QSqlDatabase::removeDatabase(_connection);
}

std::unique_ptr<HistoryDatabase> HistoryDatabase::open(const QString& directory) {
    static int opened = 0;
    if (directory.isEmpty() || !QDir().mkpath(directory))
        return nullptr;
    const QString connection = QStringLiteral("lekto-translation-%1").arg(++opened);
    const QString filePath = QDir(directory).filePath(kFileName);
    {
        // This handle ends with the block; living on, it would outlast `db` below, whose
        // destructor removes the connection.
        QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        sql.setDatabaseName(filePath);
        sql.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    }
    std::unique_ptr<HistoryDatabase> db(new HistoryDatabase(connection, filePath));
    // Declared after `db`, so on an early return the query and this handle are destroyed before
    // `db` removes the connection.
    QSqlDatabase sql = QSqlDatabase::database(connection, false);
    if (!sql.open())
        return nullptr;
    QSqlQuery pragma(sql);
    // With WAL, readClipboardItems() can read on its own connection while this one writes.
    if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")) ||
        !pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL")))
        return nullptr;
    for (const ItemSchema* schema :
         {&TranslationItem::schema(), &OcrItem::schema(), &ClipboardItem::schema()})
        if (!ItemTable(connection, *schema).create())
            return nullptr;
    return db;
}

std::optional<std::vector<ClipboardItem>>
HistoryDatabase::readClipboardItems(const QString& filePath) {
    // Atomic because several threads may come here at once, and each call needs its own connection
    // name.
    static std::atomic<int> readers = 0;
    const QString connection = QStringLiteral("lekto-translation-reader-%1").arg(++readers);
    std::optional<std::vector<ClipboardItem>> items;
    {
        QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        sql.setDatabaseName(filePath);
        sql.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (QFileInfo::exists(filePath) && sql.open()) {
            // Set before the rows are read, so an empty table answers an empty list rather than
            // nothing.
            items.emplace();
            for (const auto& [id, values] :
                 ItemTable(connection, ClipboardItem::schema()).byTimeDesc(std::nullopt))
                items->push_back(ClipboardItem::fromValues(id, values));
            sql.close();
        }
    }
    // The block above has ended the handle and the queries, as removal requires.
    QSqlDatabase::removeDatabase(connection);
    return items;
}
