#include "file_list_delegate.h"

#include <QFileSystemModel>
#include <QLocale>

namespace calend {

namespace {

// The columns of QFileSystemModel.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

} // namespace

void FileListDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const auto *model = qobject_cast<const QFileSystemModel *>(index.model());
    if (!model || option->text.isEmpty())
        return;
    // The default locale: the one the program chose for its interface.
    const QLocale locale;
    if (index.column() == kSizeColumn && !model->isDir(index))
        option->text = locale.formattedDataSize(model->size(index));
    else if (index.column() == kDateColumn)
        option->text = locale.toString(model->lastModified(index), QLocale::ShortFormat);
}

} // namespace calend
