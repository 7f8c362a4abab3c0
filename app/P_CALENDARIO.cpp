// The program: one window, shown at once (maximized when the shell asks so) or started
// minimized to the taskbar; one copy per data folder.
#include "app_identity.h"
#include "platform_choice.h"
#include "single_instance.h"
#include "system/startup_show.h"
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

    calend::installQtTranslations(app);
    calend::TF_CALENDARIO window(std::move(environment));
    QObject::connect(&instance, &calend::SingleInstance::activationRequested, &window,
                     [&window] { calend::bringToFront(window); });
    switch (calend::startState(window.startsMinimized(), calend::startupShowRequest())) {
    case calend::StartState::Minimized:
        window.showMinimized();
        break;
    case calend::StartState::Maximized:
        window.showMaximized();
        break;
    case calend::StartState::Normal:
        window.show();
        break;
    }
    return app.exec();
}
