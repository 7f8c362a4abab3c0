#include "U_CALENDARIO.h"

#include "data_folder_watch.h"
#include "outer_geometry.h"
#include "page_table.h"
#include "pages/calendar_page.h"
#include "pages/link_list_page.h"
#include "pages/parameters_page.h"
#include "pages/system_page.h"
#include "status_line.h"
#include "storage/recovery_names.h"
#include "system/shell_open.h"
#include "unsaved_text_keeper.h"
#include "widgets/cp1252.h"
#include "widgets/design_colours.h"
#include "widgets/page_control.h"
#include "window_summons.h"

#include <algorithm>
#include <iterator>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSessionManager>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace calend {

const QString TF_CALENDARIO::kSaveChangesQuestion = QStringLiteral("Salvar alterações?");

void TF_CALENDARIO::guard(const std::function<void()> &action)
{
    if (const auto message = failureOf(action))
        showError(*message);
}

TF_CALENDARIO::TF_CALENDARIO(Environment environment, QWidget *parent)
    : QMainWindow(parent), env_(std::move(environment)), geometry_(new OuterGeometry(*this))
{
    // Before anything of the data folder is read: saves in place and recovery copies keep state there.
    useStateFolderOf(env_);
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
    followDataFolder();
    unsavedCopies_ = new UnsavedTextKeeper(settings_.folder().text(), env_.unsavedCopyAfter, this);
    connect(unsavedCopies_, &UnsavedTextKeeper::failed, this, [this](const QString &message) {
        // The copies are of the visible page's edits.
        tell(QStringLiteral("Não foi possível guardar a cópia do texto ainda não gravado: %1").arg(message),
             visiblePage());
    });
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        if (!commitSession(manager.allowsInteraction()))
            manager.cancel();
    });
    // After its commit the session manager ends the program by asking it to quit; a
    // quit with no session ending closes the window as the user's close does.
    qApp->installEventFilter(this);
    summonFromAnywhere();
}

// The desktop-wide key and the tray icon. The tray's "Sair" quits as closing the
// window does; the window comes forward first when there is something to ask.
void TF_CALENDARIO::summonFromAnywhere()
{
    WindowSummons::Actions actions;
    actions.choosePage = [this](Page page) {
        guard([this, page] { choosePage(page); });
    };
    actions.quit = [this] {
        if (!editedPages().empty())
            bringForward(*this);
        close();
    };
    actions.tell = [this](const QString &message) {
        tell(message, nullptr);
    };
    actions.taskbarHasTheFocus = env_.taskbarHasTheFocus;
    new WindowSummons(*this, env_.globalShortcut, std::move(actions));
}

