#include "notes_page.h"

#include "find_field.h"
#include "storage/data_folder.h"
#include "text_find.h"
#include "text_font.h"
#include "widgets/cp1252.h"
#include "widgets/design_colours.h"
#include "widgets/glyphs.h"
#include "widgets/memo_edit.h"
#include "widgets/memo_mirror.h"
#include "widgets/memo_text.h"
#include "widgets/tool_button.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace calend {

// The pad holds the text while it is typed; the document reads it from there.
class NotesPage::Editor : public TextDocument::Editor
{
public:
    explicit Editor(QPlainTextEdit &pad) : pad_(pad), mirror_(*pad.document()) {}
    QString text() const override { return memoText(pad_); }
    // A recovery copy while typing: the mirror's pieces, not the pad's whole text.
    std::function<QString()> takeText() const override { return mirror_.take(); }
    void show(const QString &text) override { setMemoText(pad_, text); }

private:
    QPlainTextEdit &pad_;
    mutable MemoMirror mirror_; // reads on when asked before it is done
};

NotesPage::NotesPage(const DataFolder &folder, QWidget *parent)
    : PageWidget("TS_NOTA", parent), Panel1(makeButtonBar(this, "Panel1", 33)),
      BU_NOTAS_SALVA(makeToolButton(Panel1, "BU_NOTAS_SALVA", QStringLiteral("SALVA O REGISTRO ATUAL"),
                                    glyphIcon(Glyph::Save), QRect(8, 2, 32, 26), false)),
      E_NOTAS(new MemoEdit(this)), E_PROCURA_NOTAS(new FindField(this, "E_PROCURA_NOTAS")),
      document_([&folder] { return folder.path(Page::Notes); }), editor_(std::make_unique<Editor>(*E_NOTAS))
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
    layout->addWidget(E_PROCURA_NOTAS);
    layout->addWidget(E_NOTAS, 1);
    new TextFind(*E_PROCURA_NOTAS, *E_NOTAS); // the field's own

    showDocument(document_);
    document_.setEditor(editor_.get());
    onClick(BU_NOTAS_SALVA, [this] { save(); });
    connect(E_NOTAS, &QPlainTextEdit::textChanged, this, [this] { document_.edited(); });
}

// The pad goes after the document: it tells it nothing more.
NotesPage::~NotesPage()
{
    E_NOTAS->disconnect(this);
    document_.setEditor(nullptr);
}

// Without a file the memo keeps what it holds, and all of it is yet to be saved.
void NotesPage::showAction()
{
    document_.load();
    emit settingsChanged();
}

QString NotesPage::title() const
{
    return QStringLiteral("Notas");
}

void NotesPage::setTextFont(int points, const QString &family)
{
    calend::setTextFont(*E_NOTAS, points, family);
}

} // namespace calend
