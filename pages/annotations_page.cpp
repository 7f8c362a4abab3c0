#include "annotations_page.h"

#include "grid_keys.h"
#include "row_edits.h"
#include "storage/annotation_text.h"
#include "storage/data_folder.h"
#include "storage/stored_file.h"
#include "storage/table_file.h"
#include "table_history.h"
#include "text_font.h"
#include "widgets/cp1252.h"
#include "widgets/glyphs.h"
#include "widgets/grid_model.h"
#include "widgets/memo_edit.h"
#include "widgets/memo_text.h"
#include "widgets/string_grid.h"
#include "widgets/tool_button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace calend {

AnnotationsPage::AnnotationsPage(const DataFolder &folder, QWidget *parent)
    : PageWidget("TS_ANOTA", parent), Panel6(makeButtonBar(this, "Panel6", 33)),
      GRID_ANOTA(new StringGrid(2, 2, 0, this)), M_ANOTA(new MemoEdit(this)),
      file_([&folder] { return folder.path(Page::Annotations); })
{
    const auto button = [this](const char *name, const QString &hint, Glyph glyph, int left) {
        return makeToolButton(Panel6, name, hint, glyphIcon(glyph), QRect(left, 3, 32, 26));
    };
    BU_ANOTA_MAIS = button("BU_ANOTA_MAIS", QStringLiteral("Adiciona mais linhas"), Glyph::AddRow, 8);
    BU_ANOTA_SOBE = button("BU_ANOTA_SOBE", QStringLiteral("Move para Cima"), Glyph::MoveUp, 40);
    // "BVaixo" is the hint the page has always shown.
    BU_ANOTA_DESCE = button("BU_ANOTA_DESCE", QStringLiteral("Move para BVaixo"), Glyph::MoveDown, 72);
    BU_ANOTA_SALVA = button("BU_ANOTA_SALVA", QStringLiteral("Salva a tabela"), Glyph::Save, 104);
    showKeysInHint(BU_ANOTA_SALVA, saveKeys());
    const QString inGrid = QStringLiteral("na tabela");
    describeKeys(BU_ANOTA_MAIS, {addKeys()}, inGrid);
    describeKeys(BU_ANOTA_SOBE, {moveUpKeys()}, inGrid);
    describeKeys(BU_ANOTA_DESCE, {moveDownKeys()}, inGrid);
    describeKeys(BU_ANOTA_SALVA, {saveKeys()});

    GRID_ANOTA->setObjectName(QStringLiteral("GRID_ANOTA"));
    GRID_ANOTA->setFixedWidth(169);
    GRID_ANOTA->setColumnLabels({QStringLiteral("Título"), QStringLiteral("Texto")});
    // The text is typed in the memo: Tab goes there from a title, never into the text column.
    GRID_ANOTA->setTypedColumns(1);
    history_ = std::make_unique<TableHistory>(GRID_ANOTA->table());
    history_->setAfterStep([this] { showCurrentText(); });
    GRID_ANOTA->setSelectAction([this](int, int row) { GRID_ANOTASelectCell(row); });
    GRID_ANOTA->cellModel()->setEditHandler(
        [this](int col, int row, std::string_view text) { history_->editCell(col, row, text); });
    connect(GRID_ANOTA, &StringGrid::editorOpened, this, [this] { history_->seal(); });
    const auto guarded = [this](void (AnnotationsPage::*action)()) {
        return [this, action] {
            guard([this, action] { (this->*action)(); });
        };
    };
    installGridKeys(GRID_ANOTA, {{},
                                 guarded(&AnnotationsPage::addRow),
                                 guarded(&AnnotationsPage::moveUp),
                                 guarded(&AnnotationsPage::moveDown),
                                 guarded(&AnnotationsPage::deleteRow),
                                 guarded(&AnnotationsPage::undo),
                                 guarded(&AnnotationsPage::redo)});
    connect(GRID_ANOTA, &StringGrid::unencodableTyped, this, &AnnotationsPage::rememberUnstorable);
    setMainControl(GRID_ANOTA);

    M_ANOTA->setObjectName(QStringLiteral("M_ANOTA"));
    M_ANOTA->setAccessibleName(QStringLiteral("Texto da anotação"));
    M_ANOTA->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    M_ANOTA->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the text, as it leaves the notes: the keyboard is never caught in it.
    M_ANOTA->setTabChangesFocus(true);
    connect(M_ANOTA, &QPlainTextEdit::textChanged, this, [this] {
        guard([this] { M_ANOTAChange(); });
        // Characters the table cannot hold change the memo and not the table.
        emit contentsTouched();
    });
    followEditsOf(GRID_ANOTA->cellModel());

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(GRID_ANOTA);
    body->addWidget(M_ANOTA, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel6);
    layout->addLayout(body, 1);

    onClick(BU_ANOTA_MAIS, [this] { addRow(); });
    onClick(BU_ANOTA_SOBE, [this] { moveUp(); });
    onClick(BU_ANOTA_DESCE, [this] { moveDown(); });
    onClick(BU_ANOTA_SALVA, [this] { save(); });
    // Tab goes through the buttons in the order they are shown, the grid, the text.
    setTabOrder(BU_ANOTA_MAIS, BU_ANOTA_SOBE);
    setTabOrder(BU_ANOTA_SOBE, BU_ANOTA_DESCE);
    setTabOrder(BU_ANOTA_DESCE, BU_ANOTA_SALVA);
    setTabOrder(BU_ANOTA_SALVA, GRID_ANOTA);
    setTabOrder(GRID_ANOTA, M_ANOTA);
    markClean();
}

