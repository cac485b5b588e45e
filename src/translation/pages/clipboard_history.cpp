/*
 * Filters clipboard contents and stores what passes; record() repeats none of the checks in
 * recordableText(), so a text should go through that function first.
 */
#include "translation/pages/clipboard_history.h"

#include "translation/global.h"
#include "translation/modules/history_database.h"
#include "utils/logger.h"

#include <QMimeData>

namespace ClipboardHistory {

std::optional<QString> recordableText(const QMimeData* clipboard) {
    if (!clipboard || !clipboard->hasText())
        return std::nullopt;
    // KDE's and KeePassXC's convention for copied passwords.
    if (clipboard->data(QStringLiteral("x-kde-passwordManagerHint")) == "secret")
        return std::nullopt;
    QString text = clipboard->text();
    if (text.isEmpty() || text.size() > kMaxTextLength)
        return std::nullopt;
    return text;
}

bool record(const QString& text) {
    HistoryDatabase* history = db();
    if (!history)
        return false;
    const auto& items = history->clipboardItems();
    // Only the latest entry is compared: A, A is stored once, but A, B, A gives three entries.
    if (const auto latest = items.first(); latest && latest->text == text)
        return false;
    ClipboardItem item;
    item.text = text;
    item.time = DateTime::now();
    if (!items.put(item)) {
        logger().warning(QStringLiteral("A clipboard text could not be added to the history."));
        return false;
    }
    // The new entry is already stored, so a failed trim still answers true.
    if (!items.keepLatest(kMaxEntries))
        logger().warning(QStringLiteral("Old clipboard history entries could not be deleted."));
    return true;
}

} // namespace ClipboardHistory
