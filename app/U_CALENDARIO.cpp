#include "U_CALENDARIO.h"

#include "outer_geometry.h"
#include "pages/annotations_page.h"
#include "pages/calendar_page.h"
#include "pages/link_list_page.h"
#include "pages/notes_page.h"
#include "pages/parameters_page.h"
#include "pages/system_page.h"
#include "system/shell_open.h"
#include "widgets/cp1252.h"
#include "widgets/design_colours.h"
#include "widgets/page_control.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSessionManager>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace calend {

const QString TF_CALENDARIO::kSaveChangesQuestion = QStringLiteral("Salvar alterações?");

void TF_CALENDARIO::guard(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &error) {
        showError(errorMessage(error));
    }
}

TF_CALENDARIO::TF_CALENDARIO(Environment environment, QWidget *parent)
    : QMainWindow(parent), env_(std::move(environment)), geometry_(new OuterGeometry(*this))
{
    setObjectName(QStringLiteral("F_CALENDARIO"));
    setWindowTitle(QStringLiteral("F_CALENDARIO - V: 18/10/2021"));
    useDesignBackground(*this, QColor(212, 208, 201));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // Small enough for the compact strip; what does not fit is clipped.
    setMinimumSize(1, 1);

    createControls();
    connectHandlers();
    setPositionKnown(!QGuiApplication::platformName().startsWith(QLatin1String("wayland")));

    // As designed: place and outer size; minimized (startsMinimized_).
    setWindowLeft(448);
    setWindowTop(242);
    setWindowHeight(334);
    setWindowWidth(607);

    guard([this] { FormCreate(); });
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { sessionEnding(); });
}

// The pages go first: the system page's grid shows the settings store's table.
TF_CALENDARIO::~TF_CALENDARIO()
{
    delete takeCentralWidget();
}

void TF_CALENDARIO::createControls()
{
    createToolbarAndMenu();

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    Panel5->setParent(central);
    layout->addWidget(Panel5);

    PC_GERAL = new PageControl(central);
    PC_GERAL->setObjectName(QStringLiteral("PC_GERAL"));
    layout->addWidget(PC_GERAL, 1);
    setCentralWidget(central);
    createPages();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    StatusBar1->setSizeGripEnabled(false);
    setStatusBar(StatusBar1);
}

void TF_CALENDARIO::createPages()
{
    // In the window from the start, so captions are measured in the font they are shown in.
    const DataFolder &folder = settings_.folder();
    TS_CALEND = new CalendarPage(PC_GERAL);
    TS_NOTA = new NotesPage(folder, PC_GERAL);
    TS_SITE = new LinkListPage(LinkListPage::Kind::Sites, folder, nullptr, PC_GERAL);
    TS_EXEC = new LinkListPage(LinkListPage::Kind::Exec, folder, env_.fileDialog.get(), PC_GERAL);
    TS_ANOTA = new AnnotationsPage(folder, PC_GERAL);
    TS_PARAM = new ParametersPage(env_.executablePath, PC_GERAL);
    TS_SISTEMA = new SystemPage(settings_.table(), PC_GERAL);

    for (PageWidget *page : std::initializer_list<PageWidget *>{TS_CALEND, TS_NOTA, TS_SITE, TS_EXEC,
                                                                TS_ANOTA, TS_PARAM, TS_SISTEMA}) {
        PC_GERAL->addPage(page);
        PC_GERAL->setShowAction(page, [this, page] { guard([page] { page->showAction(); }); });
        page->setAsk(env_.ask);
        connect(page, &PageWidget::settingsChanged, this, &TF_CALENDARIO::saveSettingsForPage);
        connect(page, &PageWidget::statusMessage, this, [this](const QString &message) {
            if (StatusBar1)
                StatusBar1->showMessage(message);
        });
        connect(page, &PageWidget::openRequested, this, [this](const QString &target) {
            if (env_.shell)
                env_.shell->open(target, windowHandle());
        });
        connect(page, &PageWidget::errorRaised, this, &TF_CALENDARIO::showError);
    }
    connect(TS_PARAM, &ParametersPage::saveRequested, this,
            [this] { guard([this] { BU_PARAM_SALVAClick(); }); });
    connect(TS_PARAM, &ParametersPage::calendarFontChosen, TS_CALEND, &CalendarPage::setFontSize);
    connect(TS_SISTEMA, &SystemPage::rowSelected, TS_SITE, &LinkListPage::setCurrentRow);
}

PageWidget *TF_CALENDARIO::pageWidget(calend::Page page) const
{
    switch (page) {
    case calend::Page::Calend:
        return TS_CALEND;
    case calend::Page::Nota:
        return TS_NOTA;
    case calend::Page::Site:
        return TS_SITE;
    case calend::Page::Exec:
        return TS_EXEC;
    case calend::Page::Anota:
        return TS_ANOTA;
    case calend::Page::Param:
        return TS_PARAM;
    case calend::Page::Sistema:
        return TS_SISTEMA;
    }
    return nullptr;
}

