/*
 * Holds the fixed colour palette and gives colours and marker kinds their translated names. The
 * table keeps untranslated source text and translation happens on each call, so a change of
 * language shows the next time a name is asked for.
 */
#include "domain/models/marker_names.h"

#include <QColor>
#include <QCoreApplication>

// Built on the first call and shared afterwards, so the returned reference stays valid until the
// program ends.
const QList<NamedColor>& markerPalette() {
    static const QList<NamedColor> entries = {
        {0xFFFFEB3B, QT_TRANSLATE_NOOP("ColorPicker", "黄色")},
        {0xFFFF9800, QT_TRANSLATE_NOOP("ColorPicker", "橙色")},
        {0xFFF44336, QT_TRANSLATE_NOOP("ColorPicker", "红色")},
        {0xFFE91E63, QT_TRANSLATE_NOOP("ColorPicker", "粉色")},
        {0xFF4CAF50, QT_TRANSLATE_NOOP("ColorPicker", "绿色")},
        {0xFF2196F3, QT_TRANSLATE_NOOP("ColorPicker", "蓝色")},
        {0xFF9C27B0, QT_TRANSLATE_NOOP("ColorPicker", "紫色")},
        {0xFF795548, QT_TRANSLATE_NOOP("ColorPicker", "棕色")},
        {0xFF9E9E9E, QT_TRANSLATE_NOOP("ColorPicker", "灰色")},
        {0xFF000000, QT_TRANSLATE_NOOP("ColorPicker", "黑色")},
    };
    return entries;
}

QString colorName(QRgb color) {
    // Both sides are rebuilt with qRgb, which sets alpha to 255, so 0x80FFEB3B matches the entry
    // 0xFFFFEB3B.
    for (const NamedColor& entry : markerPalette())
        if (qRgb(qRed(entry.color), qGreen(entry.color), qBlue(entry.color)) ==
            qRgb(qRed(color), qGreen(color), qBlue(color)))
            return QCoreApplication::translate("ColorPicker", entry.name);
    return QColor::fromRgb(color).name(QColor::HexRgb);
}

QString markerLabel(MarkerType type) {
    switch (type) {
    case MarkerType::highlight:
        return QCoreApplication::translate("MarkerPainter", "高亮");
    case MarkerType::underline:
        return QCoreApplication::translate("MarkerPainter", "下划线");
    // Leaves the switch for the final return, which therefore also answers for a value outside the
    // enumeration.
    case MarkerType::strikethrough:
        break;
    }
    return QCoreApplication::translate("MarkerPainter", "删除线");
}
