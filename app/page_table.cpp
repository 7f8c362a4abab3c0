/*
 * Keeps the fixed table of pages, built at compile time. Each row joins a page's control to a
 * function that makes the page, which picks from PageMaking just what that page's constructor
 * takes. No page exists until its row's function is called, and a compile-time check ties row
 * order to page index.
 */
#include "page_table.h"

#include "app/environment.h"
#include "pages/annotations_page.h"
#include "pages/calendar_page.h"
#include "pages/link_list_page.h"
#include "pages/notes_page.h"
#include "pages/parameters_page.h"
#include "pages/system_page.h"

namespace calend {

namespace {

using enum PageEntry::Control;

// The lambdas must capture nothing, or they would not convert to the plain function pointer in
// PageEntry. Button left edges step by the button width of 32: 56, 88, 120, 152, 184.
constexpr std::array<PageEntry, 7> kPageTable{{
    {Page::Calendar, ToolButton, "BU_CALEND", "Calendário", Glyph::Calendar, 56, 0,
     [](const PageMaking &m) -> PageWidget * { return new CalendarPage(m.environment.today, m.parent); }},
    {Page::Notes, ToolButton, "BU_NOTAS", "Notas", Glyph::Notes, 88, 0,
     [](const PageMaking &m) -> PageWidget * { return new NotesPage(m.folder, m.parent); }},
    {Page::Sites, ToolButton, "BU_SITE", "Abrir Site", Glyph::Sites, 120, 1,
     [](const PageMaking &m) -> PageWidget * {
         return new LinkListPage(LinkListPage::Kind::Sites, m.folder, nullptr, m.parent);
     }},
    {Page::Exec, ToolButton, "BU_EXEC", "Executar", Glyph::Exec, 152, 1,
     [](const PageMaking &m) -> PageWidget * {
         // The page gets a bare pointer; the environment's shared pointer still owns the dialog.
         return new LinkListPage(LinkListPage::Kind::Exec, m.folder, m.environment.fileDialog.get(),
                                 m.parent);
     }},
    {Page::Annotations, ToolButton, "BU_ANOTA", "Anotações", Glyph::Annotations, 184, 1,
     [](const PageMaking &m) -> PageWidget * { return new AnnotationsPage(m.folder, m.parent); }},
    {Page::Parameters, FileMenuItem, "Parmetros1", "&Parâmetros", Glyph::Save, 0, 1,
     [](const PageMaking &m) -> PageWidget * {
         return new ParametersPage(m.environment.autostart, m.parent);
     }},
    {Page::System, FileMenuItem, "Sistema", "&Sistema", Glyph::Save, 0, std::nullopt,
     [](const PageMaking &m) -> PageWidget * { return new SystemPage(m.settings, m.folder, m.parent); }},
}};

// One row per page, in page order.
static_assert([] {
    for (std::size_t i = 0; i < kPageTable.size(); ++i) {
        // Swapping two rows stops the build here.
        if (pageIndex(kPageTable.at(i).page) != i)
            return false;
    }
    // A stored page without a row fails here.
    return kPageTable.size() == kStoredPages.size();
}());

} // namespace

const std::array<PageEntry, 7> &pageTable()
{
    return kPageTable;
}

} // namespace calend
