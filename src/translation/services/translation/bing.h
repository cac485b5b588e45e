#pragma once

#include "translation/services/translation/translation_service.h"

// Bing through the browser translator: a fresh session token, then the translation; no
// credentials of the user's, but the token is guarded as one.
class BingTranslation : public TranslationService {
public:
    using TranslationService::TranslationService;

    static const LanguageTable& languageTable();
    const LanguageTable& languages() const override { return languageTable(); }

protected:
    void _translate(const QString& text, const QString& source, const QString& target,
                    ServiceCallback done) override;
};
