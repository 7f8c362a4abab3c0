// The parameters page: calendar and text fonts, and the two start-up options.
#pragma once

#include "page_widget.h"
#include "storage/settings_store.h"

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace calend {

class AutostartEntry;
class CompletingComboBox;

inline constexpr const char *kAutorunEntryName = "P_CALENDARIO";

// The parameters page owns the options it shows: reading the settings fills them
// (OptionsTarget), and it adds them to the settings the window writes.
class ParametersPage : public PageWidget, public OptionsTarget
{
    Q_OBJECT

public:
    // `autostart`: the start-with-the-session entry CB_AUTORUN stands for; none where
    // the page runs without a desktop (a benchmark's window): then nothing is written.
    explicit ParametersPage(std::shared_ptr<AutostartEntry> autostart, QWidget *parent = nullptr);

    // The parameters save: writes or removes the start entry, saves the settings
    // (a failure ends the save there), returns to the calendar page and gives the
    // text font to the notes, lists and annotations.
    bool save() override;
    bool hasOwnSave() const override { return true; }
    // The start-with-the-session entry may have been changed outside meanwhile.
    void showAction() override;
    void fillSettings(SettingsSnapshot &snapshot) const override;
    // The window's settings save; throws.
    void setSettingsSave(std::function<void()> saveSettings) { saveSettings_ = std::move(saveSettings); }

    void showDataFolder(const std::string &folderUtf8) override;
    void setAutorun(bool checked) override;
    void setMinimize(bool checked) override;
    void setCalendarFontSize(int points) override;
    void setTextFontFields(const std::string &size, const std::string &name) override;
    void applyTextFont() override;

signals:
    // CB_FONTE's item changed by the user's hand, or the settings set the size.
    void calendarFontChosen(int points);
    // The text font for the notes, lists and annotations: the size, and the name
    // (empty: each keeps the name it has).
    void textFontChosen(int points, const QString &family);
    // What the calendar button does: the calendar page, brought back to size.
    void calendarRequested();

private:
    // Writes or removes the start-with-the-session entry, as CB_AUTORUN says; a
    // failure is reported.
    void writeAutorunEntry();
    // Says beside CB_AUTORUN when the box and the entry disagree (what a save would change).
    void showAutorunState();
    // Corrects the size (VALOR_INTEIRO throws on text it rejects), fills an empty
    // name when asked (reading the settings does, the parameters save does not) and
    // hands the font on.
    void applyTextFontSteps(bool fillEmptyName);

    std::shared_ptr<AutostartEntry> autostart_;
    std::function<void()> saveSettings_;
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
    QLabel *autorunState;
    QLabel *Label2;
    QLineEdit *E_DIR_PARAM;
};

} // namespace calend
