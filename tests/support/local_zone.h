#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// Sets the local time zone (TZ) for as long as it lives, then restores the previous one.
class LocalZone {
public:
    explicit LocalZone(const char* zone)
        : _old(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone() {
        if (_old.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", _old);
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    QByteArray _old;
};
