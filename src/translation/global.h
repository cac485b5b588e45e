#pragma once

#include <QSettings>

class HistoryDatabase;

// The translation module's process-wide handles. Both are null until `init()` has set them; they
// belong to the UI thread.

// The program's preferences store, reopened by every `init()`.
QSettings* prefs();
// The history database, opened by the first `init()` that succeeds and kept for the process.
HistoryDatabase* db();

// The module's bootstrap: preferences, the translation settings read from them and handed to the
// controller (whose changes are written back here), theme font (loaded after init returns) and
// database. A database that cannot be opened leaves `db()` null; translation keeps working
// without history.
void init();
