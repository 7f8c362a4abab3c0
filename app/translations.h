// Qt's own texts (context menus, dialog buttons, the file dialog) in Brazilian
// Portuguese, like the rest of the window.
#pragma once

class QCoreApplication;
class QString;

namespace calend {

// Installs Qt's Brazilian Portuguese translations from Qt's translations folder,
// whatever the system locale. A missing or unreadable file leaves those texts in
// English and is no error. Returns true when the translations were installed.
bool installQtTranslations(QCoreApplication &app);

// The same from another folder.
bool installQtTranslations(QCoreApplication &app, const QString &folder);

} // namespace calend
