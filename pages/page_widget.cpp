/*
 * Gives pages one way to run handlers, ask questions and relay what their document tells. A click
 * goes through guard(), which turns a failure into errorRaised instead of letting it leave the
 * slot. The document comes from the virtual document(), so save() and isEdited() also answer for
 * pages that have none.
 */
#include "page_widget.h"

#include "widgets/cp1252.h"

#include <QAbstractButton>
#include <QAbstractItemModel>

namespace calend {

PageWidget::PageWidget(const char *name, QWidget *parent) : QWidget(parent)
{
    // title() falls back on this name, and scrollBelowBar() builds on it: "TS_PARAM" gives
    // "TS_PARAM_area".
    setObjectName(QLatin1String(name));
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

bool PageWidget::save()
{
    return document() ? document()->save() : true;
}

bool PageWidget::isEdited() const
{
    return document() && document()->isEdited();
}

void PageWidget::showDocument(StoredDocument &document)
{
    // The callback holds a bare pointer to this page, so the document must not ask once the page
    // is gone.
    document.setAsk([this](const Question &question) { return ask(question); });
    connect(&document, &StoredDocument::touched, this, &PageWidget::contentsTouched);
    connect(&document, &StoredDocument::settled, this, &PageWidget::editsSettled);
    connect(&document, &StoredDocument::saved, this, &PageWidget::saved);
    connect(&document, &StoredDocument::statusMessage, this, &PageWidget::statusMessage);
}

void PageWidget::followEditsOf(const QAbstractItemModel *model)
{
    // document() is looked up at each signal, not when connecting, so a model can be followed
    // before the page has its document.
    const auto touched = [this] {
        if (StoredDocument *shown = document())
            shown->touch();
    };
    connect(model, &QAbstractItemModel::dataChanged, this, touched);
    connect(model, &QAbstractItemModel::rowsInserted, this, touched);
    connect(model, &QAbstractItemModel::rowsRemoved, this, touched);
    connect(model, &QAbstractItemModel::rowsMoved, this, touched);
    connect(model, &QAbstractItemModel::columnsInserted, this, touched);
    connect(model, &QAbstractItemModel::columnsRemoved, this, touched);
    connect(model, &QAbstractItemModel::modelReset, this, touched);
    connect(model, &QAbstractItemModel::layoutChanged, this, touched);
}

} // namespace calend
