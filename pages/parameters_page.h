// The parameters page: calendar and text fonts, and the two start-up options.
#pragma once

#include "page_widget.h"

#include <string>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace calend {

class CompletingComboBox;

inline constexpr const char *kAutorunEntryName = "P_CALENDARIO";

class ParametersPage : public PageWidget
{
    Q_OBJECT

public:
    ParametersPage(const QString &executablePath, QWidget *parent = nullptr);

    // The parameters save runs in the window (it saves the settings, returns to
    // the calendar and gives the text font to the other pages): asks for it.
    void save() override;

    // Writes or removes the start-with-the-session entry, as CB_AUTORUN says.
    void writeAutorunEntry() const;

    void showDataFolder(const QString &folder);
    bool autorun() const;
    void setAutorun(bool checked);
    bool minimize() const;
    void setMinimize(bool checked);
    void setCalendarFontText(const QString &text);
    QString textFontSize() const;
    QString textFontName() const;
    void setTextFontFields(const QString &size, const QString &name);
    // Text-font step a: a size below 4 becomes "8", then one above 18 "12".
    // Throws when VALOR_INTEIRO rejects the text. Returns the size.
    int correctTextFontSize();

signals:
    void saveRequested();
    // CB_FONTE's item changed by the user's hand.
    void calendarFontChosen(int points);

private:
    QString executablePath_;
    QFrame *Panel4;
    QToolButton *BU_PARAM_SALVA;
    CompletingComboBox *CB_FONTE;
    QLabel *Label1;
    CompletingComboBox *CB_FONTEXT;
    QLabel *Label3;
    CompletingComboBox *CB_FONTNAME;
    QLabel *Label4;
    QCheckBox *CB_AUTORUN;
    QCheckBox *CB_MINIMIZE;
    QLabel *Label2;
    QLineEdit *E_DIR_PARAM;
};

} // namespace calend
