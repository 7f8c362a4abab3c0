#include "annotations_page.h"

#include "find_field.h"
#include "storage/data_folder.h"
#include "table_history.h"
#include "text_font.h"
#include "widgets/memo_edit.h"
#include "widgets/memo_text.h"
#include "widgets/string_grid.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace calend {

AnnotationsPage::AnnotationsPage(const DataFolder &folder, QWidget *parent)
    : GridPage("TS_ANOTA",
               std::make_unique<AnnotationsDocument>([&folder] { return folder.path(Page::Annotations); }),
               "Panel6", "BU_ANOTA", {}, parent),
      M_ANOTA(new MemoEdit(this))
{
    BU_SALVA = saveButton();

    GRID->setObjectName(QStringLiteral("GRID_ANOTA"));
    GRID->setFixedWidth(169);
    GRID->setColumnLabels({QStringLiteral("Título"), QStringLiteral("Texto")});
    // The text is typed in the memo: Tab goes there from a title, never into the text column.
    GRID->setTypedColumns(1);
    connect(&annotations(), &TableDocument::rowChosen, this, [this] { showCurrentText(); });
    connect(&annotations(), &StoredDocument::replaced, this, [this] {
        GRID->setColWidth(0, 200);
        GRID->setColWidth(1, 400);
        setMemoText(*M_ANOTA, annotations().currentText());
    });
    connect(&annotations(), &StoredDocument::saved, this, [this] { showCurrentText(); });

    M_ANOTA->setObjectName(QStringLiteral("M_ANOTA"));
    M_ANOTA->setAccessibleName(QStringLiteral("Texto da anotação"));
    M_ANOTA->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    M_ANOTA->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the text, as it leaves the notes: the keyboard is never caught in it.
    M_ANOTA->setTabChangesFocus(true);
    connect(M_ANOTA, &QPlainTextEdit::textChanged, this, [this] {
        guard([this] { M_ANOTAChange(); });
        // Characters the table cannot hold change the memo and not the table.
        annotations().touch();
    });

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(GRID);
    body->addWidget(M_ANOTA, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel);
    layout->addWidget(E_PROCURA);
    layout->addLayout(body, 1);

    // Tab goes through the buttons in the order they are shown, the grid, the text.
    chainTabOrder({BU_MAIS, BU_SOBE, BU_DESCE, BU_SALVA, GRID, M_ANOTA});
}

// The memo goes after the document: it tells it nothing more.
AnnotationsPage::~AnnotationsPage()
{
    M_ANOTA->disconnect(this);
}

AnnotationsDocument &AnnotationsPage::annotations() const
{
    return static_cast<AnnotationsDocument &>(*document());
}

void AnnotationsPage::showAction()
{
    annotations().load();
}

QString AnnotationsPage::title() const
{
    return QStringLiteral("Anotações");
}

void AnnotationsPage::setTextFont(int points, const QString &family)
{
    GridPage::setTextFont(points, family);
    calend::setTextFont(*M_ANOTA, points, family);
}

void AnnotationsPage::showCurrentText()
{
    annotations().followCurrentRow();
    setMemoText(*M_ANOTA, annotations().currentText());
}

void AnnotationsPage::M_ANOTAChange()
{
    const std::string encoded = annotations().textTyped(memoText(*M_ANOTA));
    if (annotations().table().cell(1, currentRow()) != encoded)
        history().editCell(1, currentRow(), encoded);
}

} // namespace calend
