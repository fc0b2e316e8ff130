/*
 * Holds the simulated instrument's settings and turns command text into them, checking each number
 * against the range the instrument accepts. value renders the reply text for a query letter, with
 * numbers formatted and text values returned as stored. apply takes the setting commands for the
 * changeable subset. preset also accepts the display-only values from the command line and hands
 * every other letter on to apply. The ratio helpers turn the stored firmness and step ratios into
 * grams and millimetres, and fall back to the defaults when the text is not a positive number.
 */
#include "tools/qlx-sim/InstrumentSettings.h"

#include <charconv>
#include <cstdlib>

namespace qlx::sim {
namespace {

// The whole text must parse, so "12x", "" and any value that overflows int give nothing. A leading
// minus is accepted here and left to the range checks.
std::optional<int> wholeNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// strtod needs a terminated string, hence the copy. The empty check matters because on "" strtod
// stops at the start, which is also the end of the copy, so the text would otherwise pass as 0.
std::optional<double> decimalNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size())
        return std::nullopt;
    return value;
}

// Bounds are inclusive, so for the trigger "10" is taken and "9" refused. On any failure the field
// keeps its old value.
bool setInRange(int& field, std::string_view number, int low, int high)
{
    const auto value = wholeNumber(number);
    if (!value || *value < low || *value > high)
        return false;
    field = *value;
    return true;
}

// Numbers of the reply texts: whole numbers stay whole, decimals keep their digits.
bool setTextInRange(std::string& field, std::string_view number, double low, double high)
{
    const auto value = decimalNumber(number);
    if (!value || *value < low || *value > high)
        return false;
    // Stores the caller's text rather than the parsed double, so "1000.50" is reported back as
    // "1000.50" and not reformatted.
    field = std::string(number);
    return true;
}

// Text that is not a number, or is zero or negative, gives the fallback.
double positiveOr(std::string_view text, double fallback)
{
    const auto value = decimalNumber(text);
    return value && *value > 0 ? *value : fallback;
}

} // namespace

// helpText dereferences this result for every letter in its option table, so each of those letters
// needs a case here.
std::optional<std::string> InstrumentSettings::value(char letter) const
{
    switch (letter) {
    case 'E': return calibrationWeight;
    case 'M': return maxLoad;
    case 'T': return std::to_string(trigger);
    case 'm': return std::to_string(forwardSpeed);
    case 'n': return std::to_string(measureSpeed);
    case 'q': return std::to_string(distanceTenths);
    case 'p': return std::to_string(maxDistance);
    case 'g': return gradient;
    case 'H': return firmnessRatio;
    case 'F': return frequency;
    case 'R': return stepRatio;
    case 'y': return std::to_string(reverseSpeed);
    case 'V': return version;
    case 'w': return weightRatio;
    case 'd': return std::to_string(sensitivity);
    case 'e': return resetThreshold;
    case 'i': return std::to_string(reverseIncrement);
    case 'I': return identification;
    default: return std::nullopt;
    }
}

// Only these nine letters can be changed by command. A command such as "14000M" for a display-only
// value returns false and changes nothing.
bool InstrumentSettings::apply(char letter, std::string_view number)
{
    switch (letter) {
    case 'T': return setInRange(trigger, number, 10, 1000);
    case 'm': return setInRange(forwardSpeed, number, 1, 50);
    case 'y': return setInRange(reverseSpeed, number, 1, 50);
    case 'n': return setInRange(measureSpeed, number, 1, 50);
    case 'q': return setInRange(distanceTenths, number, 1, 400);
    case 'd': return setInRange(sensitivity, number, 1, 10);
    case 'e': return setTextInRange(resetThreshold, number, 1, 100);
    case 'i': return setInRange(reverseIncrement, number, 1, 50);
    case 'E': return setTextInRange(calibrationWeight, number, 1, 100000);
    default: return false;
    }
}

bool InstrumentSettings::preset(char letter, std::string_view text)
{
    switch (letter) {
    case 'M': return setTextInRange(maxLoad, text, 1, 1e6);
    case 'p': return setInRange(maxDistance, text, 1, 1000);
    case 'g': gradient = text; return !text.empty();
    // The ratios bound how many raw units a reading spans: 0.001 to 1 mm a step.
    case 'H': return setTextInRange(firmnessRatio, text, 1, 1e6);
    case 'F': return setTextInRange(frequency, text, 1e-3, 1e9);
    case 'R': return setTextInRange(stepRatio, text, 10, 1e5);
    case 'w': return setTextInRange(weightRatio, text, 0, 1e18);
    // The version only has to read fully as a decimal, such as "7.21" or "5.2". hasScale reads the
    // digits after the point separately.
    case 'V': version = text; return decimalNumber(text).has_value();
    case 'I': identification = text; return true;
    // The changeable letters go through apply, so a preset meets the same ranges as a command from
    // the PC.
    default: return apply(letter, text);
    }
}

// "7.21" gives model 21, so it has a scale. "5.2" gives 2 and "7.05" gives 5, so neither does, and
// "7" has no point and gives false.
bool InstrumentSettings::hasScale() const
{
    const auto point = version.find('.');
    if (point == std::string::npos)
        return false;
    const auto model = wholeNumber(std::string_view(version).substr(point + 1));
    return model && *model >= 10;
}

// The default "1000" gives 1000 x 0.001 = 1 gram per raw force unit.
double InstrumentSettings::gramsPerRawForce() const
{
    return positiveOr(firmnessRatio, 1000) * 0.001;
}

// The default "5000" gives 1 / 50 = 0.02 mm per raw step. The fallback is positive, so the
// division never divides by zero.
double InstrumentSettings::millimetresPerRawStep() const
{
    return 1.0 / (positiveOr(stepRatio, 5000) * 0.01);
}

} // namespace qlx::sim
