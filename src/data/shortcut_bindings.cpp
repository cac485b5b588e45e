/*
 * Holds the fixed table of actions with their default keys, and the user's changes to them. A new
 * object starts from the defaults; fromPreferences() then lays the stored choices over them and
 * settles clashes, so that no two actions share a key. Edits go through bind(), which refuses a
 * key held elsewhere, and toPreferenceValues() turns the result back into text for the
 * preferences. The order of the table matters, because the earlier action wins when two want the
 * same key.
 */
#include "data/shortcut_bindings.h"

#include "data/app_settings.h"
#include "utils/preferences.h"

#include <QCoreApplication>
#include <QSet>
#include <QSettings>

#include <algorithm>

namespace {

// What an action without a key is stored as; an empty value is a broken one.
const QString kNone = QStringLiteral("none");

// The action's id is part of the stored key, so renaming an id in the table cuts it off from the
// choice a user has saved.
QString fullKey(const QString& id) {
    return ShortcutBindings::kGroup + QLatin1Char('/') + id;
}

} // namespace

// Looked up at each call, so the text follows the translator installed at that moment. The context
// has to be the same "ShortcutBindings" that the table's entries are marked with, or the lookup
// finds nothing and returns the source text.
QString ShortcutAction::shownCategory() const {
    return QCoreApplication::translate("ShortcutBindings", category.toUtf8().constData());
}

QString ShortcutAction::shownName() const {
    return QCoreApplication::translate("ShortcutBindings", name.toUtf8().constData());
}

