#include "U_CALENDARIO.h"

#include "pages/annotations_page.h"
#include "pages/calendar_page.h"
#include "pages/link_list.h"
#include "pages/notes_page.h"
#include "pages/parameters_page.h"
#include "pages/system_page.h"
#include "storage/table_file.h"
#include "storage/text_routines.h"
#include "widgets/completing_combo.h"
#include "widgets/cp1252.h"
#include "widgets/month_calendar.h"
#include "widgets/page_control.h"
#include "widgets/string_grid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace calend {

TF_CALENDARIO *F_CALENDARIO = nullptr;

namespace {

void setFontSize(QWidget *widget, int points)
{
    QFont font = widget->font();
    font.setPointSize(std::max(1, points));
    widget->setFont(font);
}

void setFontFamily(QWidget *widget, const QString &family)
{
    QFont font = widget->font();
    font.setFamily(family);
    widget->setFont(font);
}

} // namespace

TF_CALENDARIO::TF_CALENDARIO(Environment environment, QWidget *parent)
    : QMainWindow(parent), env_(std::move(environment))
{
    F_CALENDARIO = this;
    setObjectName(QStringLiteral("F_CALENDARIO"));
    setWindowTitle(QStringLiteral("F_CALENDARIO - V: 18/10/2021"));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(212, 208, 201));
    setPalette(colours);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // Small enough for the compact strip; what does not fit is clipped.
    setMinimumSize(1, 1);

    createControls();
    connectHandlers();

    // As designed: place and outer size; minimized (startsMinimized_).
    setWindowLeft(448);
    setWindowTop(242);
    setWindowHeight(334);
    setWindowWidth(607);

    guard([this] { FormCreate(); });
}

TF_CALENDARIO::~TF_CALENDARIO()
{
    if (F_CALENDARIO == this)
        F_CALENDARIO = nullptr;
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

    buildCalendarPage(*this);
    buildNotesPage(*this);
    sites_ = buildLinkListPage(*this, LinkListKind::Sites);
    exec_ = buildLinkListPage(*this, LinkListKind::Exec);
    buildAnnotationsPage(*this);
    buildParametersPage(*this);
    buildSystemPage(*this);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    StatusBar1->setSizeGripEnabled(false);
    setStatusBar(StatusBar1);

    PC_GERAL->setShowAction(TS_CALEND, [this] { guard([this] { TS_CALENDShow(); }); });
    PC_GERAL->setShowAction(TS_NOTA, [this] { guard([this] { TS_NOTAShow(); }); });
    PC_GERAL->setShowAction(TS_SITE, [this] { guard([this] { TS_SITEShow(); }); });
    PC_GERAL->setShowAction(TS_EXEC, [this] { guard([this] { TS_EXECShow(); }); });
    PC_GERAL->setShowAction(TS_ANOTA, [this] { guard([this] { TS_ANOTAShow(); }); });
}

void TF_CALENDARIO::FormCreate()
{
    SEPARADOR = std::string(1, kSeparatorByte);
    CALEND->setClock(env_.today);
    CALEND->setDate(env_.today());
    PC_GERAL->setActivePage(TS_CALEND);
    // No page has a tab: after hiding them all no page is visible until the
    // settings choose one.
    PC_GERAL->setActivePage(nullptr);
    LER_SISTEMA();
    GRID_SITES->setColWidth(0, 180);
    GRID_SITES->setColWidth(1, 900);
    GRID_EXEC->setColWidth(0, 180);
    GRID_EXEC->setColWidth(1, 900);
    LINHA_SITE = 1;
    LINHA_EXEC = 1;
}

