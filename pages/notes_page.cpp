#include "notes_page.h"

#include "storage/data_folder.h"
#include "storage/errors.h"
#include "storage/safe_file.h"
#include "text_font.h"
#include "widgets/cp1252.h"
#include "widgets/design_colours.h"
#include "widgets/glyphs.h"
#include "widgets/memo_text.h"
#include "widgets/tool_button.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace calend {

namespace {

QString displayPath(const std::filesystem::path &file)
{
    return QString::fromStdU16String(file.u16string());
}

// The path with its real characters: the message is UTF-8 (Utf8Error).
[[noreturn]] void throwFileError(const char *what, const std::filesystem::path &file, const IoError &error)
{
    const QString reason = QString::fromLocal8Bit(systemErrorDescription(error.systemError()));
    throw Utf8Error(
        (QString::fromLatin1(what) + QLatin1Char('"') + displayPath(file) + QStringLiteral("\". ") + reason)
            .toStdString());
}

} // namespace

NotesPage::NotesPage(const DataFolder &folder, QWidget *parent)
    : PageWidget("TS_NOTA", parent), Panel1(makeButtonBar(this, "Panel1", 33)),
      BU_NOTAS_SALVA(makeToolButton(Panel1, "BU_NOTAS_SALVA", QStringLiteral("SALVA O REGISTRO ATUAL"),
                                    glyphIcon(Glyph::Save), QRect(8, 2, 32, 26), false)),
      E_NOTAS(new QPlainTextEdit(this)), file_([&folder] { return folder.path(DataFile::Notes); })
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
    setMainControl(E_NOTAS);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(E_NOTAS, 1);

    onClick(BU_NOTAS_SALVA, [this] { save(); });
    connect(E_NOTAS, &QPlainTextEdit::textChanged, this, [this] { ++textRevision_; });
    markStoredNow();
}

void NotesPage::showAction()
{
    reload();
    emit settingsChanged();
}

// Without a file the memo keeps what it holds, and all of it is yet to be saved.
void NotesPage::reload()
{
    try {
        const bool loaded = file_.loadIfPresent([this](const std::filesystem::path &file) {
            StampedBytes read;
            try {
                read = readStampedFileDenyWrite(file);
            } catch (const IoError &error) {
                throwFileError("Cannot open file ", file, error);
            }
            setMemoText(*E_NOTAS, fromCp1252(read.bytes.view()));
            return read.stamp;
        });
        // The memo holds the file's text with CR LF line ends, as a save writes it.
        if (loaded)
            markStoredNow();
        else
            markStoredAs({});
    } catch (...) {
        markStoredNow();
        throw;
    }
}

void NotesPage::save()
{
    const QString text = memoText(*E_NOTAS);
    rememberUnstorable(unencodableCharacters(text));
    if (!readyToSave(file_, [this] { reload(); }))
        return;
    saveStored(file_, [&text](const std::filesystem::path &file) {
        try {
            return replaceFileContents(file, toCp1252(text));
        } catch (const IoError &error) {
            if (error.stage() == FileStage::Write)
                throw Error("Stream write error");
            throwFileError("Cannot create file ", file, error);
        }
    });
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

QString NotesPage::textFontFamily() const
{
    return E_NOTAS->font().family();
}

} // namespace calend
