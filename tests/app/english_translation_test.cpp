/*
 * Checks that the interface can be shown in English. One test runs lupdate over the sources and
 * compares the texts it finds with the finished entries of the translation files, both read by
 * readTs(). The others install the translators and look at real screens and at names translated
 * where they are shown. Language, translators, theme and preferences are shared by the whole
 * process, so the fixture puts them back after each test.
 */
#include "app/qt_translations.h"
#include "data/app_settings.h"
#include "data/shortcut_bindings.h"
#include "domain/models/sort.h"
#include "net/same_origin_redirects.h"
#include "translation/services/translation/translation_service.h"
#include "translation/utils/failure_reason.h"
#include "translation/utils/languages.h"
#include "translation/utils/service_map.h"
#include "ui/common/app_theme.h"
#include "ui/settings/chat_settings_section.h"
#include "ui/settings/section_list.h"
#include "ui/settings/settings_screen.h"
#include "ui/translation/pages/translation_page.h"
#include "utils/preferences.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// A text of the sources as lupdate sees it: its context, the text and its disambiguation.
struct SourceText {
    QString context;
    QString source;
    QString comment;
    bool operator==(const SourceText&) const = default;
};

// QSet needs this beside operator==. Both use the same three fields, so equal texts get equal
// hashes, and the same words in two contexts count as two texts.
size_t qHash(const SourceText& t, size_t seed = 0) {
    return qHashMulti(seed, t.context, t.source, t.comment);
}

struct TsEntry {
    SourceText text;
    bool finished = false;
};

// Every message of a .ts file, and whether its English is written and marked finished.
QList<TsEntry> readTs(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QList<TsEntry> entries;
    QXmlStreamReader xml(&file);
    QString context;
    TsEntry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("context")) {
            context.clear();
        } else if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Starts afresh, so that a message without a comment does not inherit the one before
            // it. The context comes from the name element, which stands ahead of the messages.
            entry = {{context, {}, {}}, false};
        } else if (name == QLatin1String("source")) {
            entry.text.source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            entry.text.comment = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            // A finished translation has no type attribute; lupdate marks others as "unfinished",
            // "vanished" or "obsolete".
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const QString english =
                xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            entry.finished = type.isEmpty() && !english.isEmpty();
            // The entry is stored here because translation follows source and comment within a
            // message.
            entries << entry;
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return entries;
}

// Every text the sources give to Qt's translation system must have its finished English in one
// of the translation files, so that a new text cannot be forgotten.
TEST(EnglishTranslation, EveryTextOfTheSourcesHasItsEnglish) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString extracted = dir.filePath(QStringLiteral("sources.ts"));
    QProcess lupdate;
    // Extracts the texts anew into the temporary folder, so the comparison is with the sources as
    // they are now and the project's own translation files stay untouched.
    lupdate.start(QStringLiteral(LEKTO_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-source-language"), QStringLiteral("zh_CN"),
                   QStringLiteral(LEKTO_SOURCE_DIR "/src"),
                   QStringLiteral(LEKTO_SOURCE_DIR "/tools"), QStringLiteral("-ts"), extracted});
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

    // Gathers the finished texts of the files together: a text may have its English in whichever
    // of them.
    QSet<SourceText> translated;
    const QDir folder(QStringLiteral(LEKTO_SOURCE_DIR "/translations"));
    const QStringList files = folder.entryList({QStringLiteral("lekto_en_*.ts")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        for (const TsEntry& entry : readTs(folder.filePath(file))) {
            if (entry.finished)
                translated.insert(entry.text);
        }
    }

    const QList<TsEntry> texts = readTs(extracted);
    // With nothing extracted, nothing could be missing and the test would pass without having
    // checked a text.
    ASSERT_FALSE(texts.isEmpty());
    QStringList missing;
    for (const TsEntry& entry : texts) {
        if (!translated.contains(entry.text))
            missing << entry.text.context + QStringLiteral(": ") + entry.text.source;
    }
    EXPECT_TRUE(missing.isEmpty()) << "Texts without a finished English translation:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
}

