#pragma once

#include <QString>

// The per-user application-support directory; the history database lives directly in it.
QString getWorkDir();
// The work directory's "fonts" subdirectory, created with its parents when missing.
QString getFontDir();
