/*
 * Reads and writes numbers without the C library's locale-dependent functions. integerValue and
 * realValue skip blanks and a sign themselves, then read digits by hand or through
 * std::from_chars. textToWholeNumber filters a display text down to digit-range characters before
 * reading it. formatFixed builds its text with QString::number, which always uses ".".
 */
#include "driver/protocol/NumberText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace qlx::driver {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Past the leading blanks and the sign, as atol and strtod read them.
const char* skipBlanksAndSign(const char* p, bool& negative)
{
    while (isBlank(*p))
        ++p;
    negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    return p;
}

} // namespace

int integerValue(const char* text)
{
    bool negative = false;
    const char* p = skipBlanksAndSign(text, negative);
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
        // Digits stop accumulating near LLONG_MAX / 100, so the multiplication never overflows.
        // Later digits are still skipped over, and the value by then is far above INT_MAX and
        // clamps below.
        if (value < LLONG_MAX / 100)
            value = value * 10 + (*p - '0');
        ++p;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return int(value);
}

int integerValue(const QString& text)
{
    return integerValue(text.toLatin1().constData());
}

double realValue(const char* text)
{
    bool negative = false;
    const char* p = skipBlanksAndSign(text, negative);
    // Requiring a digit or ".digit" here keeps from_chars from accepting "inf" or "nan". The sign
    // is already consumed, and from_chars would not take a leading "+".
    if (!((*p >= '0' && *p <= '9') || (*p == '.' && p[1] >= '0' && p[1] <= '9')))
        return 0.0; // no number here (also no "inf" or "nan")
    double value = 0.0;
    // from_chars stops at the first character that cannot continue the number, so "12.5,3" gives
    // 12.5. A value out of double's range sets an error and gives 0.
    const auto result = std::from_chars(p, p + std::strlen(p), value, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return negative ? -value : value;
}

double realValue(const QString& text)
{
    return realValue(text.toLatin1().constData());
}

float toSingle(double value)
{
    // The negated comparison makes NaN fail as well as infinities and values beyond float's range.
    if (!(std::fabs(value) <= double(std::numeric_limits<float>::max())))
        return std::numeric_limits<float>::quiet_NaN();
    return float(value);
}

float textToWholeNumber(const QString& text)
{
    QByteArray kept;
    int lastPoint = -1;
    for (int i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Keeps only characters from '.' to '9' in code order; lastPoint still indexes the
        // original text.
        if (c >= 46 && c <= 57)
            kept.append(char(c));
        if (c == '.')
            lastPoint = i;
    }
    // ".5" has its point at index 0 and gives 0. "12.75" keeps "12.75", has lastPoint 2, and is
    // cut to "12", which gives 12.
    if (lastPoint == 0)
        return 0.0f;
    if (lastPoint > 0)
        kept.truncate(lastPoint);
    return float(integerValue(kept.constData()));
}

QString formatFixed(double value, int precision, int digits)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // Zero is handled apart because log10(0) is minus infinity.
    if (value == 0.0)
        return QString::number(0.0, 'f', digits);
    // For 1234.5, floor(log10) is 3, giving 4 whole digits; with precision 3 that becomes
    // "1.23E+03".
    const int wholeDigits = int(std::floor(std::log10(std::fabs(value)))) + 1;
    if (wholeDigits > precision)
        return QString::number(value, 'E', precision - 1);
    // Round to the significant digits first, then show the requested decimals.
    const double rounded = QString::number(value, 'g', precision).toDouble();
    return QString::number(rounded, 'f', digits);
}

} // namespace qlx::driver
