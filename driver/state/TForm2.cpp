/*
 * Holds the graph window's state without any widgets. ShowCurve copies a finished reading into
 * XData and YData, sets the axes, the energy text and the reference line, and enables the controls
 * that need a curve. The arrow and speed buttons move the reference line through UpDown1 and
 * ShowReferenceLine, which only accepts indices of plotted points. The resolution menu and
 * RequestCoordResolution choose the X step that CopyGraphExecute uses to build AdvStringGrid2 from
 * the plotted points before putting its text on the clipboard. An API request overrides the menu
 * for exactly one build.
 */
#include "driver/state/TForm2.h"

#include "driver/protocol/NumberText.h"
#include "driver/state/ClipboardSeam.h"

namespace qlx::driver {
namespace {

// The force axis: the next of 5, 10, 20, 50, 100, 200 kg above the maximum.
double forceAxisMaximum(double maxForce, double current)
{
    // The limits are tried in rising order and the test is strict, so the first limit above the
    // maximum wins: 7.3 kg gives 10, and exactly 50 kg gives 100.
    for (const double limit : {5.0, 10.0, 20.0, 50.0, 100.0, 200.0}) {
        if (maxForce < limit)
            return limit;
    }
    // A maximum of 200 kg or more keeps the axis maximum the caller passed in.
    return current;
}

} // namespace

TForm2::TForm2()
    : Clipboard(&systemClipboard())
{
    // Room for a whole reading, so that a new curve never allocates.
    XData.reserve(4003);
    YData.reserve(4003);
}

void TForm2::ShowCurve(const ReadingCurve& curve)
{
    // The curve must hold at least one point, and cursorStart must lie in 0..count-1, because
    // deflection[0], deflection[count - 1] and force[cursor] are read without checks.
    const int cursor = curve.cursorStart;
    Label3.text = QStringLiteral("Energy = ") + formatFixed(curve.energy, 3, 3) + QStringLiteral(" Joule");
    YMax = forceAxisMaximum(curve.maxForce, YMax);
    UpDown1.min = 0;
    UpDown1.max = curve.count - 1;
    UpDown1.enabled = true;
    // Clearing and then assigning keeps the reserved capacity, so a curve of up to 4003 points
    // reuses the same storage.
    RemovePlot();
    PlotCurve(curve.deflection, curve.force, curve.count);
    XMin = curve.deflection[0];
    XMax = curve.deflection[curve.count - 1];
    SpeedButton1.enabled = true;
    SpeedButton2.enabled = true;
    xy.enabled = true;
    y.enabled = true;
    // The position is set directly rather than through setPosition, and the labels below are
    // formatted here, without the units that ShowReferenceLine appends.
    UpDown1.position = cursor;
    CursorIndex = cursor;
    Label1.text = formatFixed(curve.force[cursor], 4, 2);
    Label2.text = formatFixed(curve.deflection[cursor], 4, 3);
    NeedsRepaint = true;
}

void TForm2::PlotCurve(const double* deflection, const double* force, int count)
{
    XData.assign(deflection, deflection + count);
    YData.assign(force, force + count);
}

void TForm2::RemovePlot()
{
    XData.clear();
    YData.clear();
}

void TForm2::UpDown1Click()
{
    // Every change of the spin position ends here, so the cursor and the labels follow the
    // position.
    ShowReferenceLine(UpDown1.position);
}

void TForm2::UpDown1Click(UpDownButton button)
{
    if (!UpDown1.enabled)
        return;
    // With wrap on and max 3999, Up from 3999 gives 4000, which is past max, so p becomes min 0;
    // Down from 0 gives max. With wrap off, an out-of-range p reaches setPosition unchanged.
    const int step = button == UpDownButton::Up ? UpDown1.increment : -UpDown1.increment;
    int p = UpDown1.position + step;
    if (UpDown1.wrap && p > UpDown1.max)
        p = UpDown1.min;
    else if (UpDown1.wrap && p < UpDown1.min)
        p = UpDown1.max;
    UpDown1.setPosition(p);
    UpDown1Click();
}

void TForm2::ShowReferenceLine(int p)
{
    // This rejects the -1 cursor and any index past the data, and the labels then keep their old
    // text.
    if (p < 0 || p >= PointCount())
        return;
    CursorIndex = p;
    Label1.text = formatFixed(YData[std::size_t(p)], 4, 2) + " kg";
    Label2.text = formatFixed(XData[std::size_t(p)], 4, 3) + " mm";
}

void TForm2::MoveReferenceLine(int p)
{
    UpDown1.setPosition(p);
    UpDown1Click();
}

void TForm2::SpeedButton1Click()
{
    // Until the driver binds these pointers, the buttons do nothing. The pointed-to index is read
    // at click time, so each click uses the driver's current value.
    if (Driver.FCursorStart)
        MoveReferenceLine(*Driver.FCursorStart);
}

void TForm2::SpeedButton2Click()
{
    if (Driver.FMaxIndex)
        MoveReferenceLine(*Driver.FMaxIndex);
}

void TForm2::Button1Click()
{
    // Only the flag changes. GraphWindow::refresh hides the window when it sees the flag false.
    FGraphShown = false;
}

void TForm2::SelectResolution(MenuItemControl& item)
{
    // Exactly the given item ends up checked and the other two unchecked, as in a radio group.
    for (MenuItemControl* each : {&extrafine, &fine, &coarse})
        each->checked = each == &item;
}

void TForm2::extrafineClick()
{
    SelectResolution(extrafine);
}

void TForm2::fineClick()
{
    SelectResolution(fine);
}

void TForm2::coarseClick()
{
    SelectResolution(coarse);
}

double TForm2::CoordStep(int resolution)
{
    switch (resolution) {
    case 0: return 0.5;
    case 1: return 0.1;
    case 2: return 0.01;
    default: return 1.0;
    }
}

void TForm2::RequestCoordResolution(int resolution)
{
    FCoordResolution = CoordStep(resolution);
    FCoordResolutionSet = true;
}

double TForm2::NextCoordStep() const
{
    // A pending API request wins. Otherwise the first checked item in the order extrafine, coarse,
    // fine decides, and 1.0 applies when none is checked.
    if (FCoordResolutionSet)
        return FCoordResolution;
    if (extrafine.checked)
        return 0.01;
    if (coarse.checked)
        return 0.5;
    if (fine.checked)
        return 0.1;
    return 1.0;
}

int TForm2::CopyGraphExecute()
{
    const double step = NextCoordStep();
    // Clearing the flag right after reading it limits an API request to this one build. Later
    // builds fall back to the menu.
    FCoordResolutionSet = false;
    AdvStringGrid2.Build(XData.data(), YData.data(), PointCount(), step);
    CopyTable(CoordinateTable::Columns::Both);
    // The count is returned even when it is zero; CopyTable skips the clipboard in that case.
    return AdvStringGrid2.RowCount();
}

void TForm2::CopyTable(CoordinateTable::Columns columns)
{
    // An empty table leaves the user's clipboard as it was.
    if (Clipboard && AdvStringGrid2.RowCount() > 0)
        Clipboard->setText(AdvStringGrid2.Text(columns));
}

void TForm2::xyClick()
{
    // The build itself copies both columns.
    if (GraphReady())
        CopyGraphExecute();
}

void TForm2::yClick()
{
    if (!GraphReady())
        return;
    // The build already copies both columns, and the force-only copy then overwrites them, so the
    // clipboard ends up holding Y only.
    CopyGraphExecute();
    CopyTable(CoordinateTable::Columns::ForceOnly);
}

} // namespace qlx::driver