void TF_CALENDARIO::LER_SISTEMA()
{
    PASTA_PARAM = QString::fromStdString(
        parameterFolder(QDir::toNativeSeparators(env_.executableFolder).toStdString()));
    E_DIR_PARAM->setText(PASTA_PARAM);
    std::error_code ignored;
    std::filesystem::create_directory(dataFile(""), ignored);

    CellTable &settings = GRID_SISTEMA->table();
    const std::filesystem::path file = dataFile(kSettingsFileName);
    if (std::filesystem::exists(file, ignored))
        LER_TABELA(settings, file);
    settings.setColCount(kSettingsSize);
    settings.setRowCount(kSettingsSize);

    const StoredGeometry geometry = readGeometry(settings);
    CB_AUTORUN->setChecked(readAutorun(settings));
    CB_MINIMIZE->setChecked(readMinimize(settings));
    PC_GERAL->setActivePage(pageWidget(readPage(settings)));

    const int calendarFont = readCalendarFontSize(settings);
    CALEND->setFontSize(calendarFont);
    CB_FONTE->setText(QString::number(calendarFont));
    CB_FONTEXT->setText(fromCp1252(textFontSizeCell(settings)));
    CB_FONTNAME->setText(fromCp1252(textFontNameCell(settings)));
    applyTextFont(true);

    setWindowTop(geometry.top);
    setWindowLeft(geometry.left);
    setWindowWidth(geometry.width);
    setWindowHeight(geometry.height);
    keepOnScreen();
    if (!CB_MINIMIZE->isChecked())
        startsMinimized_ = false;
}

void TF_CALENDARIO::GRA_SISTEMA()
{
    SettingsSnapshot snapshot;
    snapshot.top = windowTop();
    snapshot.left = windowLeft();
    snapshot.width = windowWidth();
    snapshot.height = windowHeight();
    snapshot.activePage = activePage();
    snapshot.calendarFontSize = CALEND->fontSize();
    snapshot.textFontSize = toCp1252(CB_FONTEXT->text());
    snapshot.textFontName = toCp1252(CB_FONTNAME->text());
    snapshot.autorun = CB_AUTORUN->isChecked();
    snapshot.minimize = CB_MINIMIZE->isChecked();
    storeSettings(GRID_SISTEMA->table(), snapshot);
    GRA_TABELA(GRID_SISTEMA->table(), dataFile(kSettingsFileName));
}

// The text font steps: the size of CB_FONTEXT (corrected) and the name of
// CB_FONTNAME go to the notes memo, which the lists and annotations then copy.
void TF_CALENDARIO::applyTextFont(bool fillEmptyName)
{
    CB_FONTEXT->setText(fromCp1252(correctedTextFontSize(toCp1252(CB_FONTEXT->text()))));

    const int size = VALOR_INTEIRO(toCp1252(CB_FONTEXT->text()));
    setFontSize(E_NOTAS, size);
    for (QWidget *follower : {static_cast<QWidget *>(GRID_SITES), static_cast<QWidget *>(GRID_ANOTA),
                              static_cast<QWidget *>(GRID_EXEC), static_cast<QWidget *>(M_ANOTA)})
        setFontSize(follower, size);

    if (fillEmptyName && CB_FONTNAME->text().isEmpty())
        CB_FONTNAME->setText(QString::fromLatin1(kDefaultFontName));
    const std::string name = fontNameForUse(toCp1252(CB_FONTNAME->text()));
    if (!name.empty())
        setFontFamily(E_NOTAS, fromCp1252(name));
    for (QWidget *follower : {static_cast<QWidget *>(GRID_SITES), static_cast<QWidget *>(GRID_ANOTA),
                              static_cast<QWidget *>(GRID_EXEC), static_cast<QWidget *>(M_ANOTA)})
        setFontFamily(follower, E_NOTAS->font().family());

    GRID_SITES->setDefaultRowHeight(size + 10);
    GRID_EXEC->setDefaultRowHeight(size + 10);
    GRID_ANOTA->setDefaultRowHeight(size + 10);
}

std::optional<Page> TF_CALENDARIO::activePage() const
{
    const int index = PC_GERAL->indexOf(PC_GERAL->activePage());
    if (index < 0)
        return std::nullopt;
    return static_cast<Page>(index);
}

QWidget *TF_CALENDARIO::pageWidget(Page page) const
{
    return PC_GERAL->page(static_cast<int>(page));
}

std::filesystem::path TF_CALENDARIO::dataFile(const char *name) const
{
    return std::filesystem::path((PASTA_PARAM + QString::fromLatin1(name)).toStdU16String());
}

void TF_CALENDARIO::showError(const std::exception &error)
{
    if (env_.showError)
        env_.showError(this, fromCp1252(error.what()));
}

bool TF_CALENDARIO::FormClose()
{
    try {
        GRA_SISTEMA();
        return true;
    } catch (const std::exception &error) {
        showError(error);
        return false;
    }
}

