// The main window: a toolbar, a page control whose tabs are never shown, and a
// status bar. The window owns every control; while the program runs, the data
// lives in the controls and the files in "CALEND" are the stored copy.
#pragma once

#include "app/environment.h"
#include "storage/errors.h"
#include "storage/settings.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <QMainWindow>
#include <QMargins>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QStatusBar;
class QToolButton;

namespace calend {

class CalendarHost;
class CompletingComboBox;
class LinkList;
class MonthCalendar;
class PageControl;
class StringGrid;

class TF_CALENDARIO : public QMainWindow
{
    Q_OBJECT

public:
    explicit TF_CALENDARIO(Environment environment, QWidget *parent = nullptr);
    ~TF_CALENDARIO() override;

    // Toolbar and menu.
    QFrame *Panel5 = nullptr;
    QToolButton *BU_MENOS = nullptr;
    QToolButton *BU_MAIS = nullptr;
    QToolButton *BU_CALEND = nullptr;
    QToolButton *BU_NOTAS = nullptr;
    QToolButton *BU_SITE = nullptr;
    QToolButton *BU_EXEC = nullptr;
    QToolButton *BU_ANOTA = nullptr;
    QToolButton *BU_SALVA_B = nullptr;
    QMenuBar *MainMenu1 = nullptr;
    QMenu *Arquivo1 = nullptr;
    QAction *Parmetros1 = nullptr;
    QAction *M_PARAM = nullptr;
    QAction *Sistema = nullptr;
    QAction *QUORVAN1 = nullptr;
    QAction *Sair1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;

    // Pages, in page order.
    PageControl *PC_GERAL = nullptr;
    QWidget *TS_CALEND = nullptr;
    QWidget *TS_NOTA = nullptr;
    QWidget *TS_SITE = nullptr;
    QWidget *TS_EXEC = nullptr;
    QWidget *TS_ANOTA = nullptr;
    QWidget *TS_PARAM = nullptr;
    QWidget *TS_SISTEMA = nullptr;

    CalendarHost *calendarHost = nullptr;
    MonthCalendar *CALEND = nullptr;

    QFrame *Panel1 = nullptr;
    QToolButton *BU_NOTAS_SALVA = nullptr;
    QPlainTextEdit *E_NOTAS = nullptr;

    QFrame *Panel2 = nullptr;
    QToolButton *BU_SITE_MAIS = nullptr;
    QToolButton *BU_SITE_SOBE = nullptr;
    QToolButton *BU_SITE_DESCE = nullptr;
    QToolButton *BU_SITE_SALVA = nullptr;
    QToolButton *BU_SITE_ABRE = nullptr;
    StringGrid *GRID_SITES = nullptr;

    QFrame *Panel3 = nullptr;
    QToolButton *BU_EXEC_MAIS = nullptr;
    QToolButton *BU_EXEC_SOBE = nullptr;
    QToolButton *BU_EXEC_DESCE = nullptr;
    QToolButton *BU_EXEC_PESQ = nullptr;
    QToolButton *BU_EXEC_SALVA = nullptr;
    QToolButton *BU_EXEC_ABRE = nullptr;
    StringGrid *GRID_EXEC = nullptr;

    QFrame *Panel6 = nullptr;
    QToolButton *BU_ANOTA_MAIS = nullptr;
    QToolButton *BU_ANOTA_SOBE = nullptr;
    QToolButton *BU_ANOTA_DESCE = nullptr;
    QToolButton *BU_ANOTA_SALVA = nullptr;
    StringGrid *GRID_ANOTA = nullptr;
    QPlainTextEdit *M_ANOTA = nullptr;

    QFrame *Panel4 = nullptr;
    QToolButton *BU_PARAM_SALVA = nullptr;
    CompletingComboBox *CB_FONTE = nullptr;
    CompletingComboBox *CB_FONTEXT = nullptr;
    CompletingComboBox *CB_FONTNAME = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QCheckBox *CB_AUTORUN = nullptr;
    QCheckBox *CB_MINIMIZE = nullptr;
    QLineEdit *E_DIR_PARAM = nullptr;

