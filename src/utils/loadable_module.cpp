/*
 * Loads a shared object on first request and keeps the object its entry function returns. Callers
 * of object() arriving together wait for the one _load(). A failure is final, because _load() then
 * returns normally with _error set and call_once does not run it again.
 */
#include "utils/loadable_module.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

LoadableModule::LoadableModule(const QString& name, const char* entry, const QString& folder)
    : _path(QDir(folder).filePath(name + QStringLiteral(".so")))
    , _entry(entry) {}

void* LoadableModule::object() {
    std::call_once(_once, [this] { _load(); });
    return _object;
}

QString LoadableModule::error() const {
    // Written once, inside the call_once every reader went through first.
    return _error;
}

void LoadableModule::_load() {
    if (!QFileInfo::exists(_path)) {
        _error = tr("缺少 Lekto 的组件文件：%1").arg(_path);
        return;
    }
    // RTLD_LOCAL: the module's libraries stay its own and cannot stand in for symbols of ours.
    void* handle = dlopen(QFile::encodeName(_path).constData(), RTLD_NOW | RTLD_LOCAL);
    // dlerror() describes the latest failure, so it is read before any other dl call.
    if (!handle) {
        _error = tr("无法加载 Lekto 的组件 %1：%2").arg(_path, QString::fromLocal8Bit(dlerror()));
        return;
    }
    using Entry = void* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, _entry.constData()));
    void* object = entry ? entry() : nullptr;
    // A missing symbol and an entry that returns null end in the same message.
    if (!object) {
        _error = tr("Lekto 的组件 %1 不完整（缺少 %2）").arg(_path, QString::fromLatin1(_entry));
        return;
    }
    _object = object;
}

QString LoadableModule::defaultFolder() {
    // Resolving the link gives the real binary, so starting through a symlink elsewhere does not
    // move the folder.
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QDir::cleanPath(QFileInfo(executable).absolutePath() + QStringLiteral("/../lib/lekto"));
}
