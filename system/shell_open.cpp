#include "system/shell_open.h"

#include "system/path_rules.h"
#include "system/program_lookup.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace calend {
namespace {

using Kind = OpenRequest::Kind;

// A scheme of two characters or more: "C:" is a drive, not a URL.
bool hasUrlScheme(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+-]+:"));
    return scheme.match(text).hasMatch();
}

// "www.example.com", "example.com.br/path", "10.0.0.1:8080": a dotted host name whose
// last label starts with a letter, or an IPv4 address, then an optional port and path.
bool looksLikeWebAddress(const QString &text)
{
    static const QRegularExpression address(QStringLiteral(
        R"(^(?:(?:[\p{L}\p{N}](?:[\p{L}\p{N}-]*[\p{L}\p{N}])?\.)+\p{L}[\p{L}\p{N}-]*[\p{L}\p{N}])"
        R"(|\d{1,3}(?:\.\d{1,3}){3})(?::\d{1,5})?(?:[/?#]\S*)?$)"));
    return address.match(text).hasMatch();
}

bool startsWithIpv4Address(const QString &text)
{
    static const QRegularExpression address(QStringLiteral(R"(^\d{1,3}(?:\.\d{1,3}){3}(?:[:/?#]|$))"));
    return address.match(text).hasMatch();
}

bool hasFolderPart(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar ch) { return isPathSeparator(ch); });
}

// A program name alone ("gedit"): no folder, no scheme, nothing that names a file
// in the working folder, where it would be a path rather than a name.
bool isBareProgramName(const QString &text)
{
    return !hasFolderPart(text) && !text.contains(QChar(0)) && !hasUrlScheme(text) &&
           text != QLatin1String(".") && text != QLatin1String("..") && !QFileInfo::exists(text);
}

OpenRequest pathRequest(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {Kind::MissingPath, QUrl(), QString()};
    if (isStartableProgram(info))
        return {Kind::Program, QUrl(), info.absoluteFilePath()};
    return {Kind::Document, QUrl::fromLocalFile(info.absoluteFilePath()), QString()};
}

} // namespace

OpenRequest classifyOpenTarget(const QString &target)
{
    const QString text = target.trimmed();
    if (text.isEmpty())
        return {};

    if (hasUrlScheme(text)) {
        const QUrl url(text, QUrl::TolerantMode);
        if (url.isValid())
            return {Kind::WebAddress, url, QString()};
    }
    // The text as typed names the file (a name may end in a blank); blanks before a
    // path are taken as a slip.
    if (QDir::isAbsolutePath(target))
        return pathRequest(target);
    if (QDir::isAbsolutePath(text))
        return pathRequest(text);

    if (isBareProgramName(text)) {
        const QString program = findProgram(text);
        if (!program.isEmpty())
            return {Kind::Program, QUrl(), program};
    }
    if (looksLikeWebAddress(text)) {
        const QString scheme =
            startsWithIpv4Address(text) ? QStringLiteral("http://") : QStringLiteral("https://");
        const QUrl url(scheme + text, QUrl::TolerantMode);
        if (url.isValid() && !url.host().isEmpty())
            return {Kind::WebAddress, url, QString()};
    }
    // A backslash outside Windows is far more likely a Windows path than part of a name.
    if (hasFolderPart(text) || text.contains(QLatin1Char('\\')) || QFileInfo::exists(text) ||
        text.startsWith(QLatin1Char('~')))
        return {Kind::RelativePath, QUrl(), QString()};
    return {Kind::ProgramNotFound, QUrl(), QString()};
}

bool canOpen(const OpenRequest &request)
{
    return request.kind == Kind::WebAddress || request.kind == Kind::Document ||
           request.kind == Kind::Program;
}

QString shellTarget(const OpenRequest &request)
{
    switch (request.kind) {
    case Kind::WebAddress:
        return request.url.toString(QUrl::FullyEncoded);
    case Kind::Document:
        return QDir::toNativeSeparators(request.url.toLocalFile());
    case Kind::Program:
        return QDir::toNativeSeparators(request.program);
    default:
        return {};
    }
}

QString refusalText(const QString &target, const OpenRequest &request)
{
    const QString entry = target.trimmed();
    switch (request.kind) {
    case Kind::MissingPath:
        return QStringLiteral("Não foi possível abrir \"%1\": arquivo ou pasta não encontrado.").arg(entry);
    case Kind::RelativePath:
        return QStringLiteral(
                   "Não foi possível abrir \"%1\": informe o caminho completo, a partir da unidade "
                   "ou da raiz.")
            .arg(entry);
    case Kind::ProgramNotFound:
        return QStringLiteral("Não foi possível abrir \"%1\": programa não encontrado.").arg(entry);
    default:
        return {};
    }
}

QString shellErrorText(const QString &target, long long code)
{
    // The ShellExecute results (SE_ERR_*), which are the classic error numbers below 32.
    QString why;
    switch (code) {
    case 0:
    case 8:
        why = QStringLiteral("memória insuficiente");
        break;
    case 2:
        why = QStringLiteral("arquivo não encontrado");
        break;
    case 3:
        why = QStringLiteral("pasta não encontrada");
        break;
    case 5:
        why = QStringLiteral("acesso negado");
        break;
    case 11:
        why = QStringLiteral("não é um programa válido");
        break;
    case 26:
        why = QStringLiteral("o arquivo está em uso");
        break;
    case 27:
    case 31:
        why = QStringLiteral("nenhum programa está associado a este tipo de arquivo");
        break;
    case 28:
    case 29:
    case 30:
        why = QStringLiteral("o programa associado não respondeu");
        break;
    case 32:
        why = QStringLiteral("falta uma biblioteca do programa");
        break;
    default:
        why = QStringLiteral("erro %1 do Windows").arg(code);
    }
    return QStringLiteral("Não foi possível abrir \"%1\": %2.").arg(target.trimmed(), why);
}

QString startFailureText(const QString &target)
{
    return QStringLiteral("Não foi possível abrir \"%1\".").arg(target.trimmed());
}

QString DesktopShellOpener::open(const QString &target, QWindow *owner)
{
    const OpenRequest request = classifyOpenTarget(target);
    if (!canOpen(request))
        return refusalText(target, request);
    return start(request, target, owner);
}

} // namespace calend
