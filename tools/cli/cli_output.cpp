#include "cli_output.h"

#include <QJsonDocument>

#include <cstdio>

void CCliOutput::Write(FILE* stream, const QByteArray& bytes)
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void CCliOutput::Text(const QString& text)
{
    if (mJson)
        return;
    QByteArray bytes = text.toUtf8();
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
    if (mJson)
        Write(stdout, QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
}

void CCliOutput::Diagnostic(const QString& text)
{
    Write(stderr, text.toUtf8() + '\n');
}

int CCliOutput::Fail(int exitCode, const QString& message, QJsonObject fields)
{
    Diagnostic(QStringLiteral("qlixctl: ") + message);
    fields.insert(QStringLiteral("ok"), false);
    fields.insert(QStringLiteral("exitCode"), exitCode);
    fields.insert(QStringLiteral("error"), message);
    Document(fields);
    return exitCode;
}
