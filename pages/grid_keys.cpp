#include "grid_keys.h"

#include <QAbstractItemView>
#include <QAction>
#include <QShortcut>

namespace calend {

namespace {

void bind(QAbstractItemView *grid, const QList<QKeySequence> &keys, const std::function<void()> &action)
{
    if (!action)
        return;
    auto *shortcut = new QShortcut(grid);
    shortcut->setKeys(keys);
    // The grid alone: in an open cell editor these keys edit the text.
    shortcut->setContext(Qt::WidgetShortcut);
    QObject::connect(shortcut, &QShortcut::activated, grid, action);
}

} // namespace

QList<QKeySequence> openKeys()
{
    return {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
}

QKeySequence addKeys()
{
    return QKeySequence(Qt::Key_Insert);
}

QKeySequence moveUpKeys()
{
    return QKeySequence(Qt::CTRL | Qt::Key_Up);
}

QKeySequence moveDownKeys()
{
    return QKeySequence(Qt::CTRL | Qt::Key_Down);
}

QKeySequence removeKeys()
{
    return QKeySequence(Qt::CTRL | Qt::Key_Delete);
}

void installGridKeys(QAbstractItemView *grid, const GridActions &actions)
{
    bind(grid, openKeys(), actions.open);
    bind(grid, {addKeys()}, actions.add);
    bind(grid, {moveUpKeys()}, actions.moveUp);
    bind(grid, {moveDownKeys()}, actions.moveDown);
    bind(grid, {QKeySequence(Qt::CTRL | Qt::Key_Z)}, actions.undo);
    bind(grid, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
         actions.redo);

    // The context menu holds the delete alone, and names its key.
    auto *remove = new QAction(QStringLiteral("Excluir linha"), grid);
    remove->setObjectName(QStringLiteral("Excluir_linha"));
    remove->setShortcut(removeKeys());
    remove->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(remove, &QAction::triggered, grid, actions.remove);
    grid->addAction(remove);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
}

} // namespace calend
