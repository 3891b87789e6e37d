// Build step: turns a manual written in Markdown into a PDF file with Qt's own PDF writer.
//
//   qlix_manual_pdf <manual.md> <output.pdf> [image-dir] [--preview <png-dir>]
//
// A line "<!-- include other.md -->" is replaced by that file (next to the manual), so the
// chapters every module family shares are written once.
// Images named in the manual (![caption](ZorLink.png)) are looked up by file name in image-dir.
// --preview also writes each page as a PNG file, for reviewing the layout without a PDF viewer.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace {

constexpr double kImageWidth = 560.0; // widest picture in the manual, in document pixels
const QColor kHeadingColor(0x0b, 0x4f, 0xb3);

// imageDir and previewDir may stay empty, and main and AddImages then skip the step that would use
// them.
struct Options {
    QString source;
    QString pdf;
    QString imageDir;
    QString previewDir;
};

// The option and its directory can stand anywhere among the other arguments. Everything else is
// collected in order, and a count other than two or three makes main print the usage text.
bool ParseOptions(const QStringList& args, Options& options)
{
    QStringList positional;
    for (int i = 1; i < args.size(); ++i) {
        // Advancing i here consumes the directory as well, so "a.md b.pdf --preview out" leaves
        // two positional arguments, not three.
        if (args[i] == "--preview" && i + 1 < args.size())
            options.previewDir = args[++i];
        else
            positional << args[i];
    }
    if (positional.size() < 2 || positional.size() > 3)
        return false;
    options.source = positional[0];
    options.pdf = positional[1];
    // value(2) gives an empty string when there is no third argument, where operator[] would be
    // out of range.
    options.imageDir = positional.value(2);
    return true;
}

// The manual's text with its include lines expanded (one level deep is all the manuals need).
QString ReadManual(const QString& path, bool& ok)
{
    QFile file(path);
    ok = file.open(QIODevice::ReadOnly);
    // Failure is told through ok, because an empty manual also gives an empty string.
    if (!ok)
        return {};
    // Include names are resolved against the manual's own directory, so the result does not depend
    // on the working directory of the build.
    const QString dir = QFileInfo(path).absolutePath();
    // The whole line must be the directive, starting in the first column, and the file name cannot
    // contain spaces. The trailing \s* also accepts the '\r' that splitting at '\n' leaves on
    // files with Windows line ends.
    const QRegularExpression include(R"(^<!--\s*include\s+(\S+)\s*-->\s*$)");
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (QString& line : lines) {
        const QRegularExpressionMatch match = include.match(line);
        if (!match.hasMatch())
            continue;
        QFile part(QDir(dir).filePath(match.captured(1)));
        if (!part.open(QIODevice::ReadOnly)) {
            // The include is named here because the caller knows only the manual's path.
            std::fprintf(stderr, "qlix_manual_pdf: cannot read %s\n", qPrintable(part.fileName()));
            ok = false;
            return {};
        }
        // The included text becomes one list element, newlines and all, so the loop never looks
        // for directives inside it.
        line = QString::fromUtf8(part.readAll());
    }
    return lines.join('\n');
}

void AddImages(QTextDocument& doc, const QString& imageDir)
{
    // An empty path would make QDir mean the working directory and load whatever pictures lie
    // there.
    if (imageDir.isEmpty())
        return;
    const QDir dir(imageDir);
    // The bare file name is the resource key, so it has to equal the image name written in the
    // manual. Subdirectories are not searched.
    for (const QString& name : dir.entryList({"*.png"}, QDir::Files))
        doc.addResource(QTextDocument::ImageResource, QUrl(name), QImage(dir.filePath(name)));
}

// Headings in the brand colour; pictures scaled to the text width, keeping their aspect ratio.
void StyleDocument(QTextDocument& doc)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        // Ordinary paragraphs have heading level 0.
        if (block.blockFormat().headingLevel() > 0) {
            cursor.select(QTextCursor::BlockUnderCursor);
            QTextCharFormat heading;
            heading.setForeground(kHeadingColor);
            // Merging changes only the colour; the size and weight that the Markdown import gave
            // the heading stay.
            cursor.mergeCharFormat(heading);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            // A picture that cannot be found comes back as a null image, and its format is then
            // left alone. Narrow pictures also keep their own size.
            const QImage picture = doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
            if (picture.isNull() || picture.width() <= kImageWidth)
                continue;
            image.setWidth(kImageWidth);
            // A picture of 1120 x 800 becomes 560 x 400. The constant is a double, so the division
            // does not truncate.
            image.setHeight(kImageWidth * picture.height() / picture.width());
            QTextCursor imageCursor(&doc);
            imageCursor.setPosition(fragment.position());
            imageCursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            // This replaces the format instead of merging it, which works because image started as
            // a copy of the fragment's format and still holds the picture's name.
            imageCursor.setCharFormat(image);
        }
    }
}

