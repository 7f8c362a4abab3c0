#include "annotations_document.h"

#include "cp1252.h"
#include "storage/annotation_text.h"
#include "storage/errors.h"
#include "storage/table_file.h"

namespace calend {

AnnotationsDocument::AnnotationsDocument(std::function<std::filesystem::path()> path, QObject *parent)
    : TableDocument(std::move(path), {2, 2, 0, {}}, parent)
{}

void AnnotationsDocument::followCurrentRow()
{
    currentText_ = fromCp1252(decodeAnnotation(table().cell(1, currentRow())));
}

std::string AnnotationsDocument::textTyped(const QString &text)
{
    currentText_ = text;
    rememberUnstorable(unencodableCharacters(text));
    std::string encoded = encodeAnnotation(toCp1252(text));
    if (text.contains(
            QLatin1String(kStoredLineBreak.data(), static_cast<qsizetype>(kStoredLineBreak.size()))))
        typedBars_.insert(encoded);
    return encoded;
}

void AnnotationsDocument::beforeLoad()
{
    typedBars_.clear();
    TableDocument::beforeLoad();
}

// A file of fewer columns (empty, or written by another program) still has a text
// for every title, empty as the file holds none: what is typed for it is kept.
void AnnotationsDocument::shapeTable(CellTable &table) const
{
    if (table.colCount() >= 2)
        return;
    table.setColCount(2);
    for (int row = 0; row < table.rowCount(); ++row)
        table.setCell(1, row, {});
}

void AnnotationsDocument::afterLoad()
{
    TableDocument::afterLoad();
    followCurrentRow();
}

void AnnotationsDocument::resetToFresh()
{
    TableDocument::resetToFresh();
    followCurrentRow();
}

void AnnotationsDocument::afterSave()
{
    typedBars_.clear();
    // What is shown is what was stored ("?" for what the code page could not hold).
    followCurrentRow();
}

// A typed "||" is what the file holds for a line break: the user is told before it
// is stored, naming the annotations it is in.
QString AnnotationsDocument::readBackChange() const
{
    QStringList titles;
    for (int row = 0; row < table().rowCount(); ++row) {
        if (typedBars_.contains(std::string(table().cell(1, row))))
            titles << QStringLiteral("\"%1\"").arg(fromCp1252(table().cell(0, row)));
    }
    if (titles.isEmpty())
        return {};
    return QStringLiteral(
               "Anotações com \"||\" no texto: %1.\nO arquivo guarda as quebras de linha como \"||\": "
               "ao ser lido de novo, cada \"||\" virá como uma quebra de linha.")
        .arg(titles.join(QStringLiteral(", ")));
}

std::function<StoredDocument::Unsaved()> AnnotationsDocument::takeUnsaved() const
{
    return [take = snapshot(), text = currentText_, row = currentRow()] {
        std::string stored = formatTable(*take());
        std::string utf8 = std::to_string(row) + "\n" + std::to_string(stored.size()) + "\n" +
                           cp1252ToUtf8(stored) + text.toStdString();
        return Unsaved{std::move(stored), std::move(utf8)};
    };
}

void AnnotationsDocument::restoreUnsaved(const QString &text)
{
    const qsizetype rowEnd = text.indexOf(QLatin1Char('\n'));
    const qsizetype lengthEnd = text.indexOf(QLatin1Char('\n'), rowEnd + 1);
    bool rowRead = false;
    bool lengthRead = false;
    const int row = text.left(rowEnd).toInt(&rowRead);
    const qsizetype length = text.mid(rowEnd + 1, lengthEnd - rowEnd - 1).toLongLong(&lengthRead);
    if (rowEnd < 0 || lengthEnd < 0 || !rowRead || !lengthRead || length > text.size() - lengthEnd - 1)
        throw Error("Invalid numeric input");
    replaceContents([&] {
        restoreTable(toCp1252(text.mid(lengthEnd + 1, length)));
        if (row >= 0 && row < table().rowCount())
            table().selectRow(row);
        currentText_ = text.mid(lengthEnd + 1 + length);
    });
}

} // namespace calend