AnnotationsPage::~AnnotationsPage() = default;

void AnnotationsPage::showAction()
{
    CellTable &table = GRID_ANOTA->table();
    table.setColCount(2);
    table.setRowCount(2);
    history_->clear();
    typedBars_.clear();
    loadStoredTable(file_, table, [this, &table] {
        // A file of fewer columns (empty, or written by another program) still has
        // a text for every title, empty as the file holds none: what the memo then
        // shows and takes is kept and saved.
        if (table.colCount() < 2) {
            table.setColCount(2);
            for (int row = 0; row < table.rowCount(); ++row)
                table.setCell(1, row, {});
        }
        GRID_ANOTA->setColWidth(0, 200);
        GRID_ANOTA->setColWidth(1, 400);
        showCurrentText();
    });
}

// No annotation yet: two empty rows.
std::string AnnotationsPage::freshContents() const
{
    return formatTable(CellTable(2, 2, 0));
}

bool AnnotationsPage::save()
{
    if (!readyToSave(file_, [this] { showAction(); }))
        return false;
    saveStored(file_,
               [this](const std::filesystem::path &file) { return GRA_TABELA(GRID_ANOTA->table(), file); });
    history_->clear();
    typedBars_.clear();
    // The memo shows what was stored ("?" for what the code page could not hold).
    showCurrentText();
    return true;
}

// A typed "||" is what the file holds for a line break: the user is told before it
// is stored, naming the annotations it is in.
QString AnnotationsPage::readBackChange() const
{
    const CellTable &table = GRID_ANOTA->table();
    QStringList titles;
    for (int row = 0; row < table.rowCount(); ++row) {
        if (typedBars_.contains(std::string(table.cell(1, row))))
            titles << QStringLiteral("\"%1\"").arg(fromCp1252(table.cell(0, row)));
    }
    if (titles.isEmpty())
        return {};
    return QStringLiteral(
               "Anotações com \"||\" no texto: %1.\nO arquivo guarda as quebras de linha como \"||\": "
               "ao ser lido de novo, cada \"||\" virá como uma quebra de linha.")
        .arg(titles.join(QStringLiteral(", ")));
}

QString AnnotationsPage::title() const
{
    return QStringLiteral("Anotações");
}

// "<row>\n<length of the table text>\n<table text><memo text>"
std::function<PageWidget::Unsaved()> AnnotationsPage::takeUnsaved() const
{
    return [table = detachedCopy(GRID_ANOTA->table()), memo = memoText(*M_ANOTA), row = LINHA_ANOTA] {
        std::string stored = formatTable(*table);
        std::string utf8 = std::to_string(row) + "\n" + std::to_string(stored.size()) + "\n" +
                           cp1252ToUtf8(stored) + memo.toStdString();
        return Unsaved{std::move(stored), std::move(utf8)};
    };
}

