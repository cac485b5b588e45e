#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The display name that stands for detecting the source language.
inline const QString kAutoLanguage = QString::fromUtf8(QT_TRANSLATE_NOOP("Languages", "自动"));

// A language name as the interface shows it. The Chinese names themselves are what the services'
// tables, the preferences and the panels use to name a language.
QString shownLanguageName(const QString& name);

// The ten names the language menus list when "enabledLanguages" is not set.
QStringList defaultEnabledLanguages();
// Every language name some service knows, "自动" left out: the default ten first, then the
// others in the order the services list them.
QStringList allLanguageNames();
