#pragma once
// Widget-free state of the controls of the workbench's dialogs. The logic
// classes keep one of these per control, named after the control; the Qt
// windows render them and forward the user's actions.

#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace qlx::studio {

struct TEditControl {
    QString Text;
    bool Enabled = true;
};

// A multi-line edit, line by line.
struct TMemoControl {
    QStringList Lines;
};

// A static text; Caption is what it shows (a path label shows it shortened).
struct TLabelControl {
    QString Caption;
    bool Visible = true;
};

struct TButtonControl {
    bool Enabled = true;
};

// A toggle button of a group in which pressing one releases the others.
struct TSpeedButtonControl {
    bool Down = false;
    bool Enabled = true;
};

struct TListBoxControl {
    QStringList Items;
    int ItemIndex = -1; // -1: nothing selected

    bool HasSelection() const { return ItemIndex >= 0 && ItemIndex < Items.size(); }
};

// A drop-down list of fixed choices.
struct TComboBoxControl {
    QStringList Items;
    int ItemIndex = -1; // -1: nothing chosen
    bool Enabled = true;
};

// A read-only report list: one row of column texts per item.
struct TListViewControl {
    QList<QStringList> Rows;
};

// As a click on a grouped toggle button: it goes down (also when it was
// down already) and the other buttons of its group come up.
inline void PressGroupButton(TSpeedButtonControl& AButton, std::initializer_list<TSpeedButtonControl*> AGroup)
{
    for (TSpeedButtonControl* button : AGroup)
        button->Down = button == &AButton;
}

} // namespace qlx::studio