// Tables with thin rules, some padding and a tinted header row.
void StyleTables(QTextDocument& doc)
{
    // Only the direct children of the root frame are visited, so a table nested in another frame
    // keeps its look.
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        // format() returns a copy: the changes take effect only with setFormat below, and
        // properties not set here survive.
        QTextTableFormat format = table->format();
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorder(0.5);
        format.setBorderBrush(QColor(0xa0, 0xa8, 0xb4));
        // Neighbouring cells then share one rule instead of each drawing its own.
        format.setBorderCollapse(true);
        format.setCellSpacing(0);
        format.setCellPadding(4);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        table->setFormat(format);
        // Row 0 is the header, since a Markdown table begins with its header row.
        for (int column = 0; column < table->columns(); ++column) {
            QTextTableCellFormat header = table->cellAt(0, column).format().toTableCellFormat();
            header.setBackground(QColor(0xe6, 0xee, 0xf8));
            table->cellAt(0, column).setFormat(header);
        }
    }
}

// Gives the PDF its title. Without a level 1 heading it falls back to the manual's file name up to
// the first dot, so "guide.en.md" gives "guide"; main must have set DocumentUrl for that.
QString FirstHeading(const QTextDocument& doc)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 1)
            return block.text();
    }
    return QFileInfo(doc.metaInformation(QTextDocument::DocumentUrl)).baseName();
}

bool WritePdf(const QTextDocument& doc, const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter);
    writer.setResolution(300);
    // Title, page size and resolution are set before print(), which starts the output.
    writer.setTitle(FirstHeading(doc));
    writer.setCreator("YLO Qlix-Setup");
    doc.print(&writer);
    // print() returns nothing, so the file on disk is the evidence: a missing or empty one counts
    // as failure.
    return QFileInfo(path).size() > 0;
}

bool WritePreview(const QTextDocument& source, const QString& dirPath)
{
    // Page size and margin are changed on a clone, so the caller's document keeps its layout.
    std::unique_ptr<QTextDocument> doc(source.clone());
    // 210 mm / 25.4 * 96 gives 793.7 and 297 mm gives 1122.5, both rounded up.
    const QSizeF page(794, 1123); // A4 at 96 dpi
    doc->setPageSize(page);
    // 64 pixels are about 17 mm, not the margins of the PDF, so page breaks need not fall in the
    // same places.
    doc->setDocumentMargin(64);
    QDir().mkpath(dirPath);
    const QString base = QFileInfo(doc->metaInformation(QTextDocument::DocumentUrl)).baseName();
    for (int i = 0; i < doc->pageCount(); ++i) {
        QImage image(page.toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The pages lie below each other in one tall strip. For i = 2 the painter moves up by
        // 2246, and the rectangle from 2246 to 3369 limits the drawing to that page.
        painter.translate(0, -i * page.height());
        doc->drawContents(&painter, QRectF(QPointF(0, i * page.height()), page));
        painter.end();
        // The first failed save ends the preview; pages already written stay on disk.
        if (!image.save(QDir(dirPath).filePath(QString("%1_page%2.png").arg(base).arg(i + 1))))
            return false;
    }
    return true;
}

} // namespace

// Returns 2 for wrong arguments, 1 when a file cannot be read or written, and 0 on success.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    Options options;
    if (!ParseOptions(app.arguments(), options)) {
        std::fprintf(stderr, "usage: qlix_manual_pdf <manual.md> <output.pdf> [image-dir] [--preview <png-dir>]\n");
        return 2;
    }
    bool ok = false;
    const QString text = ReadManual(options.source, ok);
    if (!ok) {
        std::fprintf(stderr, "qlix_manual_pdf: cannot read %s\n", qPrintable(options.source));
        return 1;
    }

    QTextDocument doc;
    // FirstHeading and WritePreview take the file name from here.
    doc.setMetaInformation(QTextDocument::DocumentUrl, options.source);
    doc.setDefaultFont(QFont("DejaVu Sans", 10));
    doc.setMarkdown(text); // clears the document's resources: images are added afterwards
    AddImages(doc, options.imageDir);
    // Needs the images in place: it reads their real size from the resources, and would otherwise
    // scale none of them.
    StyleDocument(doc);
    StyleTables(doc);

    if (!WritePdf(doc, options.pdf)) {
        std::fprintf(stderr, "qlix_manual_pdf: cannot write %s\n", qPrintable(options.pdf));
        return 1;
    }
    // The PDF is complete by now, so a failed preview changes the exit code but leaves the PDF in
    // place.
    if (!options.previewDir.isEmpty() && !WritePreview(doc, options.previewDir)) {
        std::fprintf(stderr, "qlix_manual_pdf: cannot write the preview to %s\n", qPrintable(options.previewDir));
        return 1;
    }
    return 0;
}
