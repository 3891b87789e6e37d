/*
 * Writes results as escaped text or as JSON, and diagnostics as escaped text, all through Write().
 * The mode fixed at construction decides which calls take effect, so a command can call Text() and
 * Document() one after the other without asking for the mode.
 */
#include "cli_output.h"

#include <QJsonDocument>

#include <cstdio>

void CCliOutput::Write(FILE* stream, const QByteArray& bytes)
{
    // One lock covers both streams, and the flush happens under it, so the bytes of one call are
    // handed over before another thread writes.
    std::lock_guard<std::mutex> lock(mMutex);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

namespace {

// Characters that change how the rest of a line is shown without being visible themselves: the
// bidirectional marks, embeddings, overrides and isolates, and the Unicode line and paragraph
// separators. Such a character in a module's name could make a line read as something else.
bool IsLayoutFormat(char16_t code)
{
    return code == 0x061c || code == 0x200e || code == 0x200f || (code >= 0x2028 && code <= 0x202e) ||
           (code >= 0x2066 && code <= 0x2069);
}

} // namespace

// With keepLayout the backslash stays as it is, so a text that went through EscapeModuleText() is
// not escaped twice: ESC becomes \x1b in the first pass and remains \x1b in the second.
QString CCliOutput::Escape(const QString& text, bool keepLayout)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        const bool layout = code == u'\n' || code == u'\t';
        // A tab without keepLayout counts as control and becomes \x09, so it cannot open a new
        // column.
        const bool control = code < 0x20 || (code >= 0x7f && code <= 0x9f);
        if (keepLayout && layout)
            escaped += c;
        else if (control)
            escaped += QStringLiteral("\\x%1").arg(int(code), 2, 16, QLatin1Char('0'));
        else if (IsLayoutFormat(code))
            escaped += QStringLiteral("\\u%1").arg(int(code), 4, 16, QLatin1Char('0'));
        else if (!keepLayout && code == u'\\')
            escaped += QStringLiteral("\\\\");
        else
            escaped += c;
    }
    return escaped;
}

QString CCliOutput::EscapeModuleText(const QString& text)
{
    return Escape(text, false);
}

QString CCliOutput::EscapeLine(const QString& text)
{
    return Escape(text, true);
}

void CCliOutput::Text(const QString& text)
{
    if (mJson)
        return;
    QByteArray bytes = EscapeLine(text).toUtf8();
    if (!bytes.endsWith('\n'))
        bytes += '\n';
    Write(stdout, bytes);
}

void CCliOutput::Document(const QJsonObject& document)
{
    if (mJson)
        Write(stdout, QJsonDocument(document).toJson(QJsonDocument::Indented));
}

void CCliOutput::JsonLine(const QJsonObject& object)
{
    if (!mJson)
        return;
    QJsonObject event = object;
    const auto elapsed = std::chrono::steady_clock::now() - mStart;
    event.insert(QStringLiteral("ms"), qint64(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
    // The line break is joined on before Write(), so no other thread can write between an object
    // and its end.
    Write(stdout, QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n');
}

void CCliOutput::Diagnostic(const QString& text)
{
    Write(stderr, EscapeLine(text).toUtf8() + '\n');
}

int CCliOutput::Fail(int exitCode, const QString& message, QJsonObject fields)
{
    Diagnostic(QStringLiteral("qlixctl: ") + message);
    // Inserted after the caller's fields, so these three keys replace fields of the same name.
    fields.insert(QStringLiteral("ok"), false);
    fields.insert(QStringLiteral("exitCode"), exitCode);
    fields.insert(QStringLiteral("error"), message);
    Document(fields);
    return exitCode;
}
