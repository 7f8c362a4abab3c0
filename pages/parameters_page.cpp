/*
 * Lays out the option controls at fixed places and carries their values between the settings, the
 * start entry and the rest of the window. Reading the settings fills the controls through the
 * setters; fillSettings() reads them back as Windows-1252 text. A save brings the start entry into
 * line first, then has the window write the settings, and only then sends out the signals. The
 * calendar size is announced as soon as it is picked or set, while the text font waits for
 * applyTextFont() or a save.
 */
#include "parameters_page.h"

#include "scroll_below_bar.h"
#include "storage/settings.h"
#include "storage/text_routines.h"
#include "system/autostart_entry.h"
#include "widgets/completing_combo.h"
#include "widgets/cp1252.h"
#include "widgets/glyphs.h"
#include "widgets/tool_button.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <utility>

namespace calend {

namespace {

CompletingComboBox *makeCombo(QWidget *page, const char *name, const QRect &place, const QStringList &items,
                              const QString &text, int visibleItems)
{
    auto *combo = new CompletingComboBox(page);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    combo->setMaxVisibleItems(visibleItems);
    combo->setText(text);
    combo->setGeometry(place);
    return combo;
}

QLabel *makeLabel(QWidget *page, const char *name, const QString &text, QPoint place)
{
    auto *label = new QLabel(text, page);
    label->setObjectName(QLatin1String(name));
    label->move(place);
    // Only the position is given; the size follows the text in the desktop's font.
    label->adjustSize();
    return label;
}

QCheckBox *makeCheckBox(QWidget *page, const char *name, const QString &text, const QRect &place)
{
    auto *box = new QCheckBox(text, page);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(place);
    // Wider where the desktop's font needs it, so the caption is never cut.
    box->resize(std::max(place.width(), box->sizeHint().width()), place.height());
    return box;
}

QStringList items(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromLatin1(text);
    return list;
}

} // namespace

ParametersPage::ParametersPage(std::shared_ptr<AutostartEntry> autostart, QWidget *parent)
    : PageWidget("TS_PARAM", parent), autostart_(std::move(autostart))
{
    Panel4 = makeButtonBar(this, "Panel4", 41);
    // The layout made by scrollBelowBar() holds the scroll area alone and just leaves 41 pixels
    // free at the top, so the bar gets a fixed width far beyond that of the controls.
    Panel4->setGeometry(0, 0, 4000, 41);
    BU_PARAM_SALVA = makeToolButton(Panel4, "BU_PARAM_SALVA", QStringLiteral("SALVA O REGISTRO ATUAL"),
                                    glyphIcon(Glyph::Save), QRect(8, 7, 32, 26), false);

    CB_FONTE = makeCombo(this, "CB_FONTE", QRect(16, 56, 49, 21),
                         items({"4", "5", "6", "7", "8", "9", "10", "12", "14"}), QStringLiteral("8"), 20);
    Label1 = makeLabel(this, "Label1", QStringLiteral("Tamanho da Fonte do Calendário"), {69, 60});
    CB_FONTEXT =
        makeCombo(this, "CB_FONTEXT", QRect(16, 80, 49, 21),
                  items({"6", "7", "8", "9", "10", "12", "14", "16", "18"}), QStringLiteral("8"), 20);
    Label3 = makeLabel(this, "Label3", QStringLiteral("Tamanho da Fonte dos textos"), {69, 84});
    CB_FONTNAME = makeCombo(this, "CB_FONTNAME", QRect(16, 104, 121, 21),
                            items({"Arial", "Arial Black", "Arial Narrow", "Arial Rounded MT Bold",
                                   "Bahnschrift Light SemiCondensed", "MS Sans Serif", "System",
                                   "Small Fonts", "Tahoma", "Verdana"}),
                            QStringLiteral("MS Sans Serif"), 30);
    Label4 = makeLabel(this, "Label4", QStringLiteral("Fontes"), {139, 108});
    CB_AUTORUN = makeCheckBox(this, "CB_AUTORUN", QStringLiteral("Iniciar automaticamente com o Windows"),
                              QRect(264, 56, 225, 17));
    CB_MINIMIZE =
        makeCheckBox(this, "CB_MINIMIZE", QStringLiteral("Iconizar ao Iniciar"), QRect(264, 72, 225, 17));
    autorunState = new QLabel(this);
    autorunState->setObjectName(QStringLiteral("autorunState"));
    autorunState->setWordWrap(true);
    autorunState->setGeometry(264, 90, 360, 30);
    // Hidden explicitly, so showing the page does not bring it up; showAutorunState() decides when
    // it is seen.
    autorunState->hide();
    Label2 = makeLabel(this, "Label2", QStringLiteral("Pasta dos Parâmetros"), {19, 152});
    E_DIR_PARAM = new QLineEdit(this);
    E_DIR_PARAM->setObjectName(QStringLiteral("E_DIR_PARAM"));
    E_DIR_PARAM->setReadOnly(true);
    E_DIR_PARAM->setGeometry(16, 165, 361, 21);
    E_DIR_PARAM->setAccessibleName(Label2->text());
    // Moves the controls made so far, except the bar, into the scrolled contents and shifts them
    // up by the bar's height: CB_FONTE goes from y 56 to 15. A control created on the page after
    // this call would stay outside the scroll area. The tab order is set later because changing a
    // widget's parent can rework the focus chain.
    scrollBelowBar(this, Panel4, 41);

    // Each drop-down is announced by the label beside it.
    Label1->setBuddy(CB_FONTE);
    Label3->setBuddy(CB_FONTEXT);
    Label4->setBuddy(CB_FONTNAME);
    Label2->setBuddy(E_DIR_PARAM);
    showKeysInHint(BU_PARAM_SALVA, saveKeys());
    setMainControl(CB_FONTE);

    // As the page reads: the font lists down the left, the options on the right,
    // then the folder below them.
    QWidget::setTabOrder(CB_FONTE, CB_FONTEXT);
    QWidget::setTabOrder(CB_FONTEXT, CB_FONTNAME);
    QWidget::setTabOrder(CB_FONTNAME, CB_AUTORUN);
    QWidget::setTabOrder(CB_AUTORUN, CB_MINIMIZE);
    QWidget::setTabOrder(CB_MINIMIZE, E_DIR_PARAM);

    onClick(BU_PARAM_SALVA, [this] { save(); });
    connect(CB_AUTORUN, &QCheckBox::toggled, this, [this] { showAutorunState(); });
    connect(CB_FONTE, &CompletingComboBox::clickAction, this, [this] {
        // This signal does not come through onClick(), so the handler needs its own guard:
        // VALOR_INTEIRO throws on text it rejects, and the exception must not leave the slot.
        guard([this] { emit calendarFontChosen(VALOR_INTEIRO(toCp1252(CB_FONTE->text()))); });
    });
}

void ParametersPage::showAction()
{
    showAutorunState();
}

bool ParametersPage::save()
{
    // A failure here is reported, not thrown, so the settings are saved even when the entry could
    // not be changed. The state is shown again right after, from what the entry really is. If
    // saveSettings_ throws, neither the calendar page nor the text font follows.
    writeAutorunEntry();
    showAutorunState();
    if (saveSettings_)
        saveSettings_();
    emit calendarRequested();
    applyTextFontSteps(false);
    return true;
}

void ParametersPage::fillSettings(SettingsSnapshot &snapshot) const
{
    // The calendar size is not among these values; it leaves the page only through
    // calendarFontChosen.
    snapshot.textFontSize = toCp1252(CB_FONTEXT->text());
    snapshot.textFontName = toCp1252(CB_FONTNAME->text());
    snapshot.autorun = CB_AUTORUN->isChecked();
    snapshot.minimize = CB_MINIMIZE->isChecked();
}

void ParametersPage::writeAutorunEntry()
{
    if (!autostart_)
        return;
    if (CB_AUTORUN->isChecked()) {
        // An empty string means success; otherwise it is the reason, in the system's local 8-bit
        // encoding, hence fromLocal8Bit and not fromCp1252.
        const std::string failure = autostart_->write();
        if (!failure.empty())
            reportError(QStringLiteral("Não foi possível gravar a entrada de início automático: %1")
                            .arg(QString::fromLocal8Bit(failure)));
    } else {
        const std::string failure = autostart_->remove();
        if (!failure.empty())
            reportError(QStringLiteral("Não foi possível remover a entrada de início automático: %1")
                            .arg(QString::fromLocal8Bit(failure)));
    }
}

void ParametersPage::showAutorunState()
{
    if (!autostart_)
        return;
    // Asked anew on each call, never remembered, since the entry can change outside the program.
    // Box checked and entry absent gives the "salve para criá-la" text, unchecked and present the
    // "removê-la" one. When both agree the text stays empty, which hides the label and clears the
    // box's accessible description.
    const bool present = autostart_->present();
    QString text;
    if (CB_AUTORUN->isChecked() && !present)
        text = QStringLiteral("A entrada de início automático ainda não existe: salve para criá-la.");
    else if (!CB_AUTORUN->isChecked() && present)
        text = QStringLiteral("A entrada de início automático ainda existe: salve para removê-la.");
    autorunState->setText(text);
    autorunState->setVisible(!text.isEmpty());
    CB_AUTORUN->setAccessibleDescription(text);
}

void ParametersPage::showDataFolder(const std::string &folderUtf8)
{
    E_DIR_PARAM->setText(QString::fromStdString(folderUtf8));
}

void ParametersPage::setAutorun(bool checked)
{
    CB_AUTORUN->setChecked(checked);
    // setChecked() emits toggled only when the state changes, so the note is refreshed here too
    // for a box that already had this value.
    showAutorunState();
}

void ParametersPage::setMinimize(bool checked)
{
    CB_MINIMIZE->setChecked(checked);
}

void ParametersPage::setCalendarFontSize(int points)
{
    CB_FONTE->setText(QString::number(points));
    // Emitted directly, so the calendar gets the size without depending on the combo box to report
    // a text set by code.
    emit calendarFontChosen(points);
}

void ParametersPage::setTextFontFields(const std::string &size, const std::string &name)
{
    // Fills the fields only; the font reaches the other pages when applyTextFont() is called
    // afterwards.
    CB_FONTEXT->setText(fromCp1252(size));
    CB_FONTNAME->setText(fromCp1252(name));
}

void ParametersPage::applyTextFont()
{
    applyTextFontSteps(true);
}

void ParametersPage::applyTextFontSteps(bool fillEmptyName)
{
    // The corrected size goes back into the field before it is parsed, so the page shows the size
    // that is handed on. Should VALOR_INTEIRO still throw, the name is left as it was and
    // textFontChosen is not emitted.
    CB_FONTEXT->setText(fromCp1252(correctedTextFontSize(toCp1252(CB_FONTEXT->text()))));
    const int size = VALOR_INTEIRO(toCp1252(CB_FONTEXT->text()));
    if (fillEmptyName && CB_FONTNAME->text().isEmpty())
        CB_FONTNAME->setText(QString::fromLatin1(kDefaultFontName));
    emit textFontChosen(size, fromCp1252(fontNameForUse(toCp1252(CB_FONTNAME->text()))));
}

} // namespace calend
