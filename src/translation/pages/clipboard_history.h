#pragma once

#include <QString>

#include <optional>

class QMimeData;

// What the clipboard history records and keeps.
namespace ClipboardHistory {

// The history keeps this many entries, the latest; older ones are deleted.
inline constexpr int kMaxEntries = 1000;
// Longer texts are not recorded: they are data being moved, not text to look up again.
inline constexpr int kMaxTextLength = 100000;

// The clipboard text worth recording: none for no text, "", a text over kMaxTextLength
// characters or a text a password manager marks as secret.
std::optional<QString> recordableText(const QMimeData* clipboard);

// Records `text` in the history unless the latest entry holds exactly that text, then trims the
// history to kMaxEntries. Answers whether an entry was added; nothing is added while the history
// database is not open or cannot be written (locked, read-only).
bool record(const QString& text);

} // namespace ClipboardHistory
