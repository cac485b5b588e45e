#pragma once

#include "translation/services/translation/translation_service.h"

#include <QDateTime>

// The headers of one signed Volcengine open-API request (HMAC-SHA256, region cn-north-1,
// service "translate").
struct VolcengineSignedHeaders {
    QByteArray xDate;
    QByteArray bodyHash;
    QByteArray authorization;
};

// Signs a TranslateText request whose "Host" header is `host` and whose body is `body`, at the
// UTC time `now`.
VolcengineSignedHeaders signVolcengineRequest(const QString& accessKeyId,
                                              const QString& secretAccessKey,
                                              const QByteArray& host, const QByteArray& body,
                                              const QDateTime& now);

// Volcengine machine translation (open API) with the user's access key pair.
class VolcengineTranslation : public TranslationService {
public:
    using TranslationService::TranslationService;

    static const LanguageTable& languageTable();
    const LanguageTable& languages() const override { return languageTable(); }

protected:
    void _translate(const QString& text, const QString& source, const QString& target,
                    ServiceCallback done) override;
};
