#pragma once

#include <QJsonObject>
#include <QString>

#include <chrono>
#include <mutex>

// Where qlixctl's results go: human text or one JSON document on standard output, errors and
// diagnostics on standard error. Safe to use from several threads; each call writes whole lines.
class CCliOutput
{
public:
    explicit CCliOutput(bool json) : mJson(json) {}

    bool IsJson() const { return mJson; }

    // A text read from a module or a file, safe to print on a terminal: control characters (C0,
    // DEL, C1) and the backslash are written as \xNN and \\, bidirectional controls and the
    // Unicode line separators as \uNNNN, so that such a text can neither drive the terminal nor
    // break or reorder a line or a column of qlixctl's output.
    static QString EscapeModuleText(const QString& text);
    // The same for a whole output line, keeping its line breaks and tabs (and backslashes). Texts
    // from a module or a file inside the line go through EscapeModuleText first.
    static QString EscapeLine(const QString& text);

    // Human text on standard output (ignored in JSON mode).
    void Text(const QString& text);
    // The one JSON document of a command (ignored in human mode).
    void Document(const QJsonObject& document);
    // One JSON object on one line (update events; ignored in human mode), with "ms": the time
    // since this output was made (the program's start) in milliseconds.
    void JsonLine(const QJsonObject& object);
    // A line on standard error, whatever the mode.
    void Diagnostic(const QString& text);

    // Reports a failure: "qlixctl: message" on standard error and, in JSON mode, a document with
    // "ok": false, "exitCode", "error" and the given fields. Returns exitCode.
    int Fail(int exitCode, const QString& message, QJsonObject fields = {});

private:
    void Write(FILE* stream, const QByteArray& bytes);

    static QString Escape(const QString& text, bool keepLayout);

    bool mJson;
    const std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
    std::mutex mMutex;
};
