// The interface in Brazilian Portuguese whatever the system locale: dates, month
// and day names, and Qt's own texts (context menus, dialog buttons, the file dialog),
// like the rest of the window.
#pragma once

class QCoreApplication;
class QString;

namespace calend {

// Makes Brazilian Portuguese the default locale of every widget created from now
// on (names of months and days, dates as day/month/year) and installs Qt's
// Brazilian Portuguese translations. Runs before the first widget is made.
void useBrazilianPortuguese(QCoreApplication &app);

// Installs Qt's Brazilian Portuguese translations from Qt's translations folder,
// whatever the system locale. A missing or unreadable file leaves those texts in
// English and is no error. Returns true when the translations were installed.
bool installQtTranslations(QCoreApplication &app);

// The same from another folder.
bool installQtTranslations(QCoreApplication &app, const QString &folder);

} // namespace calend
