// The recovery copy of unsaved text, on a 1 MB notes text and a sites list of 1,000,000 rows.
// What typing may wait for is the part on the window's thread: taking the document's
// snapshot (the pad's mirror's pieces; the table's changes since its last copy) and handing it
// to the writer ("taken"; worst_ms is the longest one, worst_cpu_ms the longest in the
// window thread's own processor time, keystroke_ms the mean keystroke of the same loop,
// and the ratios are against it). Making the text and writing it runs
// on the writer's thread ("written"). Floors, in the same run: one keystroke into the
// same page, and a bare write and flush of the same bytes.
#include "app/unsaved_text_keeper.h"
#include "pages/notes_page.h"
#include "sites_fixture.h"
#include "widgets/grid_model.h"
#include "widgets/memo_text.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <time.h>
#include <unistd.h>

using namespace calend;

namespace {

std::unique_ptr<bench::SitesWindow> window;
constexpr int kNotes = 0;
constexpr int kSites = 1;

void writeNotes()
{
    std::string text;
    text.reserve(1'000'100);
    for (int line = 0; text.size() < 1'000'000; ++line)
        text +=
            "Linha " + std::to_string(line) + " das notas, com o texto de um dia inteiro de trabalho.\r\n";
    std::FILE *file = std::fopen((window->folder() / "CALEND" / "CALENDARIO_NOTAS.TXT").c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

// The page in front, loaded, with one edit in it.
PageWidget &editedPage(int which)
{
    auto &w = window->window();
    if (which == kSites) {
        window->writeSites(999'999); // with the heading row, the most a list holds
        window->show();
        return window->page();
    }
    writeNotes();
    auto *notes = w.findChild<NotesPage *>(QStringLiteral("TS_NOTA"));
    w.findChild<PageControl *>(QStringLiteral("PC_GERAL"))->setActivePage(notes);
    // Half a second at rest, as before anyone types: the pad's idle work is done.
    const auto rest = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < rest)
        QCoreApplication::processEvents();
    return *notes;
}

// One keystroke's worth of change to the page.
void typeInto(PageWidget &page, int which, int n)
{
    if (which == kNotes) {
        auto *pad = page.findChild<QPlainTextEdit *>(QStringLiteral("E_NOTAS"));
        const QString letter(QChar(u'a' + n % 26));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + n % 26, Qt::NoModifier, letter);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + n % 26, Qt::NoModifier, letter);
        QCoreApplication::sendEvent(pad, &press);
        QCoreApplication::sendEvent(pad, &release);
    } else {
        CellTableModel *model = window->grid().cellModel();
        model->setData(model->index(1 + n % 1000, 0), QString::number(n), Qt::EditRole);
    }
    QCoreApplication::processEvents();
}

UnsavedTextKeeper &keeper()
{
    return *window->window().findChild<UnsavedTextKeeper *>();
}

void keystroke(benchmark::State &state)
{
    const int which = static_cast<int>(state.range(0));
    PageWidget &page = editedPage(which);
    int n = 0;
    for ([[maybe_unused]] auto _ : state)
        typeInto(page, which, n++);
}

// The window thread's own time (its CPU time): on a busy machine the wall clock also
// counts the time other programs had the processor.
double threadSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void unsavedCopyTaken(benchmark::State &state)
{
    const int which = static_cast<int>(state.range(0));
    PageWidget &page = editedPage(which);
    double worst = 0;
    double worstCpu = 0;
    double total = 0;
    double typing = 0;
    double typingCpu = 0;
    int n = 0;
    for ([[maybe_unused]] auto _ : state) {
        const auto typed = std::chrono::steady_clock::now();
        const double typedCpu = threadSeconds();
        typeInto(page, which, n++);
        const auto start = std::chrono::steady_clock::now();
        const double startCpu = threadSeconds();
        typing += std::chrono::duration<double>(start - typed).count();
        typingCpu += startCpu - typedCpu;
        keeper().keepNow(page.document());
        const double takenCpu = threadSeconds() - startCpu;
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(taken.count());
        worst = std::max(worst, taken.count());
        worstCpu = std::max(worstCpu, takenCpu);
        total += taken.count();
        keeper().finish();
    }
    const double keystroke = typing / n;
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["worst_cpu_ms"] = worstCpu * 1e3;
    state.counters["keystroke_ms"] = keystroke * 1e3;
    state.counters["mean_to_keystroke"] = total / n / keystroke;
    state.counters["worst_to_keystroke"] = worst / keystroke;
    state.counters["worst_cpu_to_keystroke_cpu"] = worstCpu / (typingCpu / n);
    state.counters["text_MB"] =
        static_cast<double>(page.document()->unsavedText().toStdString().size()) / 1e6;
}

// The writer's part: the text made from what was taken, and written through the safe save.
void unsavedCopyWritten(benchmark::State &state)
{
    const int which = static_cast<int>(state.range(0));
    PageWidget &page = editedPage(which);
    typeInto(page, which, 0);
    const StoredDocument::UnsavedCopy make = page.document()->unsavedCopy();
    const RecoveryStore &store = keeper().store();
    for ([[maybe_unused]] auto _ : state)
        store.keep("bench", make().value(), 0);
    store.drop("bench");
}

// What taking the copy cost before the documents' snapshots, for comparison in the
// same run: the pad's whole stored text, or a copy of the whole table.
void wholeCopyTaken(benchmark::State &state)
{
    const int which = static_cast<int>(state.range(0));
    PageWidget &page = editedPage(which);
    typeInto(page, which, 0);
    double worst = 0;
    for ([[maybe_unused]] auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (which == kNotes)
            benchmark::DoNotOptimize(memoText(*page.findChild<QPlainTextEdit *>(QStringLiteral("E_NOTAS"))));
        else
            benchmark::DoNotOptimize(detachedCopy(window->grid().table()));
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(taken.count());
        worst = std::max(worst, taken.count());
    }
    state.counters["worst_ms"] = worst * 1e3;
}

// The least a copy's write can be: the same bytes written and flushed to one file.
void bareWrite(benchmark::State &state)
{
    const int which = static_cast<int>(state.range(0));
    PageWidget &page = editedPage(which);
    typeInto(page, which, 0);
    const std::string text = page.document()->unsavedText().toStdString();
    const std::string path = (window->folder() / "bare.txt").string();
    for ([[maybe_unused]] auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        benchmark::DoNotOptimize(::write(fd, text.data(), text.size()));
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// Arg 0: the notes; 1: the sites list.
BENCHMARK(keystroke)->Unit(benchmark::kMillisecond)->Arg(kNotes)->Arg(kSites);
// A fixed count: each copy of the list is written (about 95 MB) before the next keystroke.
BENCHMARK(unsavedCopyTaken)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(40)
    ->Arg(kNotes)
    ->Arg(kSites);
BENCHMARK(wholeCopyTaken)->Unit(benchmark::kMillisecond)->UseManualTime()->Arg(kNotes)->Arg(kSites);
BENCHMARK(bareWrite)->Unit(benchmark::kMillisecond)->Arg(kNotes)->Arg(kSites);
BENCHMARK(unsavedCopyWritten)->Unit(benchmark::kMillisecond)->Arg(kNotes)->Arg(kSites);

int main(int argc, char *argv[])
{
    return bench::runWithWindow(argc, argv, window);
}