class EnglishInterface : public ::testing::Test {
protected:
    // Starts from empty preferences, so a language or theme stored earlier does not decide the
    // result.
    void SetUp() override { openPreferences()->clear(); }
    void TearDown() override {
        for (QTranslator* translator : _installed)
            delete translator; // deleting a translator also removes it
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        AppTheme::apply(AppTheme::lightTheme);
        openPreferences()->clear();
    }
    QList<QTranslator*> _installed;
};

// Finds a button by its exact text, or gives null, which tests also use to show that a text is
// absent.
QPushButton* buttonWithText(QWidget* screen, const QString& text) {
    for (QPushButton* button : screen->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

TEST_F(EnglishInterface, StoredEnglishMakesTheScreensSpeakEnglish) {
    AppSettings english;
    english.language = QStringLiteral("English");
    // The result of save() is false when it worked; the language is then read back through load().
    ASSERT_FALSE(english.save());

    _installed = installInterfaceLanguage(AppSettings::load().language);
    ASSERT_FALSE(_installed.isEmpty());
    // Built after the translators are installed, since the buttons must get their English as the
    // screen is made.
    SettingsScreen screen;
    QPushButton* save = buttonWithText(&screen, QStringLiteral("Save settings"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(buttonWithText(&screen, QStringLiteral("保存设置")), nullptr);

    // The choices read in English and store what the Chinese screen stores.
    QAbstractButton* dark = nullptr;
    for (QAbstractButton* button : screen.findChildren<QAbstractButton*>())
        if (button->text() == QStringLiteral("Dark"))
            dark = button;
    ASSERT_NE(dark, nullptr);
    dark->click();
    save->click();
    // The button reads "Dark", yet the stored value stays the Chinese word. Storing the shown text
    // instead would make the setting depend on the language of the interface.
    EXPECT_EQ(AppSettings::load().theme, QStringLiteral("深色"));

    // A button says what it does: the translation page's button translates.
    TranslationPage page;
    EXPECT_NE(buttonWithText(&page, QStringLiteral("Translate")), nullptr);
    EXPECT_EQ(buttonWithText(&page, QStringLiteral("Translation")), nullptr);
}

// Texts translated away from where they are marked: each must find its English under the
// context it was marked with.
TEST_F(EnglishInterface, NamesTranslatedWhereShownFindTheirEnglish) {
    _installed = installInterfaceLanguage(QStringLiteral("English"));
    ASSERT_FALSE(_installed.isEmpty());
    // The calls in this table translate as it is filled, so it has to come after the installation.
    const std::pair<QString, const char*> cases[] = {
        {shownLanguageName(QStringLiteral("英语")), "English"},
        {shownLanguageName(kAutoLanguage), "Auto detect"},
        {translationServiceMap().first().second, "Bing Translator"},
        {failureReason(ServiceReply{kUnsupportedLanguage, {}}), "Language not supported"},
        {noImplementationReason(), "This service is not supported yet"},
        {sortOptionLabel(SortOption::fileSize), "File size"},
        {ShortcutBindings::action(QStringLiteral("openFile"))->shownName(), "Open file"},
        {ShortcutBindings::action(QStringLiteral("openFile"))->shownCategory(), "File"},
        {SectionList::shownTitle(ChatSettingsSection::kTitle), "AI assistant"},
        {same_origin_redirects::refusedMessage(), "The service redirected to another address"},
    };
    for (const auto& [shown, english] : cases)
        EXPECT_EQ(shown.toStdString(), english);
    // Every language a service offers, so that a name added to a table is not left Chinese.
    for (const QString& name : allLanguageNames())
        EXPECT_NE(shownLanguageName(name), name) << name.toStdString();
}

TEST_F(EnglishInterface, StoredChineseKeepsTheSourceTexts) {
    // SetUp has emptied the preferences, so load() gives the default language, under which the
    // source texts must show as they are.
    _installed = installInterfaceLanguage(AppSettings::load().language);
    SettingsScreen screen;
    EXPECT_NE(buttonWithText(&screen, QStringLiteral("保存设置")), nullptr);
}

} // namespace
