#include "scroll_below_bar.h"

#include <algorithm>
#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace calend {

QScrollArea *scrollBelowBar(QWidget *page, QWidget *bar, int barHeight)
{
    auto *area = new QScrollArea(page);
    area->setObjectName(page->objectName() + QStringLiteral("_area"));
    area->setFrameShape(QFrame::NoFrame);
    // The controls take the focus; the area only follows it.
    area->setFocusPolicy(Qt::NoFocus);
    auto *contents = new QWidget;
    contents->setObjectName(page->objectName() + QStringLiteral("_contents"));

    QRect used;
    const QObjectList children = page->children();
    for (QObject *child : children) {
        auto *control = qobject_cast<QWidget *>(child);
        if (!control || control == bar || control == area || control->isWindow())
            continue;
        const QRect place = control->geometry().translated(0, -barHeight);
        control->setParent(contents);
        control->setGeometry(place);
        used |= place;
    }
    // The designed area: the controls with the margin they keep from the left
    // edge also to their right and below them.
    const int margin = std::max(0, used.left());
    contents->resize(used.right() + 1 + margin, used.bottom() + 1 + margin);
    area->setWidget(contents);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, barHeight, 0, 0);
    layout->addWidget(area);
    return area;
}

} // namespace calend
