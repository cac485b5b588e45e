#pragma once

#include <QStringList>

#include <optional>

// The commands of lekto-pdf that write new files (merge, extract, page editing, compress,
// encrypt, decrypt, watermark, convert). Returns the exit code, or nothing when `args` names no
// such command. Throws PdfError or std::runtime_error with a one-line message.
std::optional<int> runEditCommand(const QStringList& args);

// Whether the command draws text (and so needs a GUI application object for its fonts).
bool editCommandNeedsFonts(const QString& command);

extern const char* const kEditUsage;
