#include "file_open_dialog.h"

#include "file_list_delegate.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTreeView>

namespace calend {

namespace {

// "*.CSV" matches "dados.csv" too, as on the file systems these lists come from;
// "*.*" means every file, with or without an extension.
QString caseInsensitivePattern(const QString &pattern)
{
    if (pattern == QLatin1String("*.*"))
        return QStringLiteral("*");
    QString glob;
    for (const QChar ch : pattern) {
        if (ch.isLetter() && ch.toLower() != ch.toUpper())
            glob += QLatin1Char('[') + ch.toUpper() + ch.toLower() + QLatin1Char(']');
        else
            glob += ch;
    }
    return glob;
}

QString nameFilter(const QString &entry, bool nativeDialog)
{
    const QString description = entry.section(QLatin1Char('|'), 0, 0);
    QStringList patterns = entry.section(QLatin1Char('|'), 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &pattern : patterns)
        pattern = nativeDialog ? pattern.trimmed() : caseInsensitivePattern(pattern.trimmed());
    return description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// Windows' own dialog is the one its users know (their places, their network drives,
// the shell's previews); elsewhere Qt's, which shows sizes and dates in the program's
// locale.
bool nativeDialogWanted()
{
    return QGuiApplication::platformName() == QLatin1String("windows");
}

} // namespace

// The name takes the room left; size, kind and date are never cut ("10,0 KiB",
// "Data de modificação"), whatever the language and the font.
void fitColumnsToTexts(QFileDialog &dialog)
{
    auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!details)
        return;
    QHeaderView *header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setMinimumSectionSize(header->fontMetrics().averageCharWidth() * 12);
}

namespace {

class QtFileOpenDialog : public FileOpenDialog
{
public:
    bool execute(QWidget *parent) override
    {
        const bool native = nativeDialogWanted();
        QFileDialog dialog(parent, QString(), initialDir);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // The descriptions alone are shown.
        dialog.setOptions(native ? QFileDialog::HideNameFilterDetails
                                 : QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
        if (!native) {
            dialog.setItemDelegate(new FileListDelegate(&dialog));
            fitColumnsToTexts(dialog);
        }
        const QStringList nameFilters = fileDialogNameFilters(filters, native);
        dialog.setNameFilters(nameFilters);
        if (filterIndex >= 1 && filterIndex <= nameFilters.size())
            dialog.selectNameFilter(nameFilters.at(filterIndex - 1));
        if (!fileName.isEmpty())
            dialog.selectFile(fileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        fileName = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
        filterIndex = static_cast<int>(nameFilters.indexOf(dialog.selectedNameFilter())) + 1;
        return true;
    }
};

} // namespace

QStringList fileDialogNameFilters(const QStringList &filters, bool nativeDialog)
{
    QStringList nameFilters;
    for (const QString &entry : filters)
        nameFilters << nameFilter(entry, nativeDialog);
    return nameFilters;
}

std::shared_ptr<FileOpenDialog> makeQtFileOpenDialog()
{
    return std::make_shared<QtFileOpenDialog>();
}

} // namespace calend
