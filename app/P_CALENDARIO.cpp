// The program: one window, shown at once or started minimized to the taskbar.
#include "app_identity.h"
#include "platform_choice.h"
#include "translations.h"
#include "U_CALENDARIO.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    calend::choosePlatform();
    QApplication app(argc, argv);
    calend::setApplicationIdentity();
    calend::installQtTranslations(app);

    calend::TF_CALENDARIO window(calend::Environment::desktop());
    if (window.startsMinimized())
        window.showMinimized();
    else
        window.show();
    return app.exec();
}
