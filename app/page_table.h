// Every page of the window in one table, in page order: the control that shows it
// (a toolbar button or an item of the "Arquivo" menu), its picture and place, the
// size step it brings the compact strip back to, and how it is made. The toolbar,
// the menu's page items, their handlers, the window's page array and the files it
// watches are all built from it; storage/pages.h holds what the stored files know
// of the same pages. Adding a page is a row here, a row there and its class.
#pragma once

#include "storage/pages.h"
#include "widgets/glyphs.h"

#include <array>
#include <optional>

class QWidget;

namespace calend {

class CellTable;
class DataFolder;
class PageWidget;
struct Environment;

// What a page may be given as it is made.
struct PageMaking
{
    const Environment &environment;
    const DataFolder &folder;
    // The settings table (the system page shows it raw).
    CellTable &settings;
    QWidget *parent;
};

struct PageEntry
{
    enum class Control
    {
        ToolButton,
        FileMenuItem
    };

    Page page;
    Control control;
    // The control's objectName and its hint (button) or caption (menu item), UTF-8.
    const char *controlName;
    const char *caption;
    // The toolbar button's picture and left edge; unused for a menu item.
    Glyph glyph;
    int left;
    // The size step "Aumentar" is set to when the page is chosen from the compact
    // strip; none: the page shows in the strip as it is.
    std::optional<int> sizeStep;
    PageWidget *(*make)(const PageMaking &making);
};

// The toolbar buttons of the pages are this wide.
inline constexpr int kPageButtonWidth = 32;

const std::array<PageEntry, 7> &pageTable();

} // namespace calend
