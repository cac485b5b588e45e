#pragma once

#include <QObject>

// The translation module's entry point. `initialize()` runs the module's bootstrap (`init`:
// preferences, theme font, history database); `initialized()` follows from the event loop once
// it has completed, whether the database could be opened or not, so the view can swap its
// progress indicator for the module's home page.
class Translator : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void initialize();

Q_SIGNALS:
    void initialized();
};
