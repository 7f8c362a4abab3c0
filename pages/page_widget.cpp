#include "page_widget.h"

#include "storage/file_stamp.h"
#include "storage/stored_file.h"
#include "widgets/cp1252.h"

#include <QAbstractButton>

namespace calend {

PageWidget::PageWidget(const char *name, QWidget *parent) : QWidget(parent)
{
    setObjectName(QLatin1String(name));
    storedHash_ = contentHash({});
}

void PageWidget::focusMainControl()
{
    if (mainControl_)
        mainControl_->setFocus(Qt::OtherFocusReason);
}

void PageWidget::reportError(const std::exception &error)
{
    emit errorRaised(errorMessage(error));
}

void PageWidget::onClick(QAbstractButton *button, std::function<void()> action)
{
    connect(button, &QAbstractButton::clicked, this, [this, action = std::move(action)] { guard(action); });
}

int PageWidget::ask(const QString &text, const QStringList &buttons, int defaultButton) const
{
    return ask_ ? ask_(window(), text, buttons, defaultButton) : defaultButton;
}

// Unchanged since the last load or save is the quick answer; changed and back
// again is not an edit either.
bool PageWidget::isEdited() const
{
    if (contentsRevision() == storedRevision_)
        return false;
    return contentHash(contentsToStore()) != storedHash_;
}

void PageWidget::forgetEdits()
{
    markStoredNow();
}

void PageWidget::markStored(std::uint64_t hash)
{
    storedHash_ = hash;
    storedRevision_ = contentsRevision();
}

void PageWidget::markStoredAs(const std::string &bytes)
{
    markStored(contentHash(bytes));
}

void PageWidget::markStoredNow()
{
    markStoredAs(contentsToStore());
}

void PageWidget::rememberUnstorable(const QString &characters)
{
    for (const QChar ch : characters) {
        if (!unstorable_.contains(ch))
            unstorable_ += ch;
    }
}

void PageWidget::saveUnattended()
{
    unattended_ = true;
    try {
        save();
    } catch (...) {
        unattended_ = false;
        throw;
    }
    unattended_ = false;
}

bool PageWidget::readyToSave(StoredFile &file, const std::function<void()> &reload)
{
    if (unattended_) {
        if (file.changedOnDisk())
            file.keepBackup();
        return true;
    }
    if (file.changedOnDisk()) {
        const QString name = QString::fromStdU16String(file.path().filename().u16string());
        const int choice =
            ask(QStringLiteral("O arquivo %1 foi alterado por outro programa depois de aberto aqui.\n"
                               "Sobrescrever as alterações feitas nele?")
                    .arg(name),
                {QStringLiteral("Sobrescrever"), QStringLiteral("Recarregar do disco"),
                 QStringLiteral("Cancelar")},
                2);
        if (choice == 1)
            reload();
        if (choice != 0)
            return false;
    }
    if (!unstorable_.isEmpty()) {
        const int choice = ask(QStringLiteral("Estes caracteres não podem ser gravados no arquivo e ficarão "
                                              "como \"?\": %1\nGravar assim?")
                                   .arg(unstorable_),
                               {QStringLiteral("Gravar"), QStringLiteral("Cancelar")}, 1);
        if (choice != 0)
            return false;
    }
    return true;
}

void PageWidget::saveStored(StoredFile &file, const StoredFile::Writer &write)
{
    const auto backup = file.save(write);
    markStored(file.stamp() ? file.stamp()->contentHash : contentHash(contentsToStore()));
    unstorable_.clear();
    if (backup) {
        const QString where = QString::fromStdU16String(backup->u16string());
        emit statusMessage(QStringLiteral("O arquivo anterior foi guardado em %1").arg(where));
        // The status bar cuts a long path off and soon clears it: the box shows it whole.
        ask(QStringLiteral("O arquivo anterior foi guardado em:\n%1").arg(where), {QStringLiteral("OK")}, 0);
    }
}

} // namespace calend
