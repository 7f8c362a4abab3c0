// The program: one window, shown at once or started minimized to the taskbar;
// one copy per data folder.
#include "app_identity.h"
#include "platform_choice.h"
#include "single_instance.h"
#include "translations.h"
#include "U_CALENDARIO.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    calend::choosePlatform();
    QApplication app(argc, argv);
    calend::setApplicationIdentity();

    calend::Environment environment = calend::Environment::desktop();
    calend::SingleInstance instance(environment.executableFolder + QStringLiteral("/CALEND"));
    if (!instance.claim())
        return 0;

    // Before the first widget: widgets take the default locale as they are made.
    calend::useBrazilianPortuguese(app);
    calend::TF_CALENDARIO window(std::move(environment));
    QObject::connect(&instance, &calend::SingleInstance::activationRequested, &window,
                     [&window] { calend::bringToFront(window); });
    if (window.startsMinimized())
        window.showMinimized();
    else
        window.show();
    return app.exec();
}