void TF_CALENDARIO::closeEvent(QCloseEvent *event)
{
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

// The visible page's show action runs when the window is first displayed: at
// start, or at the first restore of a window that started minimized.
void TF_CALENDARIO::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    followFrameExtent();
    if (!isMinimized())
        runFirstDisplay();
}

void TF_CALENDARIO::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isVisible() && !isMinimized()) {
        followFrameExtent();
        runFirstDisplay();
    }
}

void TF_CALENDARIO::runFirstDisplay()
{
    if (firstDisplayDone_ || firstDisplayQueued_)
        return;
    firstDisplayQueued_ = true;
    // After the window system has placed the window, so the frame is known.
    watchFrameExtent();
    QTimer::singleShot(0, this, [this] {
        followFrameExtent();
        firstDisplayDone_ = true;
        PC_GERAL->setDisplayed(true);
        PC_GERAL->runActiveShowAction();
    });
}

// Geometry is the outer frame: the frame's extent is added to the client size.
int TF_CALENDARIO::windowTop() const
{
    return frameGeometry().top();
}

int TF_CALENDARIO::windowLeft() const
{
    return frameGeometry().left();
}

int TF_CALENDARIO::windowWidth() const
{
    return frameGeometry().width();
}

int TF_CALENDARIO::windowHeight() const
{
    return frameGeometry().height();
}

void TF_CALENDARIO::setWindowTop(int top)
{
    QRect outer = frameGeometry();
    outer.moveTop(top);
    setOuterGeometry(outer);
}

void TF_CALENDARIO::setWindowLeft(int left)
{
    QRect outer = frameGeometry();
    outer.moveLeft(left);
    setOuterGeometry(outer);
}

void TF_CALENDARIO::setWindowWidth(int width)
{
    QRect outer = frameGeometry();
    outer.setWidth(width);
    setOuterGeometry(outer);
}

void TF_CALENDARIO::setWindowHeight(int height)
{
    QRect outer = frameGeometry();
    outer.setHeight(height);
    setOuterGeometry(outer);
}

namespace {

QMargins frameExtent(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

} // namespace

// The place is the frame's: the window manager puts the frame's corner there. The
// size is the frame's too, which needs the frame's extent; a window manager tells it
// only once it has framed the window, so until then the size is applied again.
void TF_CALENDARIO::setOuterGeometry(const QRect &outer)
{
    if (isMaximized())
        setWindowState(windowState() & ~Qt::WindowMaximized);
    const QMargins frame = frameExtent(*this);
    move(outer.topLeft());
    resize(outer.size().shrunkBy(frame).expandedTo(QSize(1, 1)));
    pendingOuter_ = frame.isNull() ? std::optional<QRect>(outer) : std::nullopt;
}

void TF_CALENDARIO::followFrameExtent()
{
    const QMargins frame = frameExtent(*this);
    if (!pendingOuter_ || frame.isNull() || (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        return;
    const QRect outer = *std::exchange(pendingOuter_, std::nullopt);
    move(outer.topLeft());
    resize(outer.size().shrunkBy(frame).expandedTo(QSize(1, 1)));
}

// No event says when the window manager has framed the window, so look for the
// frame for a short while after the first display.
void TF_CALENDARIO::watchFrameExtent()
{
    auto *watch = new QTimer(this);
    watch->setInterval(20);
    const QDeadlineTimer deadline(2000);
    connect(watch, &QTimer::timeout, this, [this, watch, deadline] {
        followFrameExtent();
        if (!pendingOuter_ || deadline.hasExpired())
            watch->deleteLater();
    });
    watch->start();
}

void TF_CALENDARIO::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    followFrameExtent();
}

void TF_CALENDARIO::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    followFrameExtent();
}

// A window stored on a screen that is gone would be out of reach: bring it back
// onto the primary screen, keeping its size where it fits.
void TF_CALENDARIO::keepOnScreen()
{
    const QRect frame = frameGeometry();
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        if (screen->availableGeometry().intersects(frame))
            return;
    }
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    const QRect area = primary->availableGeometry();
    const int width = std::min(frame.width(), area.width());
    const int height = std::min(frame.height(), area.height());
    const int left = std::clamp(frame.left(), area.left(), area.right() - width + 1);
    const int top = std::clamp(frame.top(), area.top(), area.bottom() - height + 1);
    setWindowLeft(left);
    setWindowTop(top);
    setWindowWidth(width);
    setWindowHeight(height);
}

} // namespace calend
