/*
 * Turns the integer result of a module transaction into readable text: Text gives the bare words,
 * and Describe puts the number in front of them.
 */
#include "pkt_result_text.h"

#include "comm_protocol.h"

QString CPktResultText::Text(int result)
{
    switch (result) {
    case ePktOk:
        return QStringLiteral("success");
    case ePktTimedOut:
        return QStringLiteral("timed out");
    case ePktPayloadTooShort:
        return QStringLiteral("payload too short");
    case ePktPayloadTooLong:
        return QStringLiteral("payload too long");
    case ePktInvalidCrc:
        return QStringLiteral("invalid CRC");
    case ePktUnsupportedCommand:
        return QStringLiteral("unsupported command");
    case ePktModuleStatus1:
        return QStringLiteral("module status 1");
    case ePktModuleStatus2:
        return QStringLiteral("module status 2");
    case ePktUnknownValueKind:
        return QStringLiteral("unknown value kind");
    case ePktUnexpectedResponse:
        return QStringLiteral("unexpected response");
    case ePktUnknownNackReason:
        return QStringLiteral("unknown NACK reason");
    // Results arrive as plain int, so a value without an enumerator, such as 6 or a negative
    // number, ends here.
    default:
        return QStringLiteral("unknown result");
    }
}

QString CPktResultText::Describe(int result)
{
    // Code 4 gives "result 4 (invalid CRC)"; the number still identifies a code whose text is only
    // "unknown result".
    return QStringLiteral("result %1 (%2)").arg(result).arg(Text(result));
}
