// lekto-translate [--from NAME] [--to NAME] [--service KEY]... TEXT
// lekto-translate --list
//
// Translates TEXT with the program's own controller, preferences and history database, prints
// one JSON object mapping each service that answered to its result, and one line per service that
// failed on stderr ("bing: HTTP 500"); exits 0 when at least one service answered, 1 when none
// did.

#include "translation/controllers/translator_controller.h"
#include "translation/global.h"
#include "translation/utils/service_map.h"

#include <nlohmann/json.hpp>

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

namespace {

void print(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QString nonEmptyOr(const QString& value, const QString& fallback) {
    return value.isEmpty() ? fallback : value;
}

} // namespace

int main(int argc, char** argv) {
    // The theme font is registered through Qt Gui; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Lekto"));
    QGuiApplication::setApplicationName(QStringLiteral("Lekto"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Translates TEXT with the enabled (or the given) services."));
    parser.addHelpOption();
    const QCommandLineOption from(QStringLiteral("from"), QStringLiteral("Source language."),
                                  QStringLiteral("NAME"));
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("Target language."),
                                QStringLiteral("NAME"));
    const QCommandLineOption service(QStringLiteral("service"),
                                     QStringLiteral("A service key; may be repeated."),
                                     QStringLiteral("KEY"));
    const QCommandLineOption list(QStringLiteral("list"),
                                  QStringLiteral("Prints the service keys and names."));
    parser.addOptions({from, to, service, list});
    parser.addPositionalArgument(QStringLiteral("TEXT"), QStringLiteral("The text to translate."));
    parser.process(app);

    if (parser.isSet(list)) {
        for (const auto& [key, name] : translationServiceMap())
            print(key + QLatin1Char('\t') + name + QLatin1Char('\n'));
        return 0;
    }
    if (parser.positionalArguments().size() != 1) {
        std::fputs(parser.helpText().toUtf8().constData(), stderr);
        return 2;
    }

    init();
    TranslatorController& controller = TranslatorController::_instance();
    const TranslationSettings settings = controller.settings().value_or(TranslationSettings{});
    controller.setFromLanguage(parser.isSet(from)
                                   ? parser.value(from)
                                   : nonEmptyOr(settings.fromLanguage, QStringLiteral("自动")));
    controller.setToLanguage(parser.isSet(to)
                                 ? parser.value(to)
                                 : nonEmptyOr(settings.toLanguage, QStringLiteral("中文")));
    controller.inputController()->setPlainText(parser.positionalArguments().front());
    const QStringList services =
        parser.isSet(service) ? parser.values(service) : controller.enabledServices();

    QObject::connect(
        &controller, &TranslatorController::onServiceFailed,
        [](const QString& key, const QString& reason) {
            std::fputs(
                (key + QStringLiteral(": ") + reason + QLatin1Char('\n')).toUtf8().constData(),
                stderr);
        });
    // Started from the event loop, so even an answer that comes at once ends the loop.
    QTimer::singleShot(0, &app, [&] {
        controller.translateWith(services, [&](const TranslationResults& results) {
            nlohmann::ordered_json json = nlohmann::ordered_json::object();
            for (const auto& [key, result] : results)
                json[key.toStdString()] = result.toStdString();
            print(QString::fromStdString(json.dump(-1, ' ', false)) + QLatin1Char('\n'));
            app.exit(results.isEmpty() ? 1 : 0);
        });
    });
    return app.exec();
}
