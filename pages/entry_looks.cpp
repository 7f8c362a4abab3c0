#include "entry_looks.h"

#include "system/shell_open.h"
#include "widgets/cp1252.h"
#include "widgets/grid_model.h"
#include "widgets/string_grid.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace calend {

namespace {

// Scrolling through a long list meets new targets all the time: past this many kept,
// they are all forgotten and the rows shown looked at again.
constexpr qsizetype kMaxKept = 4096;

} // namespace

EntryLooks::EntryLooks(LinkListPage::Kind kind, StringGrid *grid, QObject *parent)
    : QObject(parent), list_(kind), grid_(grid)
{
    grid->cellModel()->setCellExtras([this](int col, int row, int role) { return extra(col, row, role); });
    // A file made, moved or deleted while the user was in another program shows on return.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            refresh();
    });
    connect(grid->cellModel(), &CellTableModel::tableReset, this, &EntryLooks::refresh);
}

void EntryLooks::setShown(bool shown)
{
    shown_ = shown;
    refresh();
}

void EntryLooks::refresh()
{
    looks_.clear();
    if (grid_)
        grid_->viewport()->update();
}

QVariant EntryLooks::extra(int col, int row, int role)
{
    if (!shown_ || !grid_ || (role == Qt::DecorationRole && col != 0))
        return {};
    const QString target = fromCp1252(grid_->table().cell(1, row));
    const Look &look = lookOf(target);
    if (role == Qt::ToolTipRole) {
        if (look.kind == Kind::Missing)
            return QStringLiteral("Não encontrado: %1").arg(target.trimmed());
        return {};
    }
    switch (look.kind) {
    case Kind::None:
        return {};
    case Kind::Web:
        return icons_.web();
    case Kind::File:
        return icons_.file(look.path);
    case Kind::Folder:
        return icons_.folder();
    case Kind::Program:
        return icons_.program(look.path);
    case Kind::Missing:
        return icons_.missing();
    }
    return {};
}

const EntryLooks::Look &EntryLooks::lookOf(const QString &target)
{
    const auto found = looks_.constFind(target);
    if (found != looks_.cend())
        return *found;
    if (looks_.size() >= kMaxKept)
        looks_.clear();
    ++lookups_;
    return *looks_.insert(target, lookAt(target));
}

// The sites list holds addresses: a globe, without asking the disk, unless an entry
// is a path. The exec list's entries are what the open button would make of them.
EntryLooks::Look EntryLooks::lookAt(const QString &target) const
{
    if (target.trimmed().isEmpty())
        return {};
    if (list_ == LinkListPage::Kind::Sites && !QDir::isAbsolutePath(target.trimmed()))
        return {Kind::Web, {}};
    const OpenRequest request = classifyOpenTarget(target);
    switch (request.kind) {
    case OpenRequest::Kind::Nothing:
        return {};
    case OpenRequest::Kind::WebAddress:
        return {Kind::Web, {}};
    case OpenRequest::Kind::Document: {
        const QString path = request.url.toLocalFile();
        return {QFileInfo(path).isDir() ? Kind::Folder : Kind::File, path};
    }
    case OpenRequest::Kind::Program:
        return {Kind::Program, request.program};
    case OpenRequest::Kind::MissingPath:
    case OpenRequest::Kind::RelativePath:
    case OpenRequest::Kind::ProgramNotFound:
        return {Kind::Missing, {}};
    }
    return {};
}

} // namespace calend
