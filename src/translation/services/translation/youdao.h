#pragma once

#include "translation/services/translation/translation_service.h"

// Youdao text translation (signature v3) with the user's application id and secret.
class YoudaoTranslation : public TranslationService {
public:
    using TranslationService::TranslationService;

    static const LanguageTable& languageTable();
    const LanguageTable& languages() const override { return languageTable(); }

protected:
    void _translate(const QString& text, const QString& source, const QString& target,
                    ServiceCallback done) override;
};