std::optional<calend::Page> TF_CALENDARIO::activePage() const
{
    for (const calend::Page page :
         {calend::Page::Calend, calend::Page::Nota, calend::Page::Site, calend::Page::Exec,
          calend::Page::Anota, calend::Page::Param, calend::Page::Sistema}) {
        if (PC_GERAL->activePage() == pageWidget(page))
            return page;
    }
    return std::nullopt;
}

void TF_CALENDARIO::FormCreate()
{
    TS_CALEND->setClock(env_.today);
    TS_CALEND->setToday();
    PC_GERAL->setActivePage(TS_CALEND);
    // No page has a tab: after hiding them all no page is visible until the
    // settings choose one.
    PC_GERAL->setActivePage(nullptr);
    LER_SISTEMA();
    TS_SITE->setDesignedColumnsAndRow();
    TS_EXEC->setDesignedColumnsAndRow();
}

void TF_CALENDARIO::LER_SISTEMA()
{
    settings_.LER_SISTEMA(QDir::toNativeSeparators(env_.executableFolder).toStdString(), *this);
}

void TF_CALENDARIO::showDataFolder(const std::string &folderUtf8)
{
    TS_PARAM->showDataFolder(QString::fromStdString(folderUtf8));
}

void TF_CALENDARIO::setAutorun(bool checked)
{
    TS_PARAM->setAutorun(checked);
}

void TF_CALENDARIO::setMinimize(bool checked)
{
    TS_PARAM->setMinimize(checked);
}

void TF_CALENDARIO::setActivePage(calend::Page page)
{
    PC_GERAL->setActivePage(pageWidget(page));
}

void TF_CALENDARIO::setCalendarFontSize(int points)
{
    TS_CALEND->setFontSize(points);
    TS_PARAM->setCalendarFontText(QString::number(points));
}

void TF_CALENDARIO::setTextFontFields(const std::string &size, const std::string &name)
{
    TS_PARAM->setTextFontFields(fromCp1252(size), fromCp1252(name));
}

void TF_CALENDARIO::applyTextFont()
{
    applyTextFontSteps(true);
}

void TF_CALENDARIO::setWindowGeometry(const StoredGeometry &geometry)
{
    geometry_->setOuter(QRect(geometry.left, geometry.top, geometry.width, geometry.height));
    geometry_->keepOnScreen();
}

void TF_CALENDARIO::setNormalState()
{
    startsMinimized_ = false;
}

void TF_CALENDARIO::GRA_SISTEMA()
{
    SettingsSnapshot snapshot;
    snapshot.top = windowTop();
    snapshot.left = windowLeft();
    snapshot.width = windowWidth();
    snapshot.height = windowHeight();
    snapshot.positionKnown = positionKnown_;
    snapshot.activePage = activePage();
    snapshot.calendarFontSize = TS_CALEND->fontSize();
    snapshot.textFontSize = toCp1252(TS_PARAM->textFontSize());
    snapshot.textFontName = toCp1252(TS_PARAM->textFontName());
    snapshot.autorun = TS_PARAM->autorun();
    snapshot.minimize = TS_PARAM->minimize();
    settings_.GRA_SISTEMA(snapshot);
}

// The text font steps: the size of CB_FONTEXT (corrected) and the name of
// CB_FONTNAME go to the notes memo, whose font the lists and annotations copy.
void TF_CALENDARIO::applyTextFontSteps(bool fillEmptyName)
{
    const int size = TS_PARAM->correctTextFontSize();
    if (fillEmptyName && TS_PARAM->textFontName().isEmpty())
        TS_PARAM->setTextFontFields(TS_PARAM->textFontSize(), QString::fromLatin1(kDefaultFontName));
    TS_NOTA->setTextFont(size, fromCp1252(fontNameForUse(toCp1252(TS_PARAM->textFontName()))));
    const QString family = TS_NOTA->textFontFamily();
    for (PageWidget *follower : std::initializer_list<PageWidget *>{TS_SITE, TS_ANOTA, TS_EXEC})
        follower->setTextFont(size, family);
}

void TF_CALENDARIO::showPage(calend::Page page)
{
    PageWidget *next = pageWidget(page);
    auto *current = static_cast<PageWidget *>(PC_GERAL->activePage());
    if (next != current && !settleEdits(current, false))
        return;
    PC_GERAL->setActivePage(next);
    focusActivePage();
}

void TF_CALENDARIO::showError(const QString &message)
{
    if (env_.showError)
        env_.showError(this, message);
}

// A page's show action saves the settings: a failure is shown once per cause,
// not at every page switch.
void TF_CALENDARIO::saveSettingsForPage()
{
    try {
        GRA_SISTEMA();
        lastPageSaveError_.clear();
    } catch (const std::exception &error) {
        const QString message = errorMessage(error);
        if (message != lastPageSaveError_)
            showError(message);
        lastPageSaveError_ = message;
    }
}

std::vector<PageWidget *> TF_CALENDARIO::editedPages() const
{
    std::vector<PageWidget *> edited;
    for (PageWidget *page : std::initializer_list<PageWidget *>{TS_NOTA, TS_SITE, TS_EXEC, TS_ANOTA}) {
        if (page->isEdited())
            edited.push_back(page);
    }
    return edited;
}