    StringGrid *GRID_SISTEMA = nullptr;

    // Fields.
    std::int32_t LINHA_SITE = 0;
    std::int32_t LINHA_EXEC = 0;
    std::int32_t PASSO_TAMANHO = 0;
    std::int32_t LINHA_ANOTA = 0;
    QString PASTA_PARAM;

    void LER_SISTEMA();
    void GRA_SISTEMA();

    // Toolbar, size steps and menu.
    void BU_MENOSClick();
    void BU_MAISClick();
    void BU_CALENDClick();
    void BU_NOTASClick();
    void BU_SITEClick();
    void BU_EXECClick();
    void BU_ANOTAClick();
    void BU_SALVA_BClick();
    void Parmetros1Click();
    void M_PARAMClick();
    void SistemaClick();
    void QUORVAN1Click();
    void Sair1Click();

    // Page show actions.
    void TS_CALENDShow();
    void TS_NOTAShow();
    void TS_SITEShow();
    void TS_EXECShow();
    void TS_ANOTAShow();

    void BU_NOTAS_SALVAClick();

    void BU_SITE_MAISClick();
    void BU_SITE_SOBEClick();
    void BU_SITE_DESCEClick();
    void BU_SITE_SALVAClick();
    void BU_SITE_ABREClick();
    void GRID_SITESSelectCell(int col, int row);
    void BU_EXEC_MAISClick();
    void BU_EXEC_SOBEClick();
    void BU_EXEC_DESCEClick();
    void BU_EXEC_PESQClick();
    void BU_EXEC_SALVAClick();
    void BU_EXEC_ABREClick();
    void GRID_EXECSelectCell(int col, int row);

    void BU_ANOTA_MAISClick();
    void BU_ANOTA_SOBEClick();
    void BU_ANOTA_DESCEClick();
    void BU_ANOTA_SALVAClick();
    void GRID_ANOTASelectCell(int col, int row);
    void M_ANOTAChange();

    void CB_FONTEClick();
    void BU_PARAM_SALVAClick();

    // Window geometry is the outer frame.
    int windowTop() const;
    int windowLeft() const;
    int windowWidth() const;
    int windowHeight() const;
    void setWindowTop(int top);
    void setWindowLeft(int left);
    void setWindowWidth(int width);
    void setWindowHeight(int height);

    // The page a settings save records.
    std::optional<Page> activePage() const;
    QWidget *pageWidget(Page page) const;

    // The window state it is created in: minimized as designed, normal once the
    // settings are read without the start-minimized option. (Kept apart from the
    // window's own state: a hidden window asked to be minimized before it is
    // shown is mapped normal by some window managers.)
    bool startsMinimized() const { return startsMinimized_; }

    const Environment &environment() const { return env_; }
    std::filesystem::path dataFile(const char *name) const;

    // Shows an error in the error box; the action it ended is over.
    void showError(const std::exception &error);
    // Runs an action; an error ends it and is shown.
    template <typename Action> void guard(Action &&action)
    {
        try {
            action();
        } catch (const std::exception &error) {
            showError(error);
        }
    }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    void createToolbarAndMenu();
    void connectHandlers();
    void FormCreate();
    bool FormClose();
    void applyTextFont(bool fillEmptyName);
    void bringBackToSize(int step);
    void showPage(QWidget *page);
    void runFirstDisplay();
    void keepOnScreen();
    void setOuterGeometry(const QRect &outer);
    void followFrameExtent();
    void watchFrameExtent();

    Environment env_;
    std::unique_ptr<LinkList> sites_;
    std::unique_ptr<LinkList> exec_;
    bool startsMinimized_ = true;
    bool firstDisplayDone_ = false;
    bool firstDisplayQueued_ = false;
    // The outer geometry asked for before the window manager told the frame's
    // extent; applied again once it is known.
    std::optional<QRect> pendingOuter_;
};

// The one window of the program.
extern TF_CALENDARIO *F_CALENDARIO;

} // namespace calend
