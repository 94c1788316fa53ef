// One start of a program that runs as a single instance under the key in KELVO_INSTANCE_KEY;
// the command line is handed over as it is. A second start prints "second" and exits with 3.
// A first instance prints "first", then "request <JSON array>" for every later start, and
// quits when its standard input closes.

#include <Utilities/SingleInstanceApplication.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

using Velmar::Utilities::SingleInstanceApplication;

namespace {

void say(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const QString key = QString::fromLocal8Bit(qgetenv("KELVO_INSTANCE_KEY"));
    SingleInstanceApplication app(argc, argv, key);
    if (app.isRunning()) {
        say("second");
        return 3;
    }

    QObject::connect(&app, &SingleInstanceApplication::appStartRequested,
                     [](const QStringList& arguments) {
                         say("request "
                             + QJsonDocument(QJsonArray::fromStringList(arguments))
                                   .toJson(QJsonDocument::Compact));
                     });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    say("first");
    return app.exec();
}
