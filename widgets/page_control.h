// The page control: a stack of pages without tabs; the program alone changes
// the visible page. Making a page visible runs its show action first, while the
// control still names the page visible before; only then does the new page
// become the active one. A page already visible runs nothing.
#pragma once

#include <functional>
#include <QWidget>
#include <vector>

namespace calend {

class PageControl : public QWidget
{
    Q_OBJECT

public:
    explicit PageControl(QWidget *parent = nullptr);

    // Pages are kept in the order they are added.
    void addPage(QWidget *page);
    int pageCount() const { return static_cast<int>(pages_.size()); }
    QWidget *page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
    int indexOf(const QWidget *page) const;

    // Null when no page is active.
    QWidget *activePage() const { return active_; }

    // Show actions run only once the window has been displayed; before that, a
    // page change only records the page (its action runs at the first display).
    void setShowAction(QWidget *page, std::function<void()> action);
    void setDisplayed(bool displayed) { displayed_ = displayed; }
    bool isDisplayed() const { return displayed_; }

    // Makes `page` the visible page (null: no page visible).
    void setActivePage(QWidget *page);

    // Runs the show action of the active page (the window's first display).
    void runActiveShowAction();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void runShowAction(QWidget *page);

    std::vector<QWidget *> pages_;
    std::vector<std::function<void()>> showActions_;
    QWidget *active_ = nullptr;
    bool displayed_ = false;
};

} // namespace calend