bool TF_CALENDARIO::eventFilter(QObject *watched, QEvent *event)
{
    if (sessionEnding_ && watched == qApp && event->type() == QEvent::Quit && isVisible())
        closeForSessionEnd();
    return QMainWindow::eventFilter(watched, event);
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

    StatusBar1 = new StatusLine(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    StatusBar1->setSizeGripEnabled(false);
    setStatusBar(StatusBar1);
}

void TF_CALENDARIO::createPages()
{
    // In the window from the start, so captions are measured in the font they are shown in.
    const PageMaking making{env_, settings_.folder(), settings_.table(), PC_GERAL};
    for (const PageEntry &entry : pageTable())
        pages_.at(pageIndex(entry.page)) = entry.make(making);
    TS_CALEND = qobject_cast<CalendarPage *>(pageWidget(Page::Calendar));
    TS_PARAM = qobject_cast<ParametersPage *>(pageWidget(Page::Parameters));

    unsavedMarksLater_ = new QTimer(this);
    unsavedMarksLater_->setSingleShot(true);
    unsavedMarksLater_->setInterval(300);
    connect(unsavedMarksLater_, &QTimer::timeout, this, &TF_CALENDARIO::showUnsavedMarks);
    for (PageWidget *page : pages_) {
        PC_GERAL->addPage(page);
        PC_GERAL->setShowAction(page, [this, page] { guard([page] { page->showAction(); }); });
        page->setAsk(env_.ask);
        connect(page, &PageWidget::settingsChanged, this, &TF_CALENDARIO::saveSettingsForPage);
        connect(page, &PageWidget::statusMessage, this,
                [this, page](const QString &message) { tell(message, page); });
        connect(page, &PageWidget::saved, this, &TF_CALENDARIO::tellSaved);
        connect(page, &PageWidget::contentsTouched, unsavedMarksLater_, qOverload<>(&QTimer::start));
        connect(page, &PageWidget::editsSettled, this, [this, page] {
            // What the message was about is settled: saved, reloaded or dropped.
            if (statusOwner_ == page)
                clearStatus();
            showUnsavedMarks();
        });
        connect(page, &PageWidget::openRequested, this,
                [this](const QString &target) { openTarget(target); });
        connect(page, &PageWidget::errorRaised, this, &TF_CALENDARIO::showError);
    }
    // The parameters page's wiring: the calendar's font, the settings save and the
    // calendar button its own save uses, the text font it hands to every page.
    connect(TS_PARAM, &ParametersPage::calendarFontChosen, TS_CALEND, &CalendarPage::setFontSize);
    TS_PARAM->setSettingsSave([this] {
        GRA_SISTEMA();
        tellSaved();
    });
    connect(TS_PARAM, &ParametersPage::calendarRequested, this,
            [this] { guard([this] { choosePage(Page::Calendar); }); });
    connect(TS_PARAM, &ParametersPage::textFontChosen, this, &TF_CALENDARIO::applyTextFont);
    // The settings grid has always set the sites list's current row.
    connect(qobject_cast<SystemPage *>(pageWidget(Page::System)), &SystemPage::rowSelected,
            qobject_cast<LinkListPage *>(pageWidget(Page::Sites)), &LinkListPage::setCurrentRow);
}

PageWidget *TF_CALENDARIO::pageWidget(calend::Page page) const
{
    return pages_.at(static_cast<std::size_t>(page));
}

PageWidget *TF_CALENDARIO::visiblePage() const
{
    return static_cast<PageWidget *>(PC_GERAL->activePage());
}

std::optional<calend::Page> TF_CALENDARIO::activePage() const
{
    const auto found = std::find(pages_.begin(), pages_.end(), visiblePage());
    if (found == pages_.end())
        return std::nullopt;
    return static_cast<calend::Page>(found - pages_.begin());
}

void TF_CALENDARIO::FormCreate()
{
    PC_GERAL->setActivePage(TS_CALEND);
    // No page has a tab: after hiding them all no page is visible until the
    // settings choose one.
    PC_GERAL->setActivePage(nullptr);
    LER_SISTEMA();
    for (PageWidget *page : pages_)
        page->finishCreation();
}

namespace {

// What the user is told of a save that was interrupted before it ended.
QString interruptedSaveText(const InterruptedSave &save)
{
    const QString file = QString::fromStdU16String(save.file.u16string());
    if (save.outcome == InterruptedSave::Outcome::Restored)
        return QStringLiteral("A gravação de %1 foi interrompida antes do fim. O arquivo voltou a ter o "
                              "conteúdo de antes dela.")
            .arg(file);
    if (save.outcome == InterruptedSave::Outcome::Completed)
        return QStringLiteral("A gravação de %1 foi interrompida antes do fim, e o arquivo ficou faltando. "
                              "Ele foi refeito com o conteúdo completo da gravação.")
            .arg(file);
    if (save.outcome == InterruptedSave::Outcome::KeptSaved)
        return QStringLiteral(
                   "A gravação de %1 foi interrompida antes do fim, e o arquivo não está como ela "
                   "o deixou. Ele ficou como está; o conteúdo completo da gravação foi guardado em %2")
            .arg(file, QString::fromStdU16String(save.oldContents.u16string()));
    return QStringLiteral("A gravação de %1 foi interrompida antes do fim, e o arquivo foi alterado depois. "
                          "Ele ficou como está; o conteúdo de antes da gravação foi guardado em %2")
        .arg(file, QString::fromStdU16String(save.oldContents.u16string()));
}

} // namespace

// Files another program changes (a synced folder, an editor) are followed by the
// pages that show them. A file that cannot be read then is told in the status bar:
// the change may be a sync tool's half-written file, and it says so at every step.
void TF_CALENDARIO::followDataFolder()
{
    auto *watch = new DataFolderWatch(this);
    const DataFolder &folder = settings_.folder();
    std::vector<std::filesystem::path> files;
    for (const StoredPage &page : kStoredPages) {
        if (page.fileName)
            files.push_back(folder.path(page.page));
    }
    watch->watch(folder.settingsPath().parent_path(), files);
    connect(watch, &DataFolderWatch::changed, this, [this] {
        for (PageWidget *page : pages_) {
            StoredDocument *document = page->document();
            if (!document)
                continue;
            if (const auto failure = failureOf([document] { document->followFileOnDisk(); }))
                tell(*failure, page);
        }
    });
}

void TF_CALENDARIO::LER_SISTEMA()
{
    const auto tellInterruptedSaves = [this] {
        for (const InterruptedSave &save : settings_.interruptedSaves())
            showError(interruptedSaveText(save));
    };
    try {
        settings_.read(QDir::toNativeSeparators(env_.executableFolder).toStdString(), *TS_PARAM,
                              *this);
    } catch (...) {
        tellInterruptedSaves();
        throw;
    }
    tellInterruptedSaves();
}

void TF_CALENDARIO::setActivePage(calend::Page page)
{
    PC_GERAL->setActivePage(pageWidget(page));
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
    for (const PageWidget *page : pages_)
        page->fillSettings(snapshot);
    if (const auto backup = settings_.write(snapshot))
        StatusBar1->showMessage(QStringLiteral("O arquivo anterior foi guardado em %1")
                                    .arg(QString::fromStdU16String(backup->u16string())));
}

void TF_CALENDARIO::applyTextFont(int points, const QString &family)
{
    for (PageWidget *page : pages_)
        page->setTextFont(points, family);
}

bool TF_CALENDARIO::mayLeaveFor(calend::Page page)
{
    PageWidget *current = visiblePage();
    return pageWidget(page) == current || settleEdits(current);
}

void TF_CALENDARIO::showPage(calend::Page page)
{
    if (!mayLeaveFor(page))
        return;
    PageWidget *next = pageWidget(page);
    // What the status bar said was about the page left (its show action may say more).
    if (next != visiblePage() && statusOwner_)
        clearStatus();
    PC_GERAL->setActivePage(next);
    focusActivePage();
}

void TF_CALENDARIO::tell(const QString &message, const PageWidget *owner)
{
    if (!StatusBar1)
        return;
    statusOwner_ = owner;
    StatusBar1->showMessage(message);
}

void TF_CALENDARIO::clearStatus()
{
    statusOwner_ = nullptr;
    if (StatusBar1)
        StatusBar1->clearMessage();
}

void TF_CALENDARIO::tellSaved()
{
    constexpr int kShownForMs = 5000;
    const QString message =
        QStringLiteral("Gravado às %1").arg(QTime::currentTime().toString(QStringLiteral("HH:mm")));
    tell(message, nullptr);
    // Gone after a few seconds, unless another message took its place.
    QTimer::singleShot(kShownForMs, StatusBar1, [this, message] {
        if (StatusBar1->currentMessage() == message)
            clearStatus();
    });
}

void TF_CALENDARIO::showError(const QString &message)
{
    if (env_.showError)
        env_.showError(this, message);
}

void TF_CALENDARIO::openTarget(const QString &target)
{
    if (!env_.shell)
        return;
    const QString failure = env_.shell->open(target, windowHandle());
    if (!failure.isEmpty())
        showError(failure);
}

// A page's show action saves the settings: a failure is shown once per cause,
// not at every page switch.
void TF_CALENDARIO::saveSettingsForPage()
{
    const std::optional<QString> failure = failureOf([this] { GRA_SISTEMA(); });
    if (failure && *failure != lastPageSaveError_)
        showError(*failure);
    lastPageSaveError_ = failure.value_or(QString());
}

std::vector<PageWidget *> TF_CALENDARIO::editedPages() const
{
    std::vector<PageWidget *> edited;
    std::copy_if(pages_.begin(), pages_.end(), std::back_inserter(edited),
                 [](const PageWidget *page) { return page->isEdited(); });
    return edited;
}

// What the user typed is never dropped without a word: asks whether to save the
// edits of `page`. False when the user chose to stay (Cancelar, or a save that
// did not happen).
bool TF_CALENDARIO::settleEdits(PageWidget *page)
{
    if (!page || !page->isEdited())
        return true;
    const int choice =
        env_.ask
            ? env_.ask(this, {QuestionId::SaveChanges, kSaveChangesQuestion,
                              {QStringLiteral("Salvar"), QStringLiteral("Descartar"), QStringLiteral("Cancelar")}, 0})
            : 1;
    if (choice == 1) {
        // Dropped whatever happens: a file that cannot be read back is shown as an error.
        guard([page] { page->document()->discardEdits(); });
        return true;
    }
    if (choice != 0)
        return false;
    bool saved = false;
    if (const auto failure = failureOf([page, &saved] { saved = page->save(); })) {
        showError(*failure);
        return false;
    }
    // A reload of another program's changes instead of the save: the user stays to see them.
    return saved && !page->isEdited();
}

bool TF_CALENDARIO::FormClose()
{
    for (PageWidget *page : editedPages()) {
        if (!settleEdits(page))
            return false;
    }
    const std::optional<QString> failure = failureOf([this] { GRA_SISTEMA(); });
    if (!failure) {
        lastCloseError_.clear();
        return true;
    }
    showError(*failure);
    // Refused again for the same cause: offer a way out rather than a window
    // that can only be killed.
    const bool again = *failure == lastCloseError_;
    lastCloseError_ = *failure;
    return again && env_.ask &&
           env_.ask(this, {QuestionId::CloseWithoutSettings, QStringLiteral("Fechar sem salvar as configurações?"),
                           {QStringLiteral("Sim"), QStringLiteral("Não")}, 1}) == 0;
}

void TF_CALENDARIO::closeEvent(QCloseEvent *event)
{
    if (closingForSessionEnd_ || FormClose())
        event->accept();
    else
        event->ignore();
}

bool TF_CALENDARIO::commitSession(bool mayAsk)
{
    sessionEnding_ = false;
    if (!mayAsk) {
        saveEditsUnattended();
    } else {
        for (PageWidget *page : editedPages()) {
            if (!settleEdits(page))
                return false;
        }
    }
    sessionEnding_ = true;
    return true;
}

// The settings are left as the last save wrote them: the program ends without
// its close action when the session does.
void TF_CALENDARIO::closeForSessionEnd()
{
    saveEditsUnattended();
    closingForSessionEnd_ = true;
    close();
    closingForSessionEnd_ = false;
}

// Nobody can answer a question now: the pages' edits go to their files when they
// can be saved as they stand, and to a recovery copy, offered at the next start,
// when they cannot (or the save fails). Nowhere to report a failure: the session
// is going away.
void TF_CALENDARIO::saveEditsUnattended()
{
    for (PageWidget *page : editedPages()) {
        StoredDocument *document = page->document();
        bool saved = false;
        (void)failureOf([document, &saved] { saved = document->saveUnattended(); });
        if (!saved)
            unsavedCopies_->keepNow(document);
    }
    unsavedCopies_->finish();
}

// What the user answers to the offer of a copy. Only an answer given on purpose
// deletes it: Escape and the close box keep it for the next start, and "Descartar"
// asks once more before the typing is gone for good.
TF_CALENDARIO::CopyAnswer TF_CALENDARIO::askAboutCopy(const QString &pageTitle, const QString &when)
{
    if (!env_.ask)
        return CopyAnswer::Recover;
    const QString later = QStringLiteral("Manter para depois");
    const int choice =
        env_.ask(this, {QuestionId::RecoverCopy,
                        QStringLiteral("%1: há um texto de %2 que não foi gravado.\nRecuperar esse texto?")
                            .arg(pageTitle, when),
                        {QStringLiteral("Recuperar"), QStringLiteral("Descartar"), later}, 0});
    if (choice == 0)
        return CopyAnswer::Recover;
    if (choice != 1)
        return CopyAnswer::Later;
    const int confirmed = env_.ask(
        this, {QuestionId::DeleteCopy,
               QStringLiteral("%1: apagar para sempre o texto de %2 que não foi gravado?").arg(pageTitle, when),
               {QStringLiteral("Apagar"), later}, 1});
    return confirmed == 0 ? CopyAnswer::Discard : CopyAnswer::Later;
}

// Copies of unsaved text exist only while a page holds edits: a run that ends
// normally settles every edit first, so what is found at the start was left by a
// crash, a kill, a power cut or a session's end. Each is offered back, page by page:
// "Recuperar" shows the page and puts the text in as an unsaved edit; "Descartar",
// once confirmed, drops the copy; "Manter para depois" leaves it for the next start.
// A copy that names no page with a document could never be put back: it goes. The
// data files are touched by none of them.
void TF_CALENDARIO::offerRecoveredText()
{
    const RecoveryStore &recovery = unsavedCopies_->store();
    std::vector<RecoveryStore::Copy> copies = recovery.copies();
    // Out of the way of the copies this run keeps: one not offered now waits for the next start.
    for (RecoveryStore::Copy &copy : copies)
        recovery.setAside(copy);
    for (std::size_t at = 0; at < pages_.size(); ++at) {
        if (StoredDocument *document = pages_[at]->document())
            unsavedCopies_->follow(document, recoveryName(static_cast<Page>(at)));
    }

    for (const RecoveryStore::Copy &copy : copies) {
        const std::optional<Page> shown = pageOfRecoveryCopy(copy.page);
        PageWidget *page = shown ? pages_.at(static_cast<std::size_t>(*shown)) : nullptr;
        StoredDocument *document = page ? page->document() : nullptr;
        if (!document) {
            recovery.drop(copy);
            continue;
        }
        const QString when =
            QDateTime::fromSecsSinceEpoch(copy.savedAt).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        const CopyAnswer answer = askAboutCopy(page->title(), when);
        if (answer == CopyAnswer::Later)
            continue; // set aside above, so offered again at the next start
        if (answer == CopyAnswer::Recover) {
            showPage(*shown);
            if (visiblePage() != page)
                return; // the user stayed on an edited page: the rest waits for the next start
            if (const auto failure = failureOf([document, &copy] {
                    document->restoreUnsaved(QString::fromStdString(copy.utf8));
                    document->recoveredOver(copy.base);
                })) {
                showError(*failure);
                continue; // kept for the next start
            }
            // On disk as this run's copy before the old one goes.
            unsavedCopies_->keepNow(document);
            unsavedCopies_->finish();
        }
        recovery.drop(copy);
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
        offerRecoveredText();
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
    geometry_->setTop(top);
}

void TF_CALENDARIO::setWindowLeft(int left)
{
    geometry_->setLeft(left);
}

void TF_CALENDARIO::setWindowWidth(int width)
{
    geometry_->setWidth(width);
}

void TF_CALENDARIO::setWindowHeight(int height)
{
    geometry_->setHeight(height);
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
