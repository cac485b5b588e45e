#pragma once

#include <QSettings>

#include <memory>

// The program's one preferences store: organisation "Lekto", application "Lekto", INI format in
// the user's config directory (~/.config/Lekto/Lekto.ini on Linux). Every part of the program
// opens it through here. QSettings objects on the same file share one cache, so each caller may
// open its own; each object belongs to the thread that opened it.
std::unique_ptr<QSettings> openPreferences();
