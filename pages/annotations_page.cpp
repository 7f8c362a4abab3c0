#include "annotations_page.h"

#include "app/U_CALENDARIO.h"
#include "pages/row_edits.h"
#include "storage/table_file.h"
#include "storage/text_routines.h"
#include "widgets/cp1252.h"
#include "widgets/glyphs.h"
#include "widgets/memo_text.h"
#include "widgets/page_control.h"
#include "widgets/string_grid.h"
#include "widgets/tool_button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

namespace calend {

std::string encodeAnnotation(std::string_view memoText)
{
    std::string text = TROCA_TEXTO(memoText, SEPARADOR, "");
    text = TROCA_TEXTO(text, "\r\n", "||");
    return TROCA_TEXTO(text, "\n", "||");
}

std::string decodeAnnotation(std::string_view cellText)
{
    return TROCA_TEXTO(cellText, "||", "\r\n");
}

namespace {

// The memo's text with CR LF between lines. Read from the document as it is held:
// the plain-text view would give a non-breaking space back as a space, and the
// annotation would lose it as soon as its row is selected.
// Puts a cell's text into the memo; the text it already holds runs no change action.
void showAnnotation(QPlainTextEdit &memo, const std::string &cellText)
{
    setMemoText(memo, fromCp1252(decodeAnnotation(cellText)));
}

} // namespace

void buildAnnotationsPage(TF_CALENDARIO &window)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_ANOTA"));
    window.TS_ANOTA = page;

    window.Panel6 = makeButtonBar(page, "Panel6", 33);
    const auto button = [&](const char *name, const QString &hint, Glyph glyph, int left) {
        return makeToolButton(window.Panel6, name, hint, glyphIcon(glyph), QRect(left, 3, 32, 26));
    };
    window.BU_ANOTA_MAIS = button("BU_ANOTA_MAIS", QStringLiteral("Adiciona mais linhas"), Glyph::AddRow, 8);
    window.BU_ANOTA_SOBE = button("BU_ANOTA_SOBE", QStringLiteral("Move para Cima"), Glyph::MoveUp, 40);
    window.BU_ANOTA_DESCE = button("BU_ANOTA_DESCE", QStringLiteral("Move para BVaixo"), Glyph::MoveDown, 72);
    window.BU_ANOTA_SALVA = button("BU_ANOTA_SALVA", QStringLiteral("Salva a tabela"), Glyph::Save, 104);

    window.GRID_ANOTA = new StringGrid(2, 2, 0, page);
    window.GRID_ANOTA->setObjectName(QStringLiteral("GRID_ANOTA"));
    window.GRID_ANOTA->setFixedWidth(169);
    window.GRID_ANOTA->setColumnLabels({QStringLiteral("Título"), QStringLiteral("Texto")});
    TF_CALENDARIO *w = &window;
    window.GRID_ANOTA->setSelectAction([w](int col, int row) { w->GRID_ANOTASelectCell(col, row); });

    window.M_ANOTA = new QPlainTextEdit(page);
    window.M_ANOTA->setObjectName(QStringLiteral("M_ANOTA"));
    window.M_ANOTA->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    window.M_ANOTA->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QObject::connect(window.M_ANOTA, &QPlainTextEdit::textChanged, &window,
                     [w] { w->guard([w] { w->M_ANOTAChange(); }); });

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(window.GRID_ANOTA);
    body->addWidget(window.M_ANOTA, 1);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(window.Panel6);
    layout->addLayout(body, 1);
    window.PC_GERAL->addPage(page);
}

void TF_CALENDARIO::TS_ANOTAShow()
{
    CellTable &table = GRID_ANOTA->table();
    table.setColCount(2);
    table.setRowCount(2);
    std::error_code ignored;
    if (std::filesystem::exists(dataFile(kAnnotationsFileName), ignored))
        LER_TABELA(table, dataFile(kAnnotationsFileName));
    GRID_ANOTA->setColWidth(0, 200);
    GRID_ANOTA->setColWidth(1, 400);
    showAnnotation(*M_ANOTA, table.cell(1, LINHA_ANOTA));
}

void TF_CALENDARIO::GRID_ANOTASelectCell(int, int row)
{
    LINHA_ANOTA = row;
    showAnnotation(*M_ANOTA, GRID_ANOTA->table().cell(1, LINHA_ANOTA));
}

void TF_CALENDARIO::M_ANOTAChange()
{
    std::string encoded = encodeAnnotation(toCp1252(memoText(*M_ANOTA)));
    CellTable &table = GRID_ANOTA->table();
    if (table.cell(1, LINHA_ANOTA) != encoded)
        table.setCell(1, LINHA_ANOTA, std::move(encoded));
}

void TF_CALENDARIO::BU_ANOTA_MAISClick()
{
    appendEmptyRow(GRID_ANOTA->table());
}

void TF_CALENDARIO::BU_ANOTA_SOBEClick()
{
    CellTable &table = GRID_ANOTA->table();
    if (LINHA_ANOTA < 1 || LINHA_ANOTA >= table.rowCount())
        return;
    exchangeRows(table, LINHA_ANOTA - 1);
    LINHA_ANOTA = LINHA_ANOTA - 1;
    table.selectRow(LINHA_ANOTA);
}

void TF_CALENDARIO::BU_ANOTA_DESCEClick()
{
    CellTable &table = GRID_ANOTA->table();
    if (LINHA_ANOTA < 0 || LINHA_ANOTA > table.rowCount() - 2)
        return;
    exchangeRows(table, LINHA_ANOTA);
    LINHA_ANOTA = LINHA_ANOTA + 1;
    table.selectRow(LINHA_ANOTA);
}

void TF_CALENDARIO::BU_ANOTA_SALVAClick()
{
    GRA_TABELA(GRID_ANOTA->table(), dataFile(kAnnotationsFileName));
}

} // namespace calend
