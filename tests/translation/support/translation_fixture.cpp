/*
 * Points the service endpoints at the test's local server through the preferences, and runs single
 * translations to their end. The preference store is the shared state: a change to it takes effect
 * only after init() runs again, which is why setPreference() does both.
 */
#include "translation/support/translation_fixture.h"

#include "translation/controllers/translator_controller.h"
#include "translation/global.h"
#include "translation/utils/init_client.h"

const QStringList TranslationFixture::kEndpoints{"baidu",     "youdao", "volcengine",    "niutrans",
                                                 "caiyun",    "google", "bingAuth",      "bing",
                                                 "deeplFree", "yandex", "volcengineFree"};

void TranslationFixture::SetUp() {
    init();
    // A fatal check, so that the lines below never use a null store.
    ASSERT_NE(prefs(), nullptr);
    prefs()->clear();
    for (const QString& endpoint : kEndpoints)
        prefs()->setValue("serviceHosts/" + endpoint, server.baseUrl());
    // The module reads its settings when it starts.
    init();
    setRequestTimeout(std::chrono::seconds(10));
}

void TranslationFixture::TearDown() {
    prefs()->clear();
    prefs()->sync();
    // Set again here so that a timeout changed by one test does not reach the next.
    setRequestTimeout(std::chrono::seconds(10));
}

void TranslationFixture::setPreference(const QString& key, const QVariant& value) {
    prefs()->setValue(key, value);
    init();
}

ServiceReply TranslationFixture::translate(const QString& key, const QString& text,
                                           const QString& from, const QString& to) {
    const auto service = TranslatorController::createService(
        key, TranslatorController::_instance().settings().value_or(TranslationSettings{}));
    EXPECT_NE(service, nullptr) << key.toStdString();
    if (!service)
        return {};
    // Stays empty until the callback has run, which tells "no reply yet" from a reply with an
    // empty answer.
    std::optional<ServiceReply> reply;
    service->translate(text, from, to, [&](const ServiceReply& r) { reply = r; });
    EXPECT_TRUE(waitUntil([&] { return reply.has_value(); }));
    return reply.value_or(ServiceReply{});
}
