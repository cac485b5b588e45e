#include "domain/models/archive_merge.h"

#include <QHash>

#include <algorithm>
#include <string>
#include <type_traits>

namespace {

// What identifies an item's value: its file form, without the time a stroke was read back at
// (a stroke read from the file carries the time of reading, not the stored one).
template <typename T> std::string valueKey(const T& item) {
    ordered_json json = item.toJson();
    if constexpr (std::is_same_v<T, Stroke>)
        json.erase("timestamp");
    return json.dump();
}

template <typename T> QHash<QString, int> counts(const QList<std::shared_ptr<T>>* items) {
    QHash<QString, int> out;
    if (items)
        for (const auto& item : *items)
            ++out[QString::fromStdString(valueKey(*item))];
    return out;
}

// How many of one value the merged page keeps.
int mergedCount(int base, int ours, int theirs) {
    if (ours == base)
        return theirs;
    if (theirs == base)
        return ours;
    if (ours > base && theirs > base)
        return std::max(ours, theirs); // both added it: the same item, not two
    if (ours < base && theirs < base)
        return std::min(ours, theirs);
    return ours + theirs - base; // one side added what the other removed: both changes hold
}

template <typename T>
QList<std::shared_ptr<T>> mergePage(const QList<std::shared_ptr<T>>* base,
                                    const QList<std::shared_ptr<T>>* ours,
                                    const QList<std::shared_ptr<T>>* theirs) {
    const QHash<QString, int> inBase = counts(base);
    const QHash<QString, int> inOurs = counts(ours);
    const QHash<QString, int> inTheirs = counts(theirs);
    QHash<QString, int> left; // per value, how many the merged page still takes
    auto allowed = [&](const QString& key) {
        auto it = left.find(key);
        if (it == left.end())
            it = left.insert(
                key, mergedCount(inBase.value(key), inOurs.value(key), inTheirs.value(key)));
        return it;
    };
    QList<std::shared_ptr<T>> merged;
    for (const QList<std::shared_ptr<T>>* side : {ours, theirs}) {
        if (!side)
            continue;
        for (const auto& item : *side) {
            const auto it = allowed(QString::fromStdString(valueKey(*item)));
            if (*it > 0) {
                --*it;
                merged << item;
            }
        }
    }
    return merged;
}

template <typename T>
PageMap<T> mergePages(const PageMap<T>& base, const PageMap<T>& ours, const PageMap<T>& theirs) {
    QList<int> pages = ours.pages();
    for (int page : theirs.pages())
        if (!ours.contains(page))
            pages << page;
    PageMap<T> merged;
    for (int page : pages) {
        QList<std::shared_ptr<T>> items =
            mergePage<T>(base.list(page), ours.list(page), theirs.list(page));
        if (!items.isEmpty())
            merged.put(page, std::move(items));
    }
    return merged;
}

} // namespace

Archive mergeArchives(const Archive& base, const Archive& ours, const Archive& theirs) {
    std::optional<DateTime> modified = ours.dateModified;
    if (theirs.dateModified &&
        (!modified || modified->toQDateTime() < theirs.dateModified->toQDateTime()))
        modified = theirs.dateModified;
    Archive merged(ours.dateCreated, modified,
                   mergePages(base.markers, ours.markers, theirs.markers),
                   mergePages(base.strokes, ours.strokes, theirs.strokes));
    merged.version = ours.version;
    return merged;
}

void mergeInto(const Archive& base, Archive& ours, const Archive& theirs) {
    Archive merged = mergeArchives(base, ours, theirs);
    ours.markers = std::move(merged.markers);
    ours.strokes = std::move(merged.strokes);
    ours.dateModified = merged.dateModified;
}
