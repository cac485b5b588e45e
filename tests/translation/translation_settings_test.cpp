/*
 * Checks that translation settings work as a plain value, both inside a service and on their way
 * to and from an INI file. The first tests build a service from such a value and look at the
 * request a local server receives. The file tests read a file into a value, write it back with
 * readTranslationSettings() and writeTranslationSettings(), and compare the result as a value and
 * as raw text. Writing takes the value before and the value after, and only their differences may
 * reach the file.
 */
#include "support/test_http_server.h"
#include "translation/services/translation/caiyun.h"
#include "translation/services/translation/google.h"
#include "translation/utils/translation_settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace {

// Turns the event loop until the callback has stored a reply. If none comes, the expectation fails
// and an empty reply is returned, so the caller can still go on to its own checks.
ServiceReply translateWith(const std::shared_ptr<TranslationService>& service) {
    std::optional<ServiceReply> reply;
    service->translate("good", "英语", "中文", [&](const ServiceReply& r) { reply = r; });
    EXPECT_TRUE(waitUntil([&] { return reply.has_value(); }));
    return reply.value_or(ServiceReply{});
}

// The service is made from the value alone: nothing is read from the preferences. The host is
// one that only the proxy can reach, so an answer means both came from the value.
TEST(TranslationSettingsServiceTest, AServiceGoesThroughTheProxyItsSettingsName) {
    // The plain test server can play the proxy because it picks its reply by path, whatever host
    // the request names.
    TestHttpServer proxy;
    proxy.respond("/translate_a/single", CannedResponse::json(R"([[["好","good",null]]])"));
    TranslationSettings settings;
    // authority() drops the scheme and leaves host:port, the form the address also has in the
    // user's file below.
    settings.proxy = {true, QUrl(proxy.baseUrl()).authority()};
    settings.serviceHosts.insert("google", "http://translate.invalid");

    const ServiceReply reply = translateWith(std::make_shared<GoogleTranslation>(settings));

    EXPECT_EQ(reply.answer, "好") << reply.error.toStdString();
    ASSERT_EQ(proxy.requests().size(), 1);
    const RecordedRequest& request = proxy.requests().front();
    // A client sends the full address to a proxy; a request made straight to the host would have a
    // target starting with "/".
    EXPECT_TRUE(request.target.startsWith("http://translate.invalid/translate_a/single?"))
        << request.target.toStdString();
    EXPECT_EQ(request.header("User-Agent"), "curl/7.77.0");
}

// A key an older version left in the preferences reaches the service through its settings.
TEST(TranslationSettingsServiceTest, AServiceSignsWithTheOlderCredentialItsSettingsHold) {
    TestHttpServer server;
    server.respond("/v1/translator", CannedResponse::json(R"({"target":"好"})"));
    TranslationSettings settings;
    settings.serviceHosts.insert("caiyun", server.baseUrl());
    settings.legacyCredentials.insert("caiyunToken", "older-token");

    EXPECT_EQ(translateWith(std::make_shared<CaiyunTranslation>(settings)).answer, "好");
    // The service puts the word token before the credential, so "older-token" arrives as "token
    // older-token". With no request recorded, value(0) gives an empty one and the comparison
    // fails.
    EXPECT_EQ(server.requestsTo("/v1/translator").value(0).header("x-authorization"),
              "token older-token");
}

