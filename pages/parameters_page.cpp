#include "parameters_page.h"

#include "app/U_CALENDARIO.h"
#include "pages/calendar_page.h"
#include "storage/text_routines.h"
#include "system/autostart.h"
#include "widgets/completing_combo.h"
#include "widgets/cp1252.h"
#include "widgets/glyphs.h"
#include "widgets/month_calendar.h"
#include "widgets/page_control.h"
#include "widgets/tool_button.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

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

} // namespace

std::string autorunValue(const QString &executablePath)
{
#ifdef _WIN32
    std::string value = toCp1252(QDir::toNativeSeparators(executablePath));
    for (char &ch : value) {
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    }
    return value;
#else
    return QFile::encodeName(executablePath).toStdString();
#endif
}

void buildParametersPage(TF_CALENDARIO &window)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_PARAM"));
    window.TS_PARAM = page;
    // In the window from the start, so captions are measured in the font they are shown in.
    window.PC_GERAL->addPage(page);

    window.Panel4 = makeButtonBar(page, "Panel4", 41);
    window.Panel4->setGeometry(0, 0, 4000, 41);
    window.BU_PARAM_SALVA =
        makeToolButton(window.Panel4, "BU_PARAM_SALVA", QStringLiteral("SALVA O REGISTRO ATUAL"),
                       glyphIcon(Glyph::Save), QRect(8, 7, 32, 26), false);

    window.CB_FONTE = makeCombo(page, "CB_FONTE", QRect(16, 56, 49, 21),
                                {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                 QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                                 QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14")},
                                QStringLiteral("8"), 20);
    window.Label1 = makeLabel(page, "Label1", QStringLiteral("Tamanho da Fonte do Calendário"), {69, 60});
    window.CB_FONTEXT = makeCombo(page, "CB_FONTEXT", QRect(16, 80, 49, 21),
                                  {QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                                   QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("12"),
                                   QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18")},
                                  QStringLiteral("8"), 20);
    window.Label3 = makeLabel(page, "Label3", QStringLiteral("Tamanho da Fonte dos textos"), {69, 84});
    window.CB_FONTNAME =
        makeCombo(page, "CB_FONTNAME", QRect(16, 104, 121, 21),
                  {QStringLiteral("Arial"), QStringLiteral("Arial Black"), QStringLiteral("Arial Narrow"),
                   QStringLiteral("Arial Rounded MT Bold"), QStringLiteral("Bahnschrift Light SemiCondensed"),
                   QStringLiteral("MS Sans Serif"), QStringLiteral("System"), QStringLiteral("Small Fonts"),
                   QStringLiteral("Tahoma"), QStringLiteral("Verdana")},
                  QStringLiteral("MS Sans Serif"), 30);
    window.Label4 = makeLabel(page, "Label4", QStringLiteral("Fontes"), {139, 108});
    window.CB_AUTORUN = makeCheckBox(
        page, "CB_AUTORUN", QStringLiteral("Iniciar automaticamente com o Windows"), QRect(264, 56, 225, 17));
    window.CB_MINIMIZE =
        makeCheckBox(page, "CB_MINIMIZE", QStringLiteral("Iconizar ao Iniciar"), QRect(264, 72, 225, 17));
    window.Label2 = makeLabel(page, "Label2", QStringLiteral("Pasta dos Parâmetros"), {19, 152});
    window.E_DIR_PARAM = new QLineEdit(page);
    window.E_DIR_PARAM->setObjectName(QStringLiteral("E_DIR_PARAM"));
    window.E_DIR_PARAM->setReadOnly(true);
    window.E_DIR_PARAM->setGeometry(16, 165, 361, 21);

    QWidget::setTabOrder(window.CB_FONTE, window.E_DIR_PARAM);
    QWidget::setTabOrder(window.E_DIR_PARAM, window.CB_FONTEXT);
    QWidget::setTabOrder(window.CB_FONTEXT, window.CB_FONTNAME);
    QWidget::setTabOrder(window.CB_FONTNAME, window.CB_AUTORUN);
    QWidget::setTabOrder(window.CB_AUTORUN, window.CB_MINIMIZE);

    TF_CALENDARIO *w = &window;
    QObject::connect(window.CB_FONTE, &CompletingComboBox::clickAction, &window,
                     [w] { w->guard([w] { w->CB_FONTEClick(); }); });
}

void TF_CALENDARIO::CB_FONTEClick()
{
    CALEND->setFontSize(VALOR_INTEIRO(toCp1252(CB_FONTE->text())));
}

void TF_CALENDARIO::BU_PARAM_SALVAClick()
{
    const std::string executable = autorunValue(env_.executablePath);
    if (CB_AUTORUN->isChecked())
        GRA_AUTORUN(kAutorunEntryName, executable);
    else
        APAGA_AUTORUN(kAutorunEntryName);
    GRA_SISTEMA();
    BU_CALENDClick();
    applyTextFont(false);
}

} // namespace calend
