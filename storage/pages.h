// The pages of the page control and what the stored files know of each: the name
// the settings keep for the page shown, and the data file the page shows. One row
// per page; the window's own columns for the same pages (button, glyph, size step,
// how the page is made) are in app/page_table.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace calend {

// In page order.
enum class Page
{
    Calendar,
    Notes,
    Sites,
    Exec,
    Annotations,
    Parameters,
    System
};

struct StoredPage
{
    Page page;
    // Kept in the settings when the page is the one shown; none: kept as the calendar.
    const char *settingsName;
    // The file of the data folder the page shows and saves; none for a page without one.
    const char *fileName;
};

inline constexpr std::array<StoredPage, 7> kStoredPages{{
    {Page::Calendar, "CALENDARIO", nullptr},
    {Page::Notes, "NOTAS", "CALENDARIO_NOTAS.TXT"},
    {Page::Sites, "SITES", "CALENDARIO_SITES.TXT"},
    {Page::Exec, "EXEC", "CALENDARIO_EXEC.TXT"},
    {Page::Annotations, "ANOTA", "CALENDARIO_ANOTA.TXT"},
    {Page::Parameters, nullptr, nullptr},
    {Page::System, nullptr, nullptr},
}};

constexpr std::size_t pageIndex(Page page)
{
    return static_cast<std::size_t>(page);
}

constexpr const StoredPage &storedPage(Page page)
{
    return kStoredPages.at(pageIndex(page));
}

// The page's data file name, when it has one.
constexpr std::optional<std::string_view> pageFileName(Page page)
{
    if (const char *name = storedPage(page).fileName)
        return name;
    return std::nullopt;
}

// The rows are in page order: a page added to the enum without its row does not build.
static_assert([] {
    for (std::size_t i = 0; i < kStoredPages.size(); ++i) {
        if (pageIndex(kStoredPages.at(i).page) != i)
            return false;
    }
    return pageIndex(Page::System) + 1 == kStoredPages.size();
}());

} // namespace calend
