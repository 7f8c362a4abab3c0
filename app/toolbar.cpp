// The toolbar that stands in for the page tabs, the size steps from the compact
// strip to maximized, and the main menu.
#include "pages/calendar_page.h"
#include "storage/text_routines.h"
#include "system/shell_open.h"
#include "U_CALENDARIO.h"
#include "widgets/glyphs.h"
#include "widgets/page_control.h"
#include "widgets/string_grid.h"
#include "widgets/tool_button.h"

#include <QAction>
#include <QFrame>
#include <QMenuBar>
#include <QToolButton>

#ifndef CALEND_MAKER_HOST
#define CALEND_MAKER_HOST "www.quorvan.com.br"
#endif

namespace calend {

namespace {

constexpr int kButtonTop = 3;
constexpr int kButtonHeight = 26;

struct SizeStep
{
    int height;
    int width;
};
// "Aumentar" by the step it starts from; step 2 maximizes.
constexpr SizeStep kEnlargeSteps[] = {{288, 230}, {574, 650}};
constexpr SizeStep kCompactStrip = {93, 250};
constexpr int kCompactBelowHeight = 100;

} // namespace

void TF_CALENDARIO::createToolbarAndMenu()
{
    Panel5 = makeButtonBar(this, "Panel5", 33);
    auto button = [this](const char *name, const QString &hint, Glyph glyph, int left, int width, bool flat) {
        return makeToolButton(Panel5, name, hint, glyphIcon(glyph),
                              QRect(left, kButtonTop, width, kButtonHeight), flat);
    };
    BU_MENOS = button("BU_MENOS", QStringLiteral("Diminuir"), Glyph::Shrink, 4, 25, true);
    BU_MAIS = button("BU_MAIS", QStringLiteral("Aumentar"), Glyph::Enlarge, 29, 25, true);
    BU_CALEND = button("BU_CALEND", QStringLiteral("Calendário"), Glyph::Calendar, 56, 32, true);
    BU_NOTAS = button("BU_NOTAS", QStringLiteral("Notas"), Glyph::Notes, 88, 32, true);
    BU_SITE = button("BU_SITE", QStringLiteral("Abrir Site"), Glyph::Sites, 120, 32, true);
    BU_EXEC = button("BU_EXEC", QStringLiteral("Executar"), Glyph::Exec, 152, 32, true);
    BU_ANOTA = button("BU_ANOTA", QStringLiteral("Anotações"), Glyph::Annotations, 184, 32, true);
    BU_SALVA_B = button("BU_SALVA_B", QStringLiteral("SALVA Cadastros"), Glyph::SaveAll, 216, 32, false);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    Arquivo1 = MainMenu1->addMenu(QStringLiteral("Arquivo"));
    Arquivo1->setObjectName(QStringLiteral("Arquivo1"));
    auto item = [](QWidget *owner, const char *name, const QString &caption) {
        auto *action = new QAction(caption, owner);
        action->setObjectName(QLatin1String(name));
        owner->addAction(action);
        return action;
    };
    Parmetros1 = item(Arquivo1, "Parmetros1", QStringLiteral("Parâmetros"));
    M_PARAM = item(Arquivo1, "M_PARAM", QStringLiteral("Salvar Parâmetros"));
    Sistema = item(Arquivo1, "Sistema", QStringLiteral("Sistema"));
    QUORVAN1 = item(MainMenu1, "QUORVAN1", QStringLiteral("QUORVAN"));
    Sair1 = item(MainMenu1, "Sair1", QStringLiteral("Sair"));
    setMenuBar(MainMenu1);
}

void TF_CALENDARIO::connectHandlers()
{
    const auto onClick = [this](QToolButton *button, void (TF_CALENDARIO::*handler)()) {
        connect(button, &QToolButton::clicked, this,
                [this, handler] { guard([this, handler] { (this->*handler)(); }); });
    };
    const auto onTrigger = [this](QAction *action, void (TF_CALENDARIO::*handler)()) {
        connect(action, &QAction::triggered, this,
                [this, handler] { guard([this, handler] { (this->*handler)(); }); });
    };
    onClick(BU_MENOS, &TF_CALENDARIO::BU_MENOSClick);
    onClick(BU_MAIS, &TF_CALENDARIO::BU_MAISClick);
    onClick(BU_CALEND, &TF_CALENDARIO::BU_CALENDClick);
    onClick(BU_NOTAS, &TF_CALENDARIO::BU_NOTASClick);
    onClick(BU_SITE, &TF_CALENDARIO::BU_SITEClick);
    onClick(BU_EXEC, &TF_CALENDARIO::BU_EXECClick);
    onClick(BU_ANOTA, &TF_CALENDARIO::BU_ANOTAClick);
    onClick(BU_SALVA_B, &TF_CALENDARIO::BU_SALVA_BClick);
    onTrigger(Parmetros1, &TF_CALENDARIO::Parmetros1Click);
    onTrigger(M_PARAM, &TF_CALENDARIO::M_PARAMClick);
    onTrigger(Sistema, &TF_CALENDARIO::SistemaClick);
    onTrigger(QUORVAN1, &TF_CALENDARIO::QUORVAN1Click);
    onTrigger(Sair1, &TF_CALENDARIO::Sair1Click);

    onClick(BU_NOTAS_SALVA, &TF_CALENDARIO::BU_NOTAS_SALVAClick);
    onClick(BU_SITE_MAIS, &TF_CALENDARIO::BU_SITE_MAISClick);
    onClick(BU_SITE_SOBE, &TF_CALENDARIO::BU_SITE_SOBEClick);
    onClick(BU_SITE_DESCE, &TF_CALENDARIO::BU_SITE_DESCEClick);
    onClick(BU_SITE_SALVA, &TF_CALENDARIO::BU_SITE_SALVAClick);
    onClick(BU_SITE_ABRE, &TF_CALENDARIO::BU_SITE_ABREClick);
    onClick(BU_EXEC_MAIS, &TF_CALENDARIO::BU_EXEC_MAISClick);
    onClick(BU_EXEC_SOBE, &TF_CALENDARIO::BU_EXEC_SOBEClick);
    onClick(BU_EXEC_DESCE, &TF_CALENDARIO::BU_EXEC_DESCEClick);
    onClick(BU_EXEC_PESQ, &TF_CALENDARIO::BU_EXEC_PESQClick);
    onClick(BU_EXEC_SALVA, &TF_CALENDARIO::BU_EXEC_SALVAClick);
    onClick(BU_EXEC_ABRE, &TF_CALENDARIO::BU_EXEC_ABREClick);
    onClick(BU_ANOTA_MAIS, &TF_CALENDARIO::BU_ANOTA_MAISClick);
    onClick(BU_ANOTA_SOBE, &TF_CALENDARIO::BU_ANOTA_SOBEClick);
    onClick(BU_ANOTA_DESCE, &TF_CALENDARIO::BU_ANOTA_DESCEClick);
    onClick(BU_ANOTA_SALVA, &TF_CALENDARIO::BU_ANOTA_SALVAClick);
    onClick(BU_PARAM_SALVA, &TF_CALENDARIO::BU_PARAM_SALVAClick);
}

void TF_CALENDARIO::BU_MAISClick()
{
    if (PASSO_TAMANHO >= 2) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    const SizeStep size = kEnlargeSteps[std::max(0, PASSO_TAMANHO)];
    setWindowHeight(size.height);
    setWindowWidth(size.width);
    PASSO_TAMANHO = std::max(0, PASSO_TAMANHO) + 1;
}

void TF_CALENDARIO::BU_MENOSClick()
{
    GRA_SISTEMA();
    calendarHost->setAttached(false);
    // The place just stored, so the strip stays where the window was.
    const CellTable &settings = GRID_SISTEMA->table();
    setWindowTop(VALOR_INTEIRO(settings.cell(0, 0)));
    setWindowLeft(VALOR_INTEIRO(settings.cell(1, 0)));
    setWindowHeight(kCompactStrip.height);
    setWindowWidth(kCompactStrip.width);
    PASSO_TAMANHO = 0;
}

// A page button first brings the compact strip back to a useful size.
void TF_CALENDARIO::bringBackToSize(int step)
{
    if (windowHeight() < kCompactBelowHeight) {
        PASSO_TAMANHO = step;
        BU_MAISClick();
    }
}

void TF_CALENDARIO::showPage(QWidget *page)
{
    PC_GERAL->setActivePage(page);
}

void TF_CALENDARIO::BU_CALENDClick()
{
    calendarHost->setAttached(true);
    bringBackToSize(0);
    showPage(TS_CALEND);
}

void TF_CALENDARIO::BU_NOTASClick()
{
    bringBackToSize(0);
    showPage(TS_NOTA);
}

void TF_CALENDARIO::BU_SITEClick()
{
    bringBackToSize(1);
    showPage(TS_SITE);
}

void TF_CALENDARIO::BU_EXECClick()
{
    bringBackToSize(1);
    showPage(TS_EXEC);
}

void TF_CALENDARIO::BU_ANOTAClick()
{
    bringBackToSize(1);
    showPage(TS_ANOTA);
}

void TF_CALENDARIO::Parmetros1Click()
{
    bringBackToSize(1);
    showPage(TS_PARAM);
}

void TF_CALENDARIO::SistemaClick()
{
    showPage(TS_SISTEMA);
}

void TF_CALENDARIO::M_PARAMClick()
{
    GRA_SISTEMA();
}

void TF_CALENDARIO::QUORVAN1Click()
{
    if (env_.shell)
        env_.shell->open(QStringLiteral(CALEND_MAKER_HOST));
}

void TF_CALENDARIO::Sair1Click()
{
    close();
}

// Saves the settings, then whatever the visible page holds.
void TF_CALENDARIO::BU_SALVA_BClick()
{
    GRA_SISTEMA();
    // Each test reads the page anew: a save may change the visible page.
    const std::pair<QWidget *, void (TF_CALENDARIO::*)()> pageSaves[] = {
        {TS_ANOTA, &TF_CALENDARIO::BU_ANOTA_SALVAClick}, {TS_NOTA, &TF_CALENDARIO::BU_NOTAS_SALVAClick},
        {TS_SITE, &TF_CALENDARIO::BU_SITE_SALVAClick},   {TS_EXEC, &TF_CALENDARIO::BU_EXEC_SALVAClick},
        {TS_PARAM, &TF_CALENDARIO::BU_PARAM_SALVAClick},
    };
    for (const auto &[page, save] : pageSaves) {
        if (PC_GERAL->activePage() == page)
            (this->*save)();
    }
}

} // namespace calend
