// The toolbar that stands in for the page tabs, the size steps from the compact
// strip to maximized, and the main menu.
#include "outer_geometry.h"
#include "page_table.h"
#include "pages/calendar_page.h"
#include "pages/page_widget.h"
#include "system/shell_open.h"
#include "U_CALENDARIO.h"
#include "widgets/design_colours.h"
#include "widgets/glyphs.h"
#include "widgets/page_control.h"
#include "widgets/tool_button.h"

#include <algorithm>
#include <array>
#include <QAction>
#include <QFrame>
#include <QMenuBar>
#include <QPainter>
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

// The button's design picture with a dot in its corner: the page holds edits not
// yet saved. The hint stays as designed; assistive technology reads the description.
void markUnsaved(QToolButton &button, bool unsaved)
{
    const char *const kDesignIcon = "designIcon";
    if (button.property(kUnsavedEditsProperty).toBool() == unsaved)
        return;
    if (!button.property(kDesignIcon).isValid())
        button.setProperty(kDesignIcon, QVariant::fromValue(button.icon()));
    const auto design = button.property(kDesignIcon).value<QIcon>();
    button.setProperty(kUnsavedEditsProperty, unsaved);
    button.setAccessibleDescription(unsaved ? QStringLiteral("Alterações não gravadas") : QString());
    if (!unsaved) {
        button.setIcon(design);
        return;
    }
    QIcon marked;
    for (const int scale : {1, 2}) {
        QPixmap picture = design.pixmap(button.iconSize(), static_cast<qreal>(scale));
        const QSizeF size = picture.deviceIndependentSize();
        const qreal dot = std::max<qreal>(6.0, size.width() / 2.5);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 1.0));
        painter.setBrush(QColor(200, 30, 20));
        painter.drawEllipse(QRectF(size.width() - dot - 0.5, 0.5, dot, dot));
        painter.end();
        marked.addPixmap(picture);
    }
    button.setIcon(marked);
}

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
    for (const PageEntry &entry : pageTable()) {
        if (entry.control == PageEntry::Control::ToolButton)
            pageControls_.at(pageIndex(entry.page)) = button(entry.controlName, QString::fromUtf8(entry.caption),
                                                              entry.glyph, entry.left, kPageButtonWidth, true);
    }
    BU_SALVA_B = button("BU_SALVA_B", QStringLiteral("SALVA Cadastros"), Glyph::SaveAll, 216, 32, false);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    useReadableButtonText(*MainMenu1);
    // Alt and the underlined letter open the menu; within it the letter alone picks an item.
    Arquivo1 = MainMenu1->addMenu(QStringLiteral("&Arquivo"));
    Arquivo1->setObjectName(QStringLiteral("Arquivo1"));
    auto item = [](QWidget *owner, const char *name, const QString &caption) {
        auto *action = new QAction(caption, owner);
        action->setObjectName(QLatin1String(name));
        owner->addAction(action);
        return action;
    };
    for (const PageEntry &entry : pageTable()) {
        if (entry.control == PageEntry::Control::FileMenuItem)
            pageControls_.at(pageIndex(entry.page)) = item(Arquivo1, entry.controlName, QString::fromUtf8(entry.caption));
    }
    // The parameters' own save sits under their page's item.
    M_PARAM = item(Arquivo1, "M_PARAM", QStringLiteral("Sal&var Parâmetros"));
    const QList<QAction *> items = Arquivo1->actions();
    Arquivo1->removeAction(M_PARAM);
    Arquivo1->insertAction(items.value(items.indexOf(pageControls_.at(pageIndex(Page::Parameters))) + 1), M_PARAM);
    QUORVAN1 = item(MainMenu1, "QUORVAN1", QStringLiteral("&QUORVAN"));
    Sair1 = item(MainMenu1, "Sair1", QStringLiteral("Sai&r"));
    Sair1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    setMenuBar(MainMenu1);

    // Ctrl+1 ... Ctrl+7 choose the pages in page order, as their buttons and menu
    // items do. On the window, so the keys work whichever control has the focus.
    for (const PageEntry &entry : pageTable()) {
        auto *key = new QAction(this);
        const int number = static_cast<int>(pageIndex(entry.page)) + 1;
        key->setObjectName(QStringLiteral("pageKey%1").arg(number));
        key->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + number)));
        addAction(key);
        pageKeys_.at(pageIndex(entry.page)) = key;
    }
    saveVisiblePage_ = new QAction(this);
    saveVisiblePage_->setObjectName(QStringLiteral("saveVisiblePage"));
    saveVisiblePage_->setShortcut(saveKeys());
    addAction(saveVisiblePage_);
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
    onClick(BU_SALVA_B, &TF_CALENDARIO::BU_SALVA_BClick);
    onTrigger(M_PARAM, &TF_CALENDARIO::M_PARAMClick);
    for (const PageEntry &entry : pageTable()) {
        const Page page = entry.page;
        QObject *control = pageControls_.at(pageIndex(page));
        const auto choose = [this, page] { guard([this, page] { choosePage(page); }); };
        if (auto *button = qobject_cast<QToolButton *>(control))
            connect(button, &QToolButton::clicked, this, choose);
        else if (auto *action = qobject_cast<QAction *>(control))
            connect(action, &QAction::triggered, this, choose);
        connect(pageKeys_.at(pageIndex(page)), &QAction::triggered, this, choose);
    }
    onTrigger(QUORVAN1, &TF_CALENDARIO::QUORVAN1Click);
    onTrigger(Sair1, &TF_CALENDARIO::Sair1Click);
    onTrigger(saveVisiblePage_, &TF_CALENDARIO::saveVisiblePage);
}

