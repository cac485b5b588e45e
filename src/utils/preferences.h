#pragma once

#include <QSettings>
#include <QVariantMap>

#include <memory>
#include <optional>

// The program's one preferences store: organisation "Lekto", application "Lekto", INI format in
// the user's config directory (~/.config/Lekto/Lekto.ini on Linux). Every part of the program
// opens it through here. QSettings objects on the same file share one cache, so each caller may
// open its own; each object belongs to the thread that opened it.
std::unique_ptr<QSettings> openPreferences();

// Stores `changes` (key -> value) and every other key the store holds so that the file on disk is
// either the complete new one or left byte for byte as it was. QSettings alone cannot promise
// that: on a full disk it renames a cut file over the old one and reports no error. The new file
// is written beside the old one, read back and compared, flushed to disk, and only then renamed
// over it. Returns the reason when the store was left unchanged: "磁盘已满" or the system's
// message. UI thread.
std::optional<QString> writePreferences(const QVariantMap& changes);

// The text of a top-level key exactly as it stands in the preferences file, before QSettings
// reads it (which splits unquoted commas into a list and drops quotes). Nothing when the key is
// not in the file.
std::optional<QString> rawPreferenceText(const QString& key);
