#include "translation/modules/history_database.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

namespace {

QString quoted(const char* identifier) {
    // Column names such as "from" and "to" are SQL keywords.
    return QLatin1Char('"') + QLatin1String(identifier) + QLatin1Char('"');
}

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
    if (!assign)
        query.addBindValue(id);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        return std::nullopt;
    return assign ? query.lastInsertId().toLongLong() : id;
}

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
        QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        sql.setDatabaseName(filePath);
    }
    std::unique_ptr<HistoryDatabase> db(new HistoryDatabase(connection, filePath));
    QSqlDatabase sql = QSqlDatabase::database(connection, false);
    if (!sql.open())
        return nullptr;
    QSqlQuery pragma(sql);
    if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")) ||
        !pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL")))
        return nullptr;
    for (const ItemSchema* schema :
         {&TranslationItem::schema(), &OcrItem::schema(), &ClipboardItem::schema()})
        if (!ItemTable(connection, *schema).create())
            return nullptr;
    return db;
}
