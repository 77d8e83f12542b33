// q907-screenshot FOLDER OUT.png: shows the line width changer's window on FOLDER (which stands
// for the executable's folder, as in q907) and saves what the display shows of it.
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "Messages.h"
#include "Unit1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: q907-screenshot FOLDER OUT.png\n");
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("q907"));
    QApplication::setApplicationDisplayName(
        QString::fromStdU16String(std::u16string(linewidth::kAppTitle)));
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);

    TForm1 form(folder + QStringLiteral("/q907"));
    form.show();
    int status = 1;
    // Give the display time to map and paint the window, then take its pixels from the screen.
    QTimer::singleShot(1500, &app, [&] {
        QScreen* screen = form.screen();
        const QRect frame = form.frameGeometry();
        const QPixmap shot =
            screen ? screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                   : QPixmap();
        if (!shot.isNull() && shot.save(out, "PNG")) {
            status = 0;
        } else {
            std::fprintf(stderr, "q907-screenshot: cannot save %s\n", argv[2]);
        }
        QApplication::exit(status);
    });
    QApplication::exec();
    return status;
}
