// The file dialog's sizes and dates in the interface's language. Qt's file system
// model writes them in the system locale, whatever the default locale says.
#pragma once

#include <QStyledItemDelegate>

namespace calend {

class FileListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Public so the texts shown can be read back.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace calend
