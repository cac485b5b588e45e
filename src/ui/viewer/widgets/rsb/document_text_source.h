#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Hands the reader's selected text, or without a selection the text of the current page, to
// `done` on the UI thread, maybe later. When `context` is gone by then, `done` is not called.
using DocumentTextSource =
    std::function<void(QObject* context, std::function<void(const QString& text)> done)>;