class TranslationSettingsFileTest : public ::testing::Test {
protected:
    // Reads through a handle of its own, so it shows what is on disk and not what a QSettings
    // object holds in memory. A file that is missing or cannot be opened gives empty bytes.
    QByteArray fileBytes() {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Has to be declared before path, which is computed from it when the members are initialised
    // in order.
    QTemporaryDir dir;
    const QString path = dir.filePath("Lekto.ini");
};

// As a user's file holds them, a few stored in forms the program itself would not write.
const char kUserFile[] = "[General]\n"
                         "useProxy=true\n"
                         "proxyAddress=127.0.0.1:7890\n"
                         "enabledTranslationServices=google, minimax\n"
                         "enabledLanguages=英语\n"
                         "fromLanguage=英语\n"
                         "toLanguage=\n"
                         "fontFamily=Noto\n"
                         "autoCopyTranslationsResult=true\n"
                         "autoCopyTranslationsService=\n"
                         "caiyunToken=older-token\n"
                         "windowWidth=800\n"
                         "\n"
                         "[serviceHosts]\n"
                         "google=\" http://hosts.test \"\n"
                         "yandex=http://yandex.test\n";

TEST_F(TranslationSettingsFileTest, ReadsWhatAUsersFileHoldsAndWritingItBackChangesNothing) {
    {
        // The inner scope closes the file, and so flushes it, before QSettings parses it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kUserFile);
    }
    const QByteArray before = fileBytes();
    QSettings store(path, QSettings::IniFormat);
    const TranslationSettings settings = readTranslationSettings(store);

    EXPECT_EQ(settings.proxy, (ProxySettings{true, "127.0.0.1:7890"}));
    // The quotes in the file keep the spaces around Google's host, and reading passes them on
    // untrimmed.
    EXPECT_EQ(settings.serviceHosts, (QHash<QString, QString>{{"google", " http://hosts.test "},
                                                              {"yandex", "http://yandex.test"}}));
    // Here the space after the comma is unquoted, so it does not become part of "minimax".
    EXPECT_EQ(settings.enabledServices, (QStringList{"google", "minimax"}));
    // Without a comma QSettings holds a single string, which still has to come out as a list of
    // one.
    EXPECT_EQ(settings.enabledLanguages, QStringList{"英语"});
    EXPECT_EQ(settings.fromLanguage, "英语");
    // Present but empty is kept apart from absent.
    EXPECT_EQ(settings.toLanguage, "");
    EXPECT_EQ(settings.autoCopyService, std::optional<QString>(""));
    EXPECT_EQ(settings.fontFamily, "Noto");
    EXPECT_TRUE(settings.autoCopyResult);
    EXPECT_EQ(settings.legacyCredentials,
              (QHash<QString, QString>{{"caiyunToken", "older-token"}}));

    // Before and after are the same value, so there is nothing to write. The sync() that follows
    // would bring any stray write to disk, where the byte comparison finds it.
    writeTranslationSettings(store, settings, settings);
    store.sync();
    EXPECT_EQ(store.status(), QSettings::NoError);
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(TranslationSettingsFileTest, WritesOnlyTheKeysThatChanged) {
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kUserFile);
    }
    TranslationSettings before;
    TranslationSettings after;
    {
        // Destroying the store at the end of this scope writes its pending changes out, so the
        // checks below see the finished file.
        QSettings store(path, QSettings::IniFormat);
        before = readTranslationSettings(store);
        after = before;
        // One change of each kind: a value replaced, a map entry removed and another added, a list
        // replaced, an optional cleared and a credential dropped.
        after.proxy.address = "10.0.0.1:3128";
        after.serviceHosts.remove("google");
        after.serviceHosts.insert("bing", "http://bing.test");
        after.enabledLanguages = {"日语", "德语"};
        after.autoCopyService.reset();
        after.legacyCredentials.remove("caiyunToken");
        writeTranslationSettings(store, before, after);
    }

    QSettings reopened(path, QSettings::IniFormat);
    EXPECT_EQ(readTranslationSettings(reopened), after);
    // What was removed must lose its key, not keep an empty value, since an empty value is read as
    // present.
    EXPECT_FALSE(reopened.contains("serviceHosts/google"));
    EXPECT_FALSE(reopened.contains("autoCopyTranslationsService"));
    EXPECT_FALSE(reopened.contains("caiyunToken"));
    // Searches the raw text, so the old credential may not remain under some other key either.
    EXPECT_FALSE(QString::fromUtf8(fileBytes()).contains("older-token"));
    // Untouched keys keep the text they had, and others' keys stay.
    const QString text = QString::fromUtf8(fileBytes());
    // useProxy stays although the address next to it changed, and yandex stays although its group
    // lost and gained entries. The space in "google, minimax" would be likely to vanish if that
    // list were written again.
    for (const char* line : {"useProxy=true\n", "enabledTranslationServices=google, minimax\n",
                             "toLanguage=\n", "windowWidth=800\n", "yandex=http://yandex.test\n"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
}

TEST_F(TranslationSettingsFileTest, AnEmptyFileGivesTheDefaultsAndGetsNoKeysWrittenForThem) {
    // No file exists at this path yet; QSettings treats that as an empty store.
    QSettings store(path, QSettings::IniFormat);
    const TranslationSettings settings = readTranslationSettings(store);
    EXPECT_EQ(settings, TranslationSettings{});
    EXPECT_EQ(settings.enabledServices, QStringList{"bing"});
    EXPECT_EQ(settings.enabledLanguages, defaultEnabledLanguages());
    EXPECT_EQ(settings.fromLanguage, kAutoLanguage);
    EXPECT_EQ(settings.toLanguage, "中文");
    EXPECT_FALSE(settings.autoCopyService.has_value());

    writeTranslationSettings(store, settings, settings);
    store.sync();
    // Defaults are not stored, so a key that is absent stays absent and goes on following the
    // default.
    EXPECT_TRUE(store.allKeys().isEmpty());
}

} // namespace
