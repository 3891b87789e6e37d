#pragma once

#include <QString>

// "result N (text)" for a module transaction's result code.
class CPktResultText
{
public:
    static QString Text(int result);
    static QString Describe(int result);
};
