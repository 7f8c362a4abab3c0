#include "page_widget.h"

#include "widgets/cp1252.h"

#include <QAbstractButton>

namespace calend {

PageWidget::PageWidget(const char *name, QWidget *parent) : QWidget(parent)
{
    setObjectName(QLatin1String(name));
}

void PageWidget::focusMainControl()
{
    if (mainControl_)
        mainControl_->setFocus(Qt::OtherFocusReason);
}

void PageWidget::reportError(const std::exception &error)
{
    emit errorRaised(fromCp1252(error.what()));
}

void PageWidget::onClick(QAbstractButton *button, std::function<void()> action)
{
    connect(button, &QAbstractButton::clicked, this, [this, action = std::move(action)] { guard(action); });
}

} // namespace calend
