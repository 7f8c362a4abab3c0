// A page whose controls are placed by hand at fixed positions can be larger than a
// small window: its controls then scroll under the page's button bar, which stays.
#pragma once

class QScrollArea;
class QWidget;

namespace calend {

// Moves every child of `page` but `bar` (the button bar along the page's top,
// `barHeight` high) into a scroll area that fills the page below the bar. The
// controls keep their places on the page while nothing is scrolled, and the area
// scrolls to the control that takes the keyboard focus.
QScrollArea *scrollBelowBar(QWidget *page, QWidget *bar, int barHeight);

} // namespace calend
