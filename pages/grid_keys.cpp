#include "grid_keys.h"

#include <QAbstractItemView>
#include <QAction>
#include <QKeyEvent>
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

// Return and Enter on the grid itself (no cell editor open) open the current row, as a
// double click does. The view takes these keys for itself, so a shortcut never sees them.
class ReturnOpens : public QObject
{
public:
    ReturnOpens(QAbstractItemView *grid, std::function<void()> action)
        : QObject(grid), grid_(grid), action_(std::move(action))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // With a cell editor open the editor has the focus, and its Return reaches the
        // grid only as a key it did not take.
        if (watched != grid_ || event->type() != QEvent::KeyPress || !grid_->hasFocus())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || modifiers != Qt::NoModifier)
            return false;
        action_();
        return true;
    }

private:
    QAbstractItemView *grid_;
    std::function<void()> action_;
};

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
    if (actions.open)
        grid->installEventFilter(new ReturnOpens(grid, actions.open));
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
