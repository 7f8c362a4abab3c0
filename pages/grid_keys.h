// The keys a grid user expects on the grid of a list or the annotations, while the
// grid itself has the focus (an open cell editor keeps its own keys): Return or Enter
// opens the row, Ctrl+Up / Ctrl+Down move it, Insert adds a row, Ctrl+Delete and the
// context menu's "Excluir linha" delete it, Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo.
#pragma once

#include <functional>
#include <QKeySequence>
#include <QList>

class QAbstractItemView;

namespace calend {

struct GridActions
{
    std::function<void()> open; // none on the annotations
    std::function<void()> add;
    std::function<void()> moveUp;
    std::function<void()> moveDown;
    std::function<void()> remove;
    std::function<void()> undo;
    std::function<void()> redo;
};

QList<QKeySequence> openKeys();
QKeySequence addKeys();
QKeySequence moveUpKeys();
QKeySequence moveDownKeys();
QKeySequence removeKeys();

void installGridKeys(QAbstractItemView *grid, const GridActions &actions);

} // namespace calend
