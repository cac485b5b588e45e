/*
 * Declares a service that plugs into TranslationService: the base translate() looks names up
 * through languages() and hands the resulting codes to _translate().
 */
#pragma once

#include "translation/services/translation/translation_service.h"

// Niutrans text translation with the user's API key.
class NiutransTranslation : public TranslationService {
public:
    using TranslationService::TranslationService;

    static const LanguageTable& languageTable();
    const LanguageTable& languages() const override { return languageTable(); }

protected:
    void _translate(const QString& text, const QString& source, const QString& target,
                    ServiceCallback done) override;
};
