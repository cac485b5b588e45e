#pragma once

#include "translation/services/translation/translation_service.h"

// The request timestamp: the time as read when the text has no "i", else rounded up to the next
// multiple of (number of "i" + 1) strictly above it.
qint64 deeplTimestamp(qint64 nowMs, const QString& text);
// The JSON-RPC request body with the service's spacing after "method", chosen by `id`.
QByteArray deeplRequestBody(const QString& text, const QString& source, const QString& target,
                            qint64 id, qint64 timestamp);

// DeepL through its web JSON-RPC interface; no credentials.
class DeeplFreeTranslation : public TranslationService {
public:
    using TranslationService::TranslationService;

    static const LanguageTable& languageTable();
    const LanguageTable& languages() const override { return languageTable(); }

protected:
    void _translate(const QString& text, const QString& source, const QString& target,
                    ServiceCallback done) override;
};
