#include "notes_page.h"

#include "storage/data_folder.h"
#include "storage/notes_file.h"
#include "text_font.h"
#include "widgets/cp1252.h"
#include "widgets/design_colours.h"
#include "widgets/glyphs.h"
#include "widgets/memo_edit.h"
#include "widgets/memo_text.h"
#include "widgets/tool_button.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace calend {

NotesPage::NotesPage(const DataFolder &folder, QWidget *parent)
    : PageWidget("TS_NOTA", parent), Panel1(makeButtonBar(this, "Panel1", 33)),
      BU_NOTAS_SALVA(makeToolButton(Panel1, "BU_NOTAS_SALVA", QStringLiteral("SALVA O REGISTRO ATUAL"),
                                    glyphIcon(Glyph::Save), QRect(8, 2, 32, 26), false)),
      E_NOTAS(new MemoEdit(this)), file_([&folder] { return folder.path(Page::Notes); })
{
    E_NOTAS->setObjectName(QStringLiteral("E_NOTAS"));
    E_NOTAS->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    E_NOTAS->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    E_NOTAS->setTabChangesFocus(true);
    QPalette colours = E_NOTAS->palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::Text, colours.color(QPalette::ToolTipText));
    setReadablePair(colours, QPalette::Base, QPalette::Text);
    E_NOTAS->setPalette(colours);
    E_NOTAS->setAccessibleName(QStringLiteral("Notas"));
    showKeysInHint(BU_NOTAS_SALVA, saveKeys());
    describeKeys(BU_NOTAS_SALVA, {saveKeys()});
    setTabOrder(BU_NOTAS_SALVA, E_NOTAS);
    setMainControl(E_NOTAS);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(E_NOTAS, 1);

    onClick(BU_NOTAS_SALVA, [this] { save(); });
    connect(E_NOTAS, &QPlainTextEdit::textChanged, this, [this] {
        ++textRevision_;
        emit contentsTouched();
    });
    markClean();
}

void NotesPage::showAction()
{
    reload();
    emit settingsChanged();
}

// Without a file the memo keeps what it holds, and all of it is yet to be saved.
void NotesPage::reload()
{
    loadStored(file_, [this](const std::filesystem::path &file) {
        const NotesRead read = readNotesFile(file);
        setMemoText(*E_NOTAS, fromCp1252(read.bytes.view()));
        return read.report;
    });
}

bool NotesPage::save()
{
    const QString text = memoText(*E_NOTAS);
    rememberUnstorable(unencodableCharacters(text));
    if (!readyToSave(file_, [this] { reload(); }))
        return false;
    const std::string stored = toCp1252(text);
    saveStored(file_, [&stored](const std::filesystem::path &file) { return writeNotesFile(file, stored); });
    // The pad shows what was stored ("?" for what the code page could not hold).
    setMemoText(*E_NOTAS, fromCp1252(stored));
    return true;
}

QString NotesPage::title() const
{
    return QStringLiteral("Notas");
}

std::function<PageWidget::Unsaved()> NotesPage::takeUnsaved() const
{
    return [text = memoText(*E_NOTAS)] { return Unsaved{toCp1252(text), text.toStdString()}; };
}

void NotesPage::restoreUnsavedText(const QString &text)
{
    setMemoText(*E_NOTAS, text);
}

void NotesPage::followFileOnDisk()
{
    followStored(file_, [this] { reload(); });
}

void NotesPage::discardEdits()
{
    if (file_.exists()) {
        reload();
        return;
    }
    setMemoText(*E_NOTAS, {});
    markClean();
}

std::uint64_t NotesPage::contentsRevision() const
{
    return textRevision_;
}

std::string NotesPage::contentsToStore() const
{
    return toCp1252(memoText(*E_NOTAS));
}

void NotesPage::setTextFont(int points, const QString &family)
{
    calend::setTextFont(*E_NOTAS, points, family);
}

} // namespace calend
