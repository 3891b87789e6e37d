#pragma once

#include <QJsonObject>
#include <QString>

#include <mutex>

// Where qlixctl's results go: human text or one JSON document on standard output, errors and
// diagnostics on standard error. Safe to use from several threads; each call writes whole lines.
class CCliOutput
{
public:
    explicit CCliOutput(bool json) : mJson(json) {}

    bool IsJson() const { return mJson; }

    // Human text on standard output (ignored in JSON mode).
    void Text(const QString& text);
    // The one JSON document of a command (ignored in human mode).
    void Document(const QJsonObject& document);
    // One JSON object on one line (update events; ignored in human mode).
    void JsonLine(const QJsonObject& object);
    // A line on standard error, whatever the mode.
    void Diagnostic(const QString& text);

    // Reports a failure: "qlixctl: message" on standard error and, in JSON mode, a document with
    // "ok": false, "exitCode", "error" and the given fields. Returns exitCode.
    int Fail(int exitCode, const QString& message, QJsonObject fields = {});

private:
    void Write(FILE* stream, const QByteArray& bytes);

    bool mJson;
    std::mutex mMutex;
};
