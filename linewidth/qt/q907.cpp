// q907: the line width changer. The host CAD program has written JWC_TEMP.TXT into this
// program's folder; the one window shows it and, after OK, rewrites it.
#include <QApplication>

#include "EscKey.h"
#include "Messages.h"
#include "Unit1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString title = QString::fromStdU16String(std::u16string(linewidth::kAppTitle));
    QApplication::setApplicationName(QStringLiteral("q907"));
    QApplication::setApplicationDisplayName(title);
    InstallEscProbe(QGuiApplication::platformName() == QLatin1String("xcb"));

    TForm1 form(QCoreApplication::applicationFilePath());
    form.show();
    const int status = QApplication::exec();
    return status != 0 ? status : (form.Failed ? 1 : 0);
}
