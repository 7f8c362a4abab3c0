// The program: one window, shown at once (maximized when the shell asks so) or started
// minimized to the taskbar; one copy per data folder.
#include "app_identity.h"
#include "platform_choice.h"
#include "single_instance.h"
#include "system/startup_show.h"
#include "translations.h"
#include "U_CALENDARIO.h"
#include "window_summons.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    calend::choosePlatform();
    QApplication app(argc, argv);
    calend::setApplicationIdentity();

    calend::Environment environment = calend::Environment::desktop();
    calend::SingleInstance instance(environment.executableFolder + QStringLiteral("/CALEND"),
                                    environment.lockFolder, environment.fallbackLockFolder);
    const bool runs = instance.claim();
    if (!runs && instance.problem().isEmpty())
        return 0; // the running copy shows its window

    // Before the first widget: widgets take the default locale as they are made.
    calend::useBrazilianPortuguese(app);
    // Said once, before the window: no single-copy guarantee, or a copy that does not answer.
    if (!instance.problem().isEmpty() && environment.showError)
        environment.showError(nullptr, instance.problem());
    if (!runs)
        return 1;
    calend::TF_CALENDARIO window(std::move(environment));
    QObject::connect(&instance, &calend::SingleInstance::activationRequested, &window,
                     [&window](const QByteArray &token) { calend::bringForward(window, token); });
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
