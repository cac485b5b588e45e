#pragma once

#include <QCoreApplication>
#include <QString>

#include <mutex>

// A module of Lekto's own (a shared object loaded at run time), for the few features whose
// libraries would otherwise be loaded, and their initialisers run, at every start: text
// recognition, spreadsheets. Modules live in one place for every program, the folder lib/lekto
// beside the folder of the running executable (build/lib/lekto for build/src/lekto, build/tools/*
// and build/tests/*; /usr/lib/lekto for /usr/bin/lekto). Nothing from outside (no environment
// variable) changes where: that would let it choose what code runs.
//
// A module exports one entry, `extern "C" void* ENTRY()`, returning its object (an abstract
// interface the caller knows). The module is loaded, and its entry called, once, on the first
// object() from any thread; it is never unloaded.
class LoadableModule {
    Q_DECLARE_TR_FUNCTIONS(LoadableModule)

public:
    // `name` is the file's name without ".so".
    LoadableModule(const QString& name, const char* entry, const QString& folder = defaultFolder());
    LoadableModule(const LoadableModule&) = delete;
    LoadableModule& operator=(const LoadableModule&) = delete;

    // The module's object; null when the module is missing or broken, and error() says why.
    void* object();
    // A message for the user, with the file tried; empty while nothing has failed.
    QString error() const;
    QString path() const { return _path; }

    // <folder of the running executable>/../lib/lekto
    static QString defaultFolder();

private:
    void _load();

    const QString _path;
    const QByteArray _entry;
    std::once_flag _once;
    void* _object = nullptr;
    QString _error;
};
