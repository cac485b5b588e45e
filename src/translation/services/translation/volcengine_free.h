#pragma once

#include "translation/services/translation/translation_service.h"

// Volcengine's web-extension interface; no credentials. It shares the language table of
// VolcengineTranslation.
class VolcengineFreeTranslation : public TranslationService {
public:
    using TranslationService::TranslationService;

    static const LanguageTable& languageTable();
    const LanguageTable& languages() const override { return languageTable(); }

protected:
    void _translate(const QString& text, const QString& source, const QString& target,
                    ServiceCallback done) override;
};
