#include "notes_page.h"

#include "app/U_CALENDARIO.h"
#include "storage/safe_file.h"
#include "widgets/cp1252.h"
#include "widgets/glyphs.h"
#include "widgets/memo_text.h"
#include "widgets/page_control.h"
#include "widgets/tool_button.h"

#include <filesystem>
#include <QFrame>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace calend {

namespace {

std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

[[noreturn]] void throwFileError(const char *what, const QString &path, const IoError &error)
{
    const QString reason = QString::fromLocal8Bit(systemErrorDescription(error.systemError()));
    throw Error(
        toCp1252(QString::fromLatin1(what) + QLatin1Char('"') + path + QStringLiteral("\". ") + reason));
}

} // namespace

void buildNotesPage(TF_CALENDARIO &window)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_NOTA"));
    window.TS_NOTA = page;

    window.Panel1 = makeButtonBar(page, "Panel1", 33);
    window.BU_NOTAS_SALVA =
        makeToolButton(window.Panel1, "BU_NOTAS_SALVA", QStringLiteral("SALVA O REGISTRO ATUAL"),
                       glyphIcon(Glyph::Save), QRect(8, 2, 32, 26), false);

    auto *memo = new QPlainTextEdit(page);
    memo->setObjectName(QStringLiteral("E_NOTAS"));
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setTabChangesFocus(true);
    QPalette colours = memo->palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::Text, colours.color(QPalette::ToolTipText));
    memo->setPalette(colours);
    window.E_NOTAS = memo;

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(window.Panel1);
    layout->addWidget(memo, 1);
    window.PC_GERAL->addPage(page);
}

void loadNotes(QPlainTextEdit &memo, const QString &path)
{
    std::string bytes;
    try {
        bytes = readFileBytes(nativePath(path));
    } catch (const IoError &error) {
        throwFileError("Cannot open file ", path, error);
    }
    setMemoText(memo, fromCp1252(bytes));
}

void saveNotes(const QPlainTextEdit &memo, const QString &path)
{
    try {
        replaceFileContents(nativePath(path), toCp1252(memoText(memo)));
    } catch (const IoError &error) {
        if (error.stage() == FileStage::Write)
            throw Error("Stream write error");
        throwFileError("Cannot create file ", path, error);
    }
}

void TF_CALENDARIO::TS_NOTAShow()
{
    std::error_code ignored;
    if (std::filesystem::exists(dataFile(kNotesFileName), ignored))
        loadNotes(*E_NOTAS, PASTA_PARAM + QString::fromLatin1(kNotesFileName));
    GRA_SISTEMA();
}

void TF_CALENDARIO::BU_NOTAS_SALVAClick()
{
    saveNotes(*E_NOTAS, PASTA_PARAM + QString::fromLatin1(kNotesFileName));
}

} // namespace calend
