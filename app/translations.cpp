#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace calend {

namespace {

// Qt 6 asks for the file dialog's type names ("Folder", "Drive", ...) under a
// context of their own; the Brazilian catalogue still holds them under the file
// dialog's, where Qt 5 asked for them.
class MovedContextTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        return QCoreApplication::translate("QFileDialog", sourceText, disambiguation, n);
    }
    bool isEmpty() const override { return false; }
};

} // namespace

void useBrazilianPortuguese(QCoreApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // A packaged copy (the Windows zip) carries the catalogue beside the executable.
    if (!installQtTranslations(app))
        installQtTranslations(app, QCoreApplication::applicationDirPath() + QStringLiteral("/translations"));
}

bool installQtTranslations(QCoreApplication &app)
{
    return installQtTranslations(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool installQtTranslations(QCoreApplication &app, const QString &folder)
{
    // Only the catalogue of the module we use: "qt_pt_BR" would also load those
    // of every other Qt module, for nothing, at each start.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_pt_BR"), folder) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(new MovedContextTranslator(&app));
    return true;
}

} // namespace calend