void AnnotationsPage::restoreUnsavedText(const QString &text)
{
    const qsizetype rowEnd = text.indexOf(QLatin1Char('\n'));
    const qsizetype lengthEnd = text.indexOf(QLatin1Char('\n'), rowEnd + 1);
    bool rowRead = false;
    bool lengthRead = false;
    const int row = text.left(rowEnd).toInt(&rowRead);
    const qsizetype length = text.mid(rowEnd + 1, lengthEnd - rowEnd - 1).toLongLong(&lengthRead);
    if (rowEnd < 0 || lengthEnd < 0 || !rowRead || !lengthRead || length > text.size() - lengthEnd - 1)
        throw Error("Invalid numeric input");
    CellTable &table = GRID_ANOTA->table();
    history_->clear();
    parseTable(table, toCp1252(text.mid(lengthEnd + 1, length)));
    if (row >= 0 && row < table.rowCount())
        table.selectRow(row);
    setMemoText(*M_ANOTA, text.mid(lengthEnd + 1 + length));
}

void AnnotationsPage::followFileOnDisk()
{
    followStored(file_, [this] { showAction(); });
}

void AnnotationsPage::discardEdits()
{
    showAction();
    if (file_.exists())
        return;
    // Without a file the two rows left still show what was typed.
    CellTable &table = GRID_ANOTA->table();
    table.clearRow(0);
    table.clearRow(1);
    showCurrentText();
    markClean();
}

std::uint64_t AnnotationsPage::contentsRevision() const
{
    return GRID_ANOTA->table().revision();
}

std::string AnnotationsPage::contentsToStore() const
{
    return formatTable(GRID_ANOTA->table());
}

void AnnotationsPage::setTextFont(int points, const QString &family)
{
    calend::setTextFont(*GRID_ANOTA, points, family);
    calend::setTextFont(*M_ANOTA, points, family);
    GRID_ANOTA->setDefaultRowHeight(points + 10);
}

// Puts the current row's text into the memo; the text it already holds runs no
// change action.
void AnnotationsPage::showCurrentText()
{
    setMemoText(*M_ANOTA, fromCp1252(decodeAnnotation(GRID_ANOTA->table().cell(1, LINHA_ANOTA))));
}

void AnnotationsPage::GRID_ANOTASelectCell(int row)
{
    if (row != LINHA_ANOTA)
        history_->seal();
    LINHA_ANOTA = row;
    showCurrentText();
}

void AnnotationsPage::M_ANOTAChange()
{
    const QString text = memoText(*M_ANOTA);
    rememberUnstorable(unencodableCharacters(text));
    std::string encoded = encodeAnnotation(toCp1252(text));
    if (text.contains(
            QLatin1String(kStoredLineBreak.data(), static_cast<qsizetype>(kStoredLineBreak.size()))))
        typedBars_.insert(encoded);
    CellTable &table = GRID_ANOTA->table();
    if (table.cell(1, LINHA_ANOTA) != encoded)
        history_->editCell(1, LINHA_ANOTA, encoded);
}

void AnnotationsPage::addRow()
{
    history_->appendRow();
}

void AnnotationsPage::deleteRow()
{
    if (LINHA_ANOTA < 0 || LINHA_ANOTA >= GRID_ANOTA->table().rowCount())
        return;
    history_->removeRow(LINHA_ANOTA);
    // The row that took its place, or the emptied one, is the memo's now.
    showCurrentText();
}

void AnnotationsPage::undo()
{
    history_->undo();
}

void AnnotationsPage::redo()
{
    history_->redo();
}

void AnnotationsPage::moveUp()
{
    if (LINHA_ANOTA < 1 || LINHA_ANOTA >= GRID_ANOTA->table().rowCount())
        return;
    LINHA_ANOTA = history_->moveRow(LINHA_ANOTA, -1);
}

void AnnotationsPage::moveDown()
{
    if (LINHA_ANOTA < 0 || LINHA_ANOTA > GRID_ANOTA->table().rowCount() - 2)
        return;
    LINHA_ANOTA = history_->moveRow(LINHA_ANOTA, +1);
}

} // namespace calend
