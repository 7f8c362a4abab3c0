// The main window: a toolbar, a page control whose tabs are never shown, and a
// status bar. The pages own their controls and their data; the window composes
// them, asks each the same questions, moves between them, sizes itself and keeps
// the settings.
#pragma once

#include "app/environment.h"
#include "storage/settings_store.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <QMainWindow>
#include <vector>

class QAction;
class QFrame;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTimer;
class QToolButton;

namespace calend {

// The property set on a page's toolbar button while the page holds unsaved edits.
inline constexpr char kUnsavedEditsProperty[] = "unsavedEdits";

class CalendarPage;
class OuterGeometry;
class PageControl;
class PageWidget;
class ParametersPage;
class UnsavedTextKeeper;

class TF_CALENDARIO : public QMainWindow, private WindowTarget
{
    Q_OBJECT

public:
    explicit TF_CALENDARIO(Environment environment, QWidget *parent = nullptr);
    ~TF_CALENDARIO() override;

    // The window state it is created in: minimized as designed, normal once the
    // settings are read without the start-minimized option. (Kept apart from the
    // window's own state: a hidden window asked to be minimized before it is
    // shown is mapped normal by some window managers.)
    bool startsMinimized() const { return startsMinimized_; }

    // Window geometry is the outer frame.
    int windowTop() const;
    int windowLeft() const;
    int windowWidth() const;
    int windowHeight() const;
    void setWindowTop(int top);
    void setWindowLeft(int left);
    void setWindowWidth(int width);
    void setWindowHeight(int height);
    // False on native Wayland, where a window neither learns nor chooses its place:
    // the stored place is then kept, and the client area never shrinks below the
    // menu bar, toolbar and status bar (Qt draws the frame inside the outer size).
    // Set from the platform at construction; tests override it.
    bool positionKnown() const { return positionKnown_; }
    void setPositionKnown(bool known);

    // Asked before the edits of a page are dropped.
    static const QString kSaveChangesQuestion;

    // Which size the next "Aumentar" gives: 0, 1 or 2.
    int sizeStep() const { return PASSO_TAMANHO; }
    void setSizeStep(int step) { PASSO_TAMANHO = step; }

    // The desktop session is ending (logout, shutdown). When the session manager
    // lets the program ask, each edited page asks whether to save; Cancelar there
    // returns false, and the session should not end. When it may not ask, edited
    // pages are saved as they are. Nothing else happens: a session that goes on
    // afterwards closes like any other. Only after this has returned true is a quit
    // taken for the session's end (closeForSessionEnd); any other quit closes the
    // window as the user's close does, asking first.
    bool commitSession(bool mayAsk);
    // The session is ending for real and closes the window: no question, no
    // settings save; edits made since commitSession are saved as they are.
    void closeForSessionEnd();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    void createPages();
    void createToolbarAndMenu();
    void connectHandlers();
    void FormCreate();
    bool FormClose();
    void saveSettingsForPage();
    std::vector<PageWidget *> editedPages() const;
    // Asks whether to save the edits of `page` (Salvar, Descartar, Cancelar). False
    // when the user stays: Cancelar, or a save that did not happen.
    bool settleEdits(PageWidget *page);
    void saveEditsUnattended();
    enum class CopyAnswer
    {
        Recover,
        Later,
        Discard
    };
    CopyAnswer askAboutCopy(const QString &pageTitle, const QString &when);
    void offerRecoveredText();
    void followDataFolder();
    void summonFromAnywhere();
    void LER_SISTEMA();
    void GRA_SISTEMA();

    // Reading the settings: the window's own steps (the parameters page takes the others).
    void setActivePage(calend::Page page) override;
    void setWindowGeometry(const StoredGeometry &geometry) override;
    void setNormalState() override;

    // Toolbar, size steps and menu.
    void BU_MENOSClick();
    void BU_MAISClick();
    // What a page's button or menu item does (app/page_table).
    void choosePage(calend::Page page);
    void BU_SALVA_BClick();
    void M_PARAMClick();
    void QUORVAN1Click();
    void Sair1Click();

    // The text font chosen on the parameters page goes to every page.
    void applyTextFont(int points, const QString &family);
    void bringBackToSize(int step);
    // Settles the visible page's edits before leaving it for `page`; false when the
    // user stays. Page buttons ask first, so a Cancelar leaves the window as it was.
    bool mayLeaveFor(calend::Page page);
    void showPage(calend::Page page);
    // The visible page's main control takes the keyboard focus.
    void focusActivePage();
    // Ctrl+S: what the visible page's own save button does; the settings save
    // where the page has none.
    void saveVisiblePage();
    PageWidget *pageWidget(calend::Page page) const;
    PageWidget *visiblePage() const;
    std::optional<calend::Page> activePage() const;

    // The status bar's message, which belongs to `owner` (none: a message of the
    // window's own): it goes when the owner's edits are settled or another page is shown.
    void tell(const QString &message, const PageWidget *owner);
    void clearStatus();
    // A save the user asked for went through: the time is shown for a few seconds.
    void tellSaved();
    // A dot on the toolbar button of each page that holds unsaved edits.
    void showUnsavedMarks();

    void showError(const QString &message);
    // Asks the desktop to open a listed text; what cannot be opened is told.
    void openTarget(const QString &target);
    // Runs an action; an error ends it and is shown.
    void guard(const std::function<void()> &action);

    void runFirstDisplay();
    QSize wholeControlsSize() const;

    Environment env_;
    SettingsStore settings_;
    OuterGeometry *geometry_;
    UnsavedTextKeeper *unsavedCopies_ = nullptr;

    QFrame *Panel5 = nullptr;
    QToolButton *BU_MENOS = nullptr;
    QToolButton *BU_MAIS = nullptr;
    QToolButton *BU_SALVA_B = nullptr;
    QMenuBar *MainMenu1 = nullptr;
    QMenu *Arquivo1 = nullptr;
    QAction *M_PARAM = nullptr;
    QAction *QUORVAN1 = nullptr;
    QAction *Sair1 = nullptr;
    QAction *saveVisiblePage_ = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    PageControl *PC_GERAL = nullptr;

    // In page order (calend::Page): each page's toolbar button or menu item (app/page_table).
    std::array<QObject *, 7> pageControls_{};
    // Ctrl+1 ... Ctrl+7, in page order.
    std::array<QAction *, 7> pageKeys_{};
    // In page order (calend::Page). The calendar is also detached and attached by
    // the size steps; the parameters page reads its options from the settings.
    std::array<PageWidget *, 7> pages_{};
    CalendarPage *TS_CALEND = nullptr;
    ParametersPage *TS_PARAM = nullptr;

    std::int32_t PASSO_TAMANHO = 0;
    bool startsMinimized_ = true;
    // Set only while the session's end closes the window.
    bool closingForSessionEnd_ = false;
    // The session manager's commit went through: the quit that follows is the
    // session's end (Qt turns its "die", and Windows' end of the session, into a quit).
    bool sessionEnding_ = false;
    QString lastPageSaveError_;
    const PageWidget *statusOwner_ = nullptr;
    // Typing is looked at a moment after it pauses, not at each key.
    QTimer *unsavedMarksLater_ = nullptr;
    QString lastCloseError_;
    bool firstDisplayDone_ = false;
    bool firstDisplayQueued_ = false;
    bool positionKnown_ = true;
};

} // namespace calend
