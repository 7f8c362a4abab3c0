#include "page_widget.h"

#include "storage/file_stamp.h"
#include "storage/stored_file.h"
#include "storage/table_file.h"
#include "widgets/cp1252.h"

#include <QAbstractButton>
#include <QAbstractItemModel>

namespace calend {

PageWidget::PageWidget(const char *name, QWidget *parent) : QWidget(parent)
{
    setObjectName(QLatin1String(name));
    storedHash_ = contentHash({});
}

void PageWidget::guard(const std::function<void()> &action)
{
    if (const auto message = failureOf(action))
        reportError(*message);
}

void PageWidget::focusMainControl()
{
    if (mainControl_)
        mainControl_->setFocus(Qt::OtherFocusReason);
}

void PageWidget::onClick(QAbstractButton *button, std::function<void()> action)
{
    connect(button, &QAbstractButton::clicked, this, [this, action = std::move(action)] { guard(action); });
}

int PageWidget::ask(const Question &question) const
{
    return ask_ ? ask_(window(), question) : question.defaultButton;
}

// Unchanged since the last load or save is the quick answer; changed and back
// again is not an edit either.
bool PageWidget::isEdited() const
{
    if (storedRevision_ == contentsRevision())
        return false;
    return contentHash(contentsToStore()) != storedHash_;
}

void PageWidget::markClean(std::optional<std::uint64_t> storedHash)
{
    storedHash_ = storedHash ? *storedHash : contentHash(contentsToStore());
    storedRevision_ = contentsRevision();
    recoveredBase_.reset();
    emit editsSettled();
}

void PageWidget::recoveredOver(std::optional<std::uint64_t> base)
{
    recoveredBase_.reset();
    if (base && *base != storedHash_)
        recoveredBase_ = base;
}

QString PageWidget::unsavedText() const
{
    return QString::fromStdString(takeUnsaved()().utf8);
}

PageWidget::UnsavedCopy PageWidget::unsavedCopy() const
{
    if (storedRevision_ == contentsRevision())
        return {};
    return [take = takeUnsaved(), storedHash = storedHash_]() -> std::optional<std::string> {
        Unsaved unsaved = take();
        if (contentHash(unsaved.stored) == storedHash)
            return std::nullopt;
        return std::move(unsaved.utf8);
    };
}

void PageWidget::followEditsOf(const QAbstractItemModel *model)
{
    const auto touched = [this] { emit contentsTouched(); };
    connect(model, &QAbstractItemModel::dataChanged, this, touched);
    connect(model, &QAbstractItemModel::rowsInserted, this, touched);
    connect(model, &QAbstractItemModel::rowsRemoved, this, touched);
    connect(model, &QAbstractItemModel::rowsMoved, this, touched);
    connect(model, &QAbstractItemModel::columnsInserted, this, touched);
    connect(model, &QAbstractItemModel::columnsRemoved, this, touched);
    connect(model, &QAbstractItemModel::modelReset, this, touched);
    connect(model, &QAbstractItemModel::layoutChanged, this, touched);
}

void PageWidget::loadStored(StoredFile &file, const StoredFile::Reader &read,
                            const std::function<void()> &show)
{
    try {
        const bool loaded = file.loadIfPresent(read);
        if (show)
            show();
        if (loaded) {
            markClean(file.stamp()->contentHash);
        } else {
            // What is stored is what the page holds before anything is typed; it may
            // show more (the text typed before a first save stays on screen).
            storedHash_ = contentHash(freshContents());
            storedRevision_.reset();
        }
    } catch (...) {
        markClean();
        throw;
    }
}

void PageWidget::loadStoredTable(StoredFile &file, CellTable &table, const std::function<void()> &show)
{
    loadStored(
        file, [&table](const std::filesystem::path &path) { return LER_TABELA(table, path); }, show);
}

void PageWidget::rememberUnstorable(const QString &characters)
{
    for (const QChar ch : characters) {
        if (!unstorable_.contains(ch))
            unstorable_ += ch;
    }
}

bool PageWidget::saveUnattended()
{
    unattended_ = true;
    bool saved = false;
    try {
        saved = save();
    } catch (...) {
        unattended_ = false;
        throw;
    }
    unattended_ = false;
    return saved;
}

bool PageWidget::readyToSave(StoredFile &file, const std::function<void()> &reload)
{
    // Nobody to ask: a save that would replace another program's changes or turn
    // characters into "?" does not happen.
    const bool changedElsewhere = file.changedOnDisk() || recoveredBase_.has_value();
    const QString readBack = readBackChange();
    if (unattended_)
        return !changedElsewhere && unstorable_.isEmpty() && readBack.isEmpty();
    if (changedElsewhere) {
        const QString name = QString::fromStdU16String(file.path().filename().u16string());
        const int choice =
            ask({QuestionId::OverwriteOutsideChange,
                 QStringLiteral("O arquivo %1 foi alterado por outro programa depois de aberto aqui.\n"
                                "Sobrescrever as alterações feitas nele?")
                     .arg(name),
                 {QStringLiteral("Sobrescrever"), QStringLiteral("Recarregar do disco"), QStringLiteral("Cancelar")},
                 2});
        if (choice == 1)
            reload();
        if (choice != 0)
            return false;
    }
    if (!unstorable_.isEmpty()) {
        const int choice = ask({QuestionId::SaveUnstorable,
                                QStringLiteral("Estes caracteres não podem ser gravados no arquivo e ficarão "
                                               "como \"?\": %1\nGravar assim?")
                                    .arg(unstorable_),
                                {QStringLiteral("Gravar"), QStringLiteral("Cancelar")},
                                1});
        if (choice != 0)
            return false;
    }
    if (!readBack.isEmpty() &&
        ask({QuestionId::SaveReadBackChange, readBack + QStringLiteral("\nGravar assim?"),
             {QStringLiteral("Gravar"), QStringLiteral("Cancelar")}, 1}) != 0)
        return false;
    return true;
}

void PageWidget::followStored(const StoredFile &file, const std::function<void()> &reload)
{
    // Only a file this page loaded (or found missing) or saved is followed; the program's own saves
    // match their stamp.
    if (!file.changedOnDisk())
        return;
    if (!isEdited()) {
        outsideChangeTold_.reset();
        reload();
        return;
    }
    const std::optional<FileStamp> now = stampOf(file.path());
    if (outsideChangeTold_ && *outsideChangeTold_ == now)
        return;
    outsideChangeTold_ = now;
    const QString name = QString::fromStdU16String(file.path().filename().u16string());
    emit statusMessage(QStringLiteral("O arquivo %1 foi alterado por outro programa; as alterações feitas "
                                      "aqui continuam na tela e ainda não foram gravadas.")
                           .arg(name));
}

void PageWidget::saveStored(StoredFile &file, const StoredFile::Writer &write)
{
    const auto backup = file.save(write);
    markClean(file.stamp() ? std::optional(file.stamp()->contentHash) : std::nullopt);
    unstorable_.clear();
    emit saved();
    if (backup) {
        const QString where = QString::fromStdU16String(backup->u16string());
        emit statusMessage(QStringLiteral("O arquivo anterior foi guardado em %1").arg(where));
        // The status bar cuts a long path off and soon clears it: the box shows it
        // whole (unless nobody is there to read it, at the session's end).
        if (!unattended_)
            ask({QuestionId::BackupKept, QStringLiteral("O arquivo anterior foi guardado em:\n%1").arg(where),
                 {QStringLiteral("OK")}, 0});
    }
}

} // namespace calend
