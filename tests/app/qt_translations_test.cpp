#include "app/qt_translations.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>

#include <memory>

namespace {

struct LocaleCase {
    const char* locale;
    bool found;
    const char* cancel; // the stock "Cancel" button afterwards
    const char* save;
};

class QtTranslations : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(QtTranslations, StockButtonsSpeakTheLocalesLanguage) {
    const LocaleCase& c = GetParam();
    std::unique_ptr<QTranslator> translator(installQtTranslations(QLocale(c.locale)));
    EXPECT_EQ(translator != nullptr, c.found);
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(c.cancel));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text().remove('&'),
              QString::fromUtf8(c.save));
    // Deleting the translator removes it again, so later tests see Qt's English.
}

const LocaleCase kCases[] = {
    {"zh_CN", true, "取消", "保存"},
    {"zh_TW", true, "取消", "儲存"},
    {"sw_KE", false, "Cancel", "Save"}, // a language Qt has no texts for
};

INSTANTIATE_TEST_SUITE_P(Locales, QtTranslations, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.locale); });

} // namespace
