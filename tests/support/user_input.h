// What a user does with the mouse and keyboard, as the window tests do it.
#pragma once

#include "widgets/memo_text.h"
#include "widgets/string_grid.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

// Clicks a toolbar or page button and lets the page's layout settle.
inline void press(QToolButton *button)
{
    button->click();
    QCoreApplication::processEvents();
}

inline QPoint cellPoint(calend::StringGrid *grid, int col, int row)
{
    const QModelIndex index = grid->model()->index(row, col);
    grid->scrollTo(index);
    const QRect rect = grid->visualRect(index);
    return QPoint(rect.left() + 4, rect.center().y());
}

inline void clickCell(calend::StringGrid *grid, int col, int row)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellPoint(grid, col, row));
}

// Keys for any Latin-1 text: each character is one key press carrying it.
inline void typeText(QWidget *target, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(target, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// A double click as the window system delivers it: press and release, then the
// double click and its release.
inline void doubleClick(QWidget *target, QPoint point)
{
    QTest::mouseClick(target, Qt::LeftButton, {}, point);
    QTest::mouseDClick(target, Qt::LeftButton, {}, point);
    QTest::mouseRelease(target, Qt::LeftButton, {}, point);
}

inline void paste(QWidget *target, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
}

// Types into a cell as the user does: pick the cell, start typing (which opens
// the in-place editor), go on in the editor, maybe paste, and finish with Enter.
inline void typeIntoCell(calend::StringGrid *grid, int col, int row, const QString &typed,
                         const QString &pasted = {})
{
    grid->table().selectCell(col, row);
    typeText(grid, typed.left(1));
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->model()->index(row, col)));
    QVERIFY(editor);
    typeText(editor, typed.mid(1));
    if (!pasted.isEmpty())
        paste(editor, pasted);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// The memo's text as it holds it, one '\n' between lines (the pieces a very long
// line is shown in are one line).
inline QString shownText(const QPlainTextEdit *memo)
{
    return calend::memoText(*memo).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