void TF_CALENDARIO::BU_MAISClick()
{
    if (PASSO_TAMANHO >= 2) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    const SizeStep size = kEnlargeSteps[std::max(0, PASSO_TAMANHO)];
    geometry_->setOuter(QRect(windowLeft(), windowTop(), size.width, size.height));
    PASSO_TAMANHO = std::max(0, PASSO_TAMANHO) + 1;
}

void TF_CALENDARIO::BU_MENOSClick()
{
    // A maximized window's place is the screen's corner: the strip goes back to where
    // the window was before it was maximized.
    const QRect normal = geometry_->normalOuter();
    const bool filling = (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
    GRA_SISTEMA();
    TS_CALEND->setAttached(false);
    // Else the place just stored, so the strip stays where the window was.
    const QPoint place = filling ? normal.topLeft() : QPoint(settings_.savedLeft(), settings_.savedTop());
    geometry_->setOuter(QRect(place, QSize(kCompactStrip.width, kCompactStrip.height)));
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

void TF_CALENDARIO::focusActivePage()
{
    if (PageWidget *page = visiblePage())
        page->focusMainControl();
}

// A page's toolbar button or menu item: its page, after the edits of the page left
// are settled, brought back from the compact strip to the page's size step.
void TF_CALENDARIO::choosePage(Page page)
{
    if (!mayLeaveFor(page))
        return;
    pageWidget(page)->chosen();
    if (const std::optional<int> step = pageTable().at(pageIndex(page)).sizeStep)
        bringBackToSize(*step);
    showPage(page);
}

void TF_CALENDARIO::M_PARAMClick()
{
    GRA_SISTEMA();
    tellSaved();
}

void TF_CALENDARIO::QUORVAN1Click()
{
    openTarget(QStringLiteral(CALEND_MAKER_HOST));
}

void TF_CALENDARIO::Sair1Click()
{
    close();
}

// Saves the settings, then whatever the visible page holds.
void TF_CALENDARIO::BU_SALVA_BClick()
{
    GRA_SISTEMA();
    tellSaved();
    if (PageWidget *page = visiblePage())
        page->save();
}

void TF_CALENDARIO::saveVisiblePage()
{
    PageWidget *page = visiblePage();
    if (page && page->hasOwnSave()) {
        page->save();
        return;
    }
    GRA_SISTEMA();
    tellSaved();
}

void TF_CALENDARIO::showUnsavedMarks()
{
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (auto *button = qobject_cast<QToolButton *>(pageControls_.at(i)))
            markUnsaved(*button, pages_.at(i)->isEdited());
    }
}

} // namespace calend
