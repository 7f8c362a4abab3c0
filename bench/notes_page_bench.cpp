// The notes page with very long lines: the page's first show (the file read, put in the
// pad and painted) and one keystroke (the key reaching the screen), for a 2 MB line
// with no space and a 20 MB one, each beside a floor measured in the same run: the same
// on a 2 MB text of short lines. Shows are timed in pairs, floor first, and "ratio" is
// the median of the pairs' ratios; keystrokes are timed after as many on the floor's
// text, and "ratio" is the ratio of the medians.
#include "pages/notes_page.h"
#include "sites_fixture.h"
#include "widgets/memo_text.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <vector>

using namespace calend;

namespace {

std::unique_ptr<bench::SitesWindow> window;

enum Kind : std::int64_t
{
    kShortLines,
    kLine2MB,
    kLine20MB
};
constexpr int kKeystrokes = 50;

std::string notesBytes(std::int64_t kind)
{
    std::string text;
    if (kind == kShortLines) {
        text.reserve(2'000'100);
        for (int line = 0; text.size() < 2'000'000; ++line)
            text += "Linha " + std::to_string(line) +
                    " das notas, com o texto de um dia inteiro de trabalho.\r\n";
        return text;
    }
    // An encoded blob: letters and digits, no space, no line break.
    const std::size_t size = kind == kLine2MB ? 2'000'000 : 20'000'000;
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    text.resize(size);
    for (std::size_t i = 0; i < size; ++i)
        text[i] = digits[(i * 7 + i / 62) % 62];
    return text;
}

NotesPage &notes()
{
    return *window->window().findChild<NotesPage *>(QStringLiteral("TS_NOTA"));
}

QPlainTextEdit &pad()
{
    return *notes().findChild<QPlainTextEdit *>(QStringLiteral("E_NOTAS"));
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void writeNotes(const std::string &bytes)
{
    std::FILE *file = std::fopen((window->folder() / "CALEND" / "CALENDARIO_NOTAS.TXT").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// The page in front over an empty pad, then its show action and first paint timed.
double showOnce(const std::string &bytes)
{
    writeNotes(bytes);
    auto *pages = window->window().findChild<PageControl *>(QStringLiteral("PC_GERAL"));
    if (pages->activePage() != &notes())
        pages->setActivePage(&notes());
    setMemoText(pad(), QString());
    QCoreApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    notes().showAction();
    pad().viewport()->repaint();
    QCoreApplication::processEvents();
    return secondsSince(start);
}

// One letter typed in the middle of the text, until it is painted.
double keystroke(int n)
{
    const QString letter(QChar(u'a' + n % 26));
    const auto start = std::chrono::steady_clock::now();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + n % 26, Qt::NoModifier, letter);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + n % 26, Qt::NoModifier, letter);
    QCoreApplication::sendEvent(&pad(), &press);
    QCoreApplication::sendEvent(&pad(), &release);
    pad().viewport()->repaint();
    QCoreApplication::processEvents();
    return secondsSince(start);
}

void caretToTheMiddle()
{
    QTextCursor cursor = pad().textCursor();
    cursor.setPosition(pad().document()->characterCount() / 2);
    pad().setTextCursor(cursor);
    QCoreApplication::processEvents();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void notesFirstShow(benchmark::State &state)
{
    const std::string floor = notesBytes(kShortLines);
    const std::string measured = notesBytes(state.range(0));
    std::vector<double> ratios;
    for ([[maybe_unused]] auto _ : state) {
        const double base = showOnce(floor);
        const double taken = showOnce(measured);
        state.SetIterationTime(taken);
        ratios.push_back(taken / base);
    }
    state.counters["ratio"] = median(ratios);
    state.counters["file_MB"] = static_cast<double>(measured.size()) / 1e6;
}

void notesKeystroke(benchmark::State &state)
{
    showOnce(notesBytes(kShortLines));
    caretToTheMiddle();
    std::vector<double> base;
    base.reserve(kKeystrokes);
    for (int n = 0; n < kKeystrokes; ++n)
        base.push_back(keystroke(n));
    showOnce(notesBytes(state.range(0)));
    caretToTheMiddle();
    std::vector<double> taken;
    int n = 0;
    for ([[maybe_unused]] auto _ : state) {
        taken.push_back(keystroke(n++));
        state.SetIterationTime(taken.back());
    }
    state.counters["ratio"] = median(taken) / median(base);
    state.counters["worst_ms"] = *std::max_element(taken.begin(), taken.end()) * 1e3;
}

} // namespace

// Arg 0: 2 MB of short lines (the floor itself); 1: a 2 MB line with no space; 2: a 20 MB one.
BENCHMARK(notesFirstShow)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3)
    ->Arg(kShortLines)
    ->Arg(kLine2MB)
    ->Arg(kLine20MB);
BENCHMARK(notesKeystroke)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kKeystrokes)
    ->Arg(kShortLines)
    ->Arg(kLine2MB)
    ->Arg(kLine20MB);

int main(int argc, char *argv[])
{
    return bench::runWithWindow(argc, argv, window);
}
