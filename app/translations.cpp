#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

namespace calend {

bool installQtTranslations(QCoreApplication &app)
{
    return installQtTranslations(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool installQtTranslations(QCoreApplication &app, const QString &folder)
{
    // Only the catalogue of the module we use: "qt_pt_BR" would also load those
    // of every other Qt module, for nothing, at each start.
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_pt_BR"), folder) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace calend