const QList<ShortcutAction>& ShortcutBindings::actions() {
    using K = QKeySequence;
    // Marked for translation, kept untranslated: the list outlives a change of translator.
    const auto T = [](const char* text) { return QString::fromUtf8(text); };
    // Built once and never changed, which lets action() hand out pointers into it. The defaults
    // must differ from one another: the constructor copies them without a check, and
    // fromPreferences() would take the key from the later of two equal ones.
    static const QList<ShortcutAction> list = {
        {"openFile", T(QT_TRANSLATE_NOOP("ShortcutBindings", "文件操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "打开文件")), K(Qt::CTRL | Qt::Key_O)},
        {"goToPage", T(QT_TRANSLATE_NOOP("ShortcutBindings", "导航操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "跳转到页码")), K(Qt::CTRL | Qt::Key_G)},
        {"goBack", T(QT_TRANSLATE_NOOP("ShortcutBindings", "导航操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "后退")), K(Qt::ALT | Qt::Key_Left)},
        {"goForward", T(QT_TRANSLATE_NOOP("ShortcutBindings", "导航操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "前进")), K(Qt::ALT | Qt::Key_Right)},
        {"nextScreen", T(QT_TRANSLATE_NOOP("ShortcutBindings", "导航操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "向下翻屏")), K(Qt::Key_PageDown)},
        {"previousScreen", T(QT_TRANSLATE_NOOP("ShortcutBindings", "导航操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "向上翻屏")), K(Qt::Key_PageUp)},
        {"nextPage", T(QT_TRANSLATE_NOOP("ShortcutBindings", "导航操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "下一页")), K(Qt::Key_Right)},
        {"previousPage", T(QT_TRANSLATE_NOOP("ShortcutBindings", "导航操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "上一页")), K(Qt::Key_Left)},
        {"firstPage", T(QT_TRANSLATE_NOOP("ShortcutBindings", "导航操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "第一页")), K(Qt::Key_Home)},
        {"lastPage", T(QT_TRANSLATE_NOOP("ShortcutBindings", "导航操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "最后一页")), K(Qt::Key_End)},
        {"lineDown", T(QT_TRANSLATE_NOOP("ShortcutBindings", "导航操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "向下滚动一行")), K(Qt::Key_J)},
        {"lineUp", T(QT_TRANSLATE_NOOP("ShortcutBindings", "导航操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "向上滚动一行")), K(Qt::Key_K)},
        {"nextTab", T(QT_TRANSLATE_NOOP("ShortcutBindings", "导航操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "下一个标签页")), K(Qt::CTRL | Qt::Key_Tab)},
        {"previousTab", T(QT_TRANSLATE_NOOP("ShortcutBindings", "导航操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "上一个标签页")),
         K(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)},
        {"closeTab", T(QT_TRANSLATE_NOOP("ShortcutBindings", "导航操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "关闭标签页")), K(Qt::CTRL | Qt::Key_W)},
        {"fullScreen", T(QT_TRANSLATE_NOOP("ShortcutBindings", "视图操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "全屏模式")), K(Qt::Key_F11)},
        {"fitWidth", T(QT_TRANSLATE_NOOP("ShortcutBindings", "视图操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "适合宽度")), K(Qt::CTRL | Qt::Key_0)},
        {"actualSize", T(QT_TRANSLATE_NOOP("ShortcutBindings", "视图操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "实际大小")), K(Qt::CTRL | Qt::Key_1)},
        {"zoomIn", T(QT_TRANSLATE_NOOP("ShortcutBindings", "视图操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "放大")), K(Qt::Key_Plus)},
        {"zoomOut", T(QT_TRANSLATE_NOOP("ShortcutBindings", "视图操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "缩小")), K(Qt::Key_Minus)},
        {"zoomInAlternative", T(QT_TRANSLATE_NOOP("ShortcutBindings", "视图操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "放大（备用键）")), K(Qt::CTRL | Qt::Key_Plus)},
        {"zoomInSecondAlternative", T(QT_TRANSLATE_NOOP("ShortcutBindings", "视图操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "放大（第二备用键）")),
         K(Qt::CTRL | Qt::Key_Equal)},
        {"zoomOutAlternative", T(QT_TRANSLATE_NOOP("ShortcutBindings", "视图操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "缩小（备用键）")), K(Qt::CTRL | Qt::Key_Minus)},
        {"pageColours", T(QT_TRANSLATE_NOOP("ShortcutBindings", "视图操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "切换页面配色")),
         K(Qt::CTRL | Qt::SHIFT | Qt::Key_N)},
        {"openSearch", T(QT_TRANSLATE_NOOP("ShortcutBindings", "搜索操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "搜索文档")), K(Qt::CTRL | Qt::Key_F)},
        {"nextMatch", T(QT_TRANSLATE_NOOP("ShortcutBindings", "搜索操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "下一个匹配")), K(Qt::Key_F3)},
        {"previousMatch", T(QT_TRANSLATE_NOOP("ShortcutBindings", "搜索操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "上一个匹配")), K(Qt::SHIFT | Qt::Key_F3)},
        {"nextMatchInField", T(QT_TRANSLATE_NOOP("ShortcutBindings", "搜索操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "下一个匹配（在搜索框中）")), K(Qt::Key_Return)},
        {"previousMatchInField", T(QT_TRANSLATE_NOOP("ShortcutBindings", "搜索操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "上一个匹配（在搜索框中）")),
         K(Qt::SHIFT | Qt::Key_Return)},
        {"closeSearch", T(QT_TRANSLATE_NOOP("ShortcutBindings", "搜索操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "关闭搜索")), K(Qt::Key_Escape)},
        {"highlight", T(QT_TRANSLATE_NOOP("ShortcutBindings", "批注操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "高亮文本")), K(Qt::CTRL | Qt::Key_H)},
        {"undo", T(QT_TRANSLATE_NOOP("ShortcutBindings", "批注操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "撤销")), K(Qt::CTRL | Qt::Key_Z)},
        {"redo", T(QT_TRANSLATE_NOOP("ShortcutBindings", "批注操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "重做")), K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {"redoAlternative", T(QT_TRANSLATE_NOOP("ShortcutBindings", "批注操作")),
         T(QT_TRANSLATE_NOOP("ShortcutBindings", "重做（备用键）")), K(Qt::CTRL | Qt::Key_Y)},
    };
    return list;
}

// The pointer stays valid while the program runs, since it points into the static table. An
// unknown id gives null.
const ShortcutAction* ShortcutBindings::action(const QString& id) {
    for (const ShortcutAction& a : actions())
        if (a.id == id)
            return &a;
    return nullptr;
}

// One object shared by all callers, created at the first call.
ShortcutNotifier* ShortcutBindings::notifier() {
    static ShortcutNotifier notifier;
    return &notifier;
}

// Gives every action an entry, so an action whose stored choice is missing or refused simply keeps
// its default.
ShortcutBindings::ShortcutBindings() {
    for (const ShortcutAction& a : actions())
        _keys.insert(a.id, a.defaultKeys);
}

ShortcutBindings ShortcutBindings::stored() {
    return fromPreferences(*openPreferences());
}

// Works in three passes: collect the stored texts that parse, accept those that clash with
// nothing, then clear the duplicates left by fallbacks. The first pass has to be complete before
// the second begins, because judging one choice depends on knowing which other actions have a
// stored choice too.
ShortcutBindings ShortcutBindings::fromPreferences(QSettings& prefs) {
    QMap<QString, QKeySequence> stored; // the usable stored choices
    for (const ShortcutAction& a : actions()) {
        const QString key = fullKey(a.id);
        // An absent entry means the default and is not reported; only a value that is present but
        // unusable is.
        if (!prefs.contains(key))
            continue;
        const QString text = prefs.value(key).toString();
        const QKeySequence keys = text == kNone
                                      ? QKeySequence()
                                      : QKeySequence::fromString(text, QKeySequence::PortableText);
        // Exactly one key combination is allowed: "Ctrl+K, Ctrl+C" parses to a count of 2 and is
        // refused, and an empty text has a count of 0. The count is tested first, so keys[0] is
        // read only when it exists.
        if (text == kNone || (keys.count() == 1 && keys[0].key() != Qt::Key_unknown))
            stored.insert(a.id, keys);
        else
            AppSettings::reportFallback(key, text);
    }
    // A stored key held by an action's default, or by an earlier stored choice, is refused. The
    // screen always saves every binding, so keys swapped between two actions are both kept.
    ShortcutBindings bindings;
    // Ids whose stored choice is already in `bindings`. The others still show their default there,
    // which says nothing yet about the key they will end up with.
    QSet<QString> accepted;
    for (const ShortcutAction& a : actions()) {
        if (!stored.contains(a.id))
            continue;
        const QKeySequence keys = stored.value(a.id);
        // An empty sequence is never taken, so several actions can go without a key.
        const bool taken =
            !keys.isEmpty() && std::any_of(actions().cbegin(), actions().cend(), [&](auto& b) {
                if (b.id == a.id)
                    return false;
                // An accepted action is compared by its new key and one without a stored choice by
                // its default; one whose choice is pending or refused is passed over. If openFile
                // is stored as Ctrl+G and goToPage as Ctrl+O, openFile is accepted because
                // goToPage is still pending, and goToPage then finds openFile on Ctrl+G, so the
                // swap holds. With only openFile stored as Ctrl+G, goToPage's default blocks it
                // and openFile stays on Ctrl+O.
                return accepted.contains(b.id) ? bindings.keys(b.id) == keys
                                               : !stored.contains(b.id) && b.defaultKeys == keys;
            });
        if (taken) {
            AppSettings::reportFallback(fullKey(a.id), keys.toString(QKeySequence::PortableText));
            continue;
        }
        bindings._keys[a.id] = keys;
        accepted.insert(a.id);
    }
    // A default that a refused choice fell back to may still be held: then no key.
    QSet<QString> seen;
    // Suppose openFile and goToPage are both stored as Ctrl+G. openFile is accepted, goToPage is
    // refused and falls back to its default, which is Ctrl+G again; this pass meets openFile first
    // and leaves goToPage without a key.
    for (const ShortcutAction& a : actions()) {
        const QKeySequence keys = bindings.keys(a.id);
        if (keys.isEmpty())
            continue;
        const QString text = keys.toString(QKeySequence::PortableText);
        if (seen.contains(text))
            bindings._keys[a.id] = QKeySequence();
        seen.insert(text);
    }
    return bindings;
}

// Writes every binding, defaults included. An action without a key has to be written as "none",
// since a missing entry would bring its default back at the next load.
QVariantMap ShortcutBindings::toPreferenceValues() const {
    QVariantMap values;
    for (auto it = _keys.cbegin(); it != _keys.cend(); ++it)
        values.insert(fullKey(it.key()), it.value().isEmpty()
                                             ? kNone
                                             : it.value().toString(QKeySequence::PortableText));
    return values;
}

QString ShortcutBindings::actionFor(const QKeySequence& keys) const {
    // Without this check an empty sequence would match the first action that has no key, and
    // bind() would report that action as a holder.
    if (keys.isEmpty())
        return {};
    for (auto it = _keys.cbegin(); it != _keys.cend(); ++it)
        if (it.value() == keys)
            return it.key();
    return {};
}

// Returns the shown name of the action that holds the keys, with nothing changed, or nothing once
// the binding is made. Binding an action to the key it already has succeeds, and an empty sequence
// always does, which is how a key is removed. Only this object changes; storing the result is a
// separate step through toPreferenceValues().
std::optional<QString> ShortcutBindings::bind(const QString& id, const QKeySequence& keys) {
    const QString holder = actionFor(keys);
    // The bare id stands in for the name when the holder is not in the table, which can happen
    // because bind() accepts any id.
    if (!holder.isEmpty() && holder != id)
        return action(holder) ? action(holder)->shownName() : holder;
    _keys[id] = keys;
    return std::nullopt;
}
