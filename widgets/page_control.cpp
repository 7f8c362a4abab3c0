/*
 * Stacks child widgets in one area and shows the active one, running its optional action as it
 * comes forward. pages_ and showActions_ share their indexes, so both must grow together.
 */
#include "page_control.h"

#include <algorithm>

namespace calend {

PageControl::PageControl(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(0, 0);
}

void PageControl::addPage(QWidget *page)
{
    page->setParent(this);
    page->setGeometry(rect());
    page->hide();
    pages_.push_back(page);
    showActions_.emplace_back();
}

int PageControl::indexOf(const QWidget *page) const
{
    const auto it = std::find(pages_.begin(), pages_.end(), page);
    return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

void PageControl::setShowAction(QWidget *page, std::function<void()> action)
{
    const int index = indexOf(page);
    // An action for a page that was not added is dropped.
    if (index >= 0)
        showActions_[static_cast<std::size_t>(index)] = std::move(action);
}

void PageControl::setActivePage(QWidget *page)
{
    if (page == active_)
        return;
    QWidget *previous = active_;
    if (page) {
        page->setGeometry(rect());
        page->show();
        page->raise();
        // While the action runs, active_ still names the previous page, which is not hidden yet,
        // so the area does not go blank in between.
        if (displayed_)
            runShowAction(page);
    }
    if (previous && previous != page)
        previous->hide();
    active_ = page;
}

void PageControl::runActiveShowAction()
{
    if (active_)
        runShowAction(active_);
}

void PageControl::runShowAction(QWidget *page)
{
    const int index = indexOf(page);
    if (index >= 0 && showActions_[static_cast<std::size_t>(index)])
        showActions_[static_cast<std::size_t>(index)]();
}

void PageControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Hidden pages are resized too, so they already fit when shown.
    for (QWidget *page : pages_)
        page->setGeometry(rect());
}

} // namespace calend