// What the user typed is never dropped without a word: asks whether to save the
// edits of `page`. False when the user chose to stay (Cancelar, or a save that
// did not happen).
bool TF_CALENDARIO::settleEdits(PageWidget *page, bool mayCancel)
{
    if (!page || !page->isEdited())
        return true;
    QStringList buttons{QStringLiteral("Salvar"), QStringLiteral("Descartar")};
    if (mayCancel)
        buttons << QStringLiteral("Cancelar");
    const int choice = env_.ask ? env_.ask(this, kSaveChangesQuestion, buttons, 0) : 1;
    if (choice == 1) {
        page->forgetEdits();
        return true;
    }
    if (choice != 0)
        return false;
    try {
        page->save();
    } catch (const std::exception &error) {
        showError(errorMessage(error));
        return false;
    }
    return !page->isEdited();
}

bool TF_CALENDARIO::FormClose()
{
    for (PageWidget *page : editedPages()) {
        if (!settleEdits(page, true))
            return false;
    }
    try {
        GRA_SISTEMA();
        lastCloseError_.clear();
        return true;
    } catch (const std::exception &error) {
        const QString message = errorMessage(error);
        showError(message);
        // Refused again for the same cause: offer a way out rather than a window
        // that can only be killed.
        const bool again = message == lastCloseError_;
        lastCloseError_ = message;
        return again && env_.ask &&
               env_.ask(this, QStringLiteral("Fechar sem salvar as configurações?"),
                        {QStringLiteral("Sim"), QStringLiteral("Não")}, 1) == 0;
    }
}

void TF_CALENDARIO::closeEvent(QCloseEvent *event)
{
    if (sessionEnding_ || FormClose())
        event->accept();
    else
        event->ignore();
}

// The desktop session is ending: nobody can answer a question now, so the pages'
// edits go to their files as they are, and the settings are left as the last
// save wrote them.
void TF_CALENDARIO::sessionEnding()
{
    sessionEnding_ = true;
    for (PageWidget *page : editedPages()) {
        try {
            page->saveUnattended();
        } catch (const std::exception &) {
            // Nowhere to report it: the session is going away.
        }
    }
}

// The visible page's show action runs when the window is first displayed: at
// start, or at the first restore of a window that started minimized.
void TF_CALENDARIO::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    geometry_->follow();
    if (!isMinimized())
        runFirstDisplay();
}

void TF_CALENDARIO::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isVisible() && !isMinimized()) {
        geometry_->follow();
        runFirstDisplay();
    }
}

void TF_CALENDARIO::runFirstDisplay()
{
    if (firstDisplayDone_ || firstDisplayQueued_)
        return;
    firstDisplayQueued_ = true;
    // After the window system has placed the window, so the frame is known.
    geometry_->watch();
    QTimer::singleShot(0, this, [this] {
        geometry_->follow();
        firstDisplayDone_ = true;
        PC_GERAL->setDisplayed(true);
        PC_GERAL->runActiveShowAction();
        focusActivePage();
    });
}

// Geometry is the outer frame: the frame's extent is added to the client size.
// Until the window is first displayed (shown and not minimized) it is the outer
// geometry the window is meant to have: a window framed while minimized has a
// client of the outer size, and its frame would otherwise be counted again.
int TF_CALENDARIO::windowTop() const
{
    return geometry_->outer().top();
}

int TF_CALENDARIO::windowLeft() const
{
    return geometry_->outer().left();
}

int TF_CALENDARIO::windowWidth() const
{
    return geometry_->outer().width();
}

int TF_CALENDARIO::windowHeight() const
{
    return geometry_->outer().height();
}

void TF_CALENDARIO::setWindowTop(int top)
{
    QRect outer = geometry_->outer();
    outer.moveTop(top);
    geometry_->setOuter(outer);
}

void TF_CALENDARIO::setWindowLeft(int left)
{
    QRect outer = geometry_->outer();
    outer.moveLeft(left);
    geometry_->setOuter(outer);
}

void TF_CALENDARIO::setWindowWidth(int width)
{
    QRect outer = geometry_->outer();
    outer.setWidth(width);
    geometry_->setOuter(outer);
}

void TF_CALENDARIO::setWindowHeight(int height)
{
    QRect outer = geometry_->outer();
    outer.setHeight(height);
    geometry_->setOuter(outer);
}

void TF_CALENDARIO::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    geometry_->follow();
}

void TF_CALENDARIO::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    geometry_->follow();
}

void TF_CALENDARIO::setPositionKnown(bool known)
{
    positionKnown_ = known;
    // Every resize then keeps the controls whole, the size steps' too.
    setMinimumSize(known ? QSize(1, 1) : wholeControlsSize());
}

// The client size that shows the menu bar, the whole toolbar and the status bar.
QSize TF_CALENDARIO::wholeControlsSize() const
{
    const int width = Panel5->childrenRect().right() + 1;
    const int height = MainMenu1->sizeHint().height() + Panel5->height() + StatusBar1->height();
    return {width, height};
}

} // namespace calend
