#pragma once

#include "support/test_http_server.h"
#include "translation/services/translation/translation_service.h"

#include <gtest/gtest.h>

#include <QStringList>

// Every service endpoint points at one local server; preferences start empty, and each one set
// is read by the module's bootstrap as the program's would be. Credentials come from the
// preferences, since tests have no system keychain.
class TranslationFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void setPreference(const QString& key, const QVariant& value);
    // Runs one call of the service behind `key` to its end.
    ServiceReply translate(const QString& key, const QString& text, const QString& from,
                           const QString& to);

    static const QStringList kEndpoints;
    TestHttpServer server;
};
