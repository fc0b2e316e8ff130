/*
 * Splits one hint line into runs of uniformly styled text, reading tags left to right and carrying
 * the current style forward. Each call starts unstyled and left-aligned, so nothing carries
 * between lines.
 */
#include "driver/ui/controls/HintMarkup.h"

namespace qlx::driver {
namespace {

// Applies a style tag such as "b" or "/b"; false when the text is no tag.
bool applyStyleTag(const QString& name, HintRun& style)
{
    // Nesting is not counted: in "<b><b>x</b>y", "y" is no longer bold.
    const bool closing = name.startsWith(u'/');
    const QString letter = closing ? name.mid(1) : name;
    bool* flag = nullptr;
    if (letter == u"b")
        flag = &style.bold;
    else if (letter == u"i")
        flag = &style.italic;
    else if (letter == u"u")
        flag = &style.underline;
    else if (letter == u"s")
        flag = &style.strikeOut;
    if (!flag)
        return false;
    *flag = !closing;
    return true;
}

} // namespace

HintLine parseHintLine(const QString& line)
{
    HintLine result;
    HintRun current;
    const auto flush = [&] {
        if (!current.text.isEmpty())
            result.runs.push_back(current);
        current.text.clear();
    };

    qsizetype pos = 0;
    while (pos < line.size()) {
        // A "<" with no later ">" is plain text.
        const qsizetype close = line[pos] == u'<' ? line.indexOf(u'>', pos + 1) : -1;
        if (close < 0) {
            current.text += line[pos++];
            continue;
        }
        const QString name = line.mid(pos + 1, close - pos - 1).toLower();
        HintRun style = current;
        // Alignment tags keep gathering into the same run; a later one overrides an earlier one.
        if (name == u"c" || name == u"r") {
            result.alignment = name == u"c" ? Qt::AlignHCenter : Qt::AlignRight;
        } else if (applyStyleTag(name, style)) {
            // Text gathered so far is closed under the old style first; empty runs are dropped, so
            // adjacent tags leave none.
            flush();
            current = style;
            current.text.clear();
        } else {
            current.text += line[pos++]; // not a tag: the "<" is text
            continue;
        }
        pos = close + 1;
    }
    flush();
    return result;
}

} // namespace qlx::driver
