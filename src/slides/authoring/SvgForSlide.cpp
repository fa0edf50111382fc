// An SVG drawing made safe to render onto a slide (DzSlidePainter.h): the XML
// read once with QXmlStreamReader and written again without what would make a
// renderer open or decode anything, while its size, depth and repetitions are
// counted.

#include "DzSlidePainter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <utility>

namespace dz {

namespace {

// Elements that name pictures, media or scripts to load, or carry them inline.
bool isLeftOut(const QStringRef& localName)
{
    static const QSet<QString> leftOut{
        QStringLiteral("image"),    QStringLiteral("animation"),     QStringLiteral("audio"),
        QStringLiteral("video"),    QStringLiteral("foreignObject"), QStringLiteral("script"),
        QStringLiteral("handler"),  QStringLiteral("prefetch"),      QStringLiteral("font-face-uri"),
    };
    return leftOut.contains(localName.toString());
}

// The name without its prefix: Qt Svg reads without namespace processing and
// tells elements and attributes by what follows the colon.
QStringRef localNameOf(const QStringRef& qualifiedName)
{
    const int colon = qualifiedName.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? qualifiedName : qualifiedName.mid(colon + 1);
}

// A reference within the drawing ("#id"); anything else names a file or a URL.
bool isLocalReference(const QStringRef& value)
{
    return value.trimmed().startsWith(QLatin1Char('#'));
}

// The elements kept, as far as their repetitions go: where each lies and what
// a <use> repeats.
struct ElementTree
{
    QVector<int> parent;
    QVector<QString> usedId; // the id a <use> names, else empty
    QHash<QString, int> byId; // the last element of each id, as Qt Svg keeps them
};

// How many elements drawing the tree means, each <use> counted as what it
// repeats (at most limit + 1); -1 when a <use> repeats itself. Depth-first
// without recursion: a chain of <use> may be as long as the drawing.
qint64 repeatedCount(const ElementTree& tree, qint64 limit)
{
    const int count = int(tree.parent.size());
    QVector<QVector<int>> children(count);
    for (int i = 0; i < count; ++i) {
        if (tree.parent.at(i) >= 0)
            children[tree.parent.at(i)].append(i);
    }
    enum State : char { Unseen, Open, Done };
    QVector<State> state(count, Unseen);
    QVector<qint64> weight(count, 0);
    // What a node leads to: its children, then what it repeats.
    auto successor = [&](int node, int step) -> int {
        if (step < children.at(node).size())
            return children.at(node).at(step);
        if (step == children.at(node).size() && !tree.usedId.at(node).isEmpty())
            return tree.byId.value(tree.usedId.at(node), -1);
        return -2; // no more
    };
    qint64 total = 0;
    for (int root = 0; root < count; ++root) {
        if (tree.parent.at(root) >= 0 || state.at(root) != Unseen)
            continue;
        QVector<std::pair<int, int>> stack{{root, 0}};
        state[root] = Open;
        weight[root] = 1;
        while (!stack.isEmpty()) {
            const int node = stack.last().first;
            const int next = successor(node, stack.last().second++);
            if (next == -2) {
                state[node] = Done;
                stack.removeLast();
                if (!stack.isEmpty()) {
                    const int up = stack.last().first;
                    weight[up] = std::min(limit + 1, weight.at(up) + weight.at(node));
                }
                continue;
            }
            if (next < 0)
                continue; // a <use> of an id the drawing lacks draws nothing
            if (state.at(next) == Open)
                return -1;
            if (state.at(next) == Done) {
                weight[node] = std::min(limit + 1, weight.at(node) + weight.at(next));
                continue;
            }
            state[next] = Open;
            weight[next] = 1;
            stack.append({next, 0});
        }
        total = std::min(limit + 1, total + weight.at(root));
    }
    return total;
}

QString tooLarge()
{
    return QCoreApplication::translate("dozuvoze", "the SVG drawing is larger than %1 MB").arg(kMaxSvgBytes >> 20);
}

QString tooMany()
{
    return QCoreApplication::translate(
               "dozuvoze", "the SVG drawing has more than %1 elements (each <use> counted as what it repeats)")
        .arg(kMaxSvgElements);
}

} // namespace

SvgForSlide svgForSlide(const QByteArray& svg)
{
    SvgForSlide result;
    if (svg.size() > kMaxSvgBytes) {
        result.reason = tooLarge();
        return result;
    }
    QByteArray drawing;
    QBuffer output(&drawing);
    output.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&output);
    QXmlStreamReader reader(svg);
    reader.setNamespaceProcessing(false);
    ElementTree tree;
    QVector<int> open; // the kept elements that enclose the reader's place
    writer.writeStartDocument();
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QStringRef name = reader.qualifiedName();
            if (isLeftOut(localNameOf(name))) {
                reader.skipCurrentElement();
                break;
            }
            if (open.size() >= kMaxSvgDepth) {
                result.reason =
                    QCoreApplication::translate("dozuvoze", "the SVG drawing nests elements deeper than %1")
                        .arg(kMaxSvgDepth);
                return result;
            }
            if (tree.parent.size() >= kMaxSvgElements) {
                result.reason = tooMany();
                return result;
            }
            const int index = int(tree.parent.size());
            tree.parent.append(open.isEmpty() ? -1 : open.last());
            tree.usedId.append(QString());
            open.append(index);
            writer.writeStartElement(name.toString());
            const bool isUse = localNameOf(name) == QLatin1String("use");
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                const QStringRef attributeName = attribute.qualifiedName();
                const QStringRef value = attribute.value();
                const QStringRef local = localNameOf(attributeName);
                if (local == QLatin1String("href")) {
                    if (!isLocalReference(value))
                        continue;
                    if (isUse)
                        tree.usedId[index] = value.trimmed().mid(1).toString();
                } else if (local == QLatin1String("id")) {
                    tree.byId.insert(value.trimmed().toString(), index);
                }
                writer.writeAttribute(attributeName.toString(), value.toString());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.isEmpty())
                open.removeLast();
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA())
                writer.writeCDATA(reader.text().toString());
            else
                writer.writeCharacters(reader.text().toString());
            break;
        default:
            // The document type, entity references left unresolved, comments and
            // processing instructions are not written.
            break;
        }
        if (drawing.size() > kMaxSvgBytes) {
            result.reason = tooLarge();
            return result;
        }
    }
    if (reader.hasError()) {
        result.reason = QCoreApplication::translate("dozuvoze", "not an SVG drawing: line %1: %2")
                            .arg(reader.lineNumber())
                            .arg(reader.errorString());
        return result;
    }
    writer.writeEndDocument();
    const qint64 repeated = repeatedCount(tree, kMaxSvgElements);
    if (repeated < 0) {
        result.reason = QCoreApplication::translate("dozuvoze", "a <use> of the SVG drawing repeats itself");
        return result;
    }
    if (repeated > kMaxSvgElements) {
        result.reason = tooMany();
        return result;
    }
    result.drawing = drawing;
    return result;
}

} // namespace dz
