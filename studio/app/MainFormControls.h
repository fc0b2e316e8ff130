#pragma once
// The state of the main window's controls as plain values: the window renders
// them and hands the user's actions to the handlers. Numbers stay numbers;
// texts are made when drawing.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace qlx::studio {

struct TButtonState {
    QString Caption;
    QString Hint;
    bool Enabled = true;
    bool Visible = true;
};

// A collapsible category panel. Height is the expanded height; a collapsed
// panel takes CollapsedHeight (its caption bar).
struct TCategoryPanelState {
    QString Caption;
    bool Enabled = true;
    bool Collapsed = false;
    int Height = 0;
    int CollapsedHeight = 0;

    int ShownHeight() const { return Collapsed ? CollapsedHeight : Height; }
};

// The fruits-to-measure field: digits only, so it is a number or empty.
struct TNumberEditState {
    std::optional<int> Value;
    int MaxLength = 4;
    QString Hint;
};

struct TListBoxState {
    QStringList Items;
    int ItemIndex = -1;
    QString Hint;
};

struct TUpDownState {
    int Min = 1;
    int Max = 1;
    int Position = 1;
    bool Enabled = false;
};

struct TStatusBarState {
    QString SimpleText;
    bool Enabled = true;
    // Beside the connection state: how the last transfer to Lumora went.
    QString Note;
};

// One line of the evaluation text pane; the window gives each kind its style:
// heading 10 pt, value bold 11 pt followed by a blank, spacer an empty 4 pt
// line, separator 72 underscores at 4 pt.
struct TEvaluationDetailsLine {
    enum TKind { Heading, Value, Spacer, Separator };
    TKind Kind = Heading;
    QString Text;

    bool operator==(const TEvaluationDetailsLine&) const = default;
};

struct TRichTextState {
    std::vector<TEvaluationDetailsLine> Lines;
    int Revision = 0; // grows with every refill, so the window redraws only then
};

enum class TCursor { Default, HourGlass };

// The panels of the window's category group, top to bottom.
enum class TCategoryPanel { DeviceControl, Configuration, Measurement, Summary };

} // namespace qlx::studio
