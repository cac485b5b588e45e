#pragma once

#include <QCoreApplication>
#include <QString>

// How the shelf is ordered. The values are listed in the order the sort menu shows them.
enum class SortOption { fileName, fileSize };
enum class SortDirection { ascending, descending };

inline constexpr SortOption kSortOptions[] = {SortOption::fileName, SortOption::fileSize};

inline QString sortOptionLabel(SortOption option) {
    switch (option) {
    case SortOption::fileName:
        return QCoreApplication::translate("SortOption", "文件名");
    case SortOption::fileSize:
        return QCoreApplication::translate("SortOption", "文件大小");
    }
    return {};
}

// The names the preference "sortOption" stores.
inline QString sortOptionKey(SortOption option) {
    return option == SortOption::fileSize ? QStringLiteral("fileSize") : QStringLiteral("fileName");
}
