/*
 * Declares a translation service whose language table is static, so it can be read without an
 * instance, while languages() returns that same table through the base interface.
 */
#pragma once

#include "translation/services/translation/translation_service.h"

// Yandex's mobile translation interface; no credentials.
class YandexTranslation : public TranslationService {
public:
    using TranslationService::TranslationService;

    static const LanguageTable& languageTable();
    const LanguageTable& languages() const override { return languageTable(); }

protected:
    void _translate(const QString& text, const QString& source, const QString& target,
                    ServiceCallback done) override;
};
