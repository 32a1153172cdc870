#pragma once
// The grid control that forms place: rows and typed cells kept in a cell store,
// row heights, child rows, sorting by a column and footer formulas.
//
// What a handler sees. Every On... handler runs inside an operation of the grid
// (a key, a click, a paint, a sort, a call of yours), and until the outermost one
// ends the handler sees the rows and columns as they were when it was called:
// - These wait, and then run in the order they were asked for, each after what
//   was asked before it: inserting, deleting, moving, exchanging, sorting,
//   folding and clearing rows, a row's height, AddChildRow; `delete Column`, a
//   column's move, width, visibility and sort settings; selecting a cell or row;
//   starting, ending and closing an edit. A waiting change finds the row and
//   column it names by identity (the one that had that number when it was asked)
//   and is dropped when that row or column has gone meanwhile.
// - These act at once while nothing the handler asked for waits, else they take
//   their turn behind it: AddRow, SetCells, ScrollToRow, ClearSelection, the bars'
//   positions and the grid's settings (options, row size, fixed columns, lines,
//   style, header and input heights). In OnMeasuringRowHeight they always wait.
// - These act at once, ahead of anything waiting: Columns().Add and a write through
//   Cell(), which names the row and column by the numbers the handler sees.
// - Row numbers in a handler are the ones it sees; LastAddedRow is -1 while the
//   row the handler added waits, so the row cannot be written before it is there.
// What surprises, inside a handler:
//   AddChildRow(0, true); Cell(0, LastAddedRow)  // -1: "List index out of bounds (-1)"
//   InsertRow(0); SetCells(0, 0, "x");           // writes the row that was 0, now 1
//   ClearRows(); AddRow(); SetCells(0, LastAddedRow, "x");  // the new row stays empty
//   while (RowCount() > 0) DeleteRow(0);         // never ends; so for columns
//   an OnEdit that sorts: the sort commits the text typed so far and closes the
//   edit, and the next key starts a new edit ("123" typed leaves "12", then "3").
// A handler that wants its change to act at once, numbers meaning what they say,
// posts it to the event loop, where no operation runs:
//   QTimer::singleShot(0, Grid, [Grid] { Grid->AddChildRow(0, true); ... });
#include "NxCells.h"
#include "NxCustomGrid.h"

#include <algorithm>
#include <functional>
#include <memory>

class TNextGrid : public TNxCustomGrid {
    Q_OBJECT
public:
    explicit TNextGrid(QWidget* Parent = nullptr);
    ~TNextGrid() override;

    TCells& CellStore() { return *FCells; }

    // The row that AddRow and AddChildRow leave for the caller; -1 while the row a
    // handler asked for waits.
    int LastAddedRow = -1;

    // (grid, column, row, text colour, font style bits, cell state)
    std::function<void(TNextGrid*, int, int, TColor&, int&, TCellState)> OnCellFormating;
    std::function<void(TNextGrid*, TCell*, TCell*, int&)> OnCompare;

    // The cell object; callers keep 0 <= ACol < Columns().Count() and 0 <= ARow < RowCount()
    // (else "List index out of bounds"). A write through it lands at once, also ahead
    // of a handler's waiting changes; SetCells waits in line with them.
    TCell* Cell(int ACol, int ARow) { return FCells->GetCell(ACol, ARow); }
    // The cell's text; a pair out of bounds reads empty and writes nothing.
    QString Cells(int ACol, int ARow);
    void SetCells(int ACol, int ARow, const QString& Value);

    int GetRowCount() const override { return FCells->RowCount(); }
    int GetRowHeight(int Index) const override;
    // A row a handler removed while the caller walked the rows reads hidden and unselected.
    bool GetRowVisible(int Index) const override { return IsValidRow(Index) && FCells->GetRow(Index)->Visible; }
    bool GetRowSelected(int Index) const override { return IsValidRow(Index) && FCells->GetRow(Index)->Selected; }
    const void* RowKey(int ARow) const override { return IsValidRow(ARow) ? FCells->GetRow(ARow) : nullptr; }
    int RowOfKey(const void* Key, int Hint) const override;
    void SetRowSelected(int Index, bool Value) override;
    void SelectRows(int Lo, int Hi) override;
    void SetRowHeight(int Index, int Value) override;
    int GetVisibleRowTotal() const override { return FCells->VisibleRowCount(); }
    int PositionOfRow(int ARow) const override { return FCells->ShownRowsBefore(std::clamp(ARow, 0, RowCount())); }
    int RowAtPosition(int Pos) const override { return FCells->ShownRowAt(Pos); }
    QString GetCellText(int ACol, int ARow) override { return Cells(ACol, ARow); }
    void SetCellText(int ACol, int ARow, const QString& Value) override { SetCells(ACol, ARow, Value); }
    TColor GetCellColor(int ACol, int ARow) const override;
    QString GetCellHint(int ACol, int ARow) const override;
    void SetRowSize(int Value) override;

    void AddRow(int Count = 1) override;
    void ClearRows() override;
    void DeleteRow(int Index) override;
    void InsertRow(int Index) override;
    void MoveRow(int FromPos, int ToPos) override;
    void ExchangeRows(int Index1, int Index2) override;
    void SortColumn(TNxCustomColumn* Column, bool Ascending) override;
    // Appends rows without defaults, repaint bookkeeping or scroll-bar update.
    void AddRowsQuietly(int Count);
    void AddChildRow(int ARow, bool AsLast);
    bool Expanded(int ARow) const { return FCells->GetRow(ARow)->Expanded; }
    void SetExpanded(int ARow, bool Value);
    // Fills the captions of the footers that have a formula.
    void CalculateFooter();

protected:
    // Heights come from the store unless a handler measures them.
    bool RowStepsSummed() const override;
    qint64 SummedPixelsBefore(int ARow) const override;
    int SummedRowAtPixel(qint64 Pixel) const override { return FCells->RowAtPixel(Pixel); }
    void ColumnsChanged(int Operation, int Count, int Index) override;
    bool DrawCellContent(int ACol, int ARow, TCellState CellState) override;
    void ApplyCellFormatting(int ACol, int ARow, TCellState CellState) override;
    virtual void DoCellFormating(int ACol, int ARow, TColor& TextColor, int& FontStyle, TCellState CellState);
    virtual void DoCompare(TCell* Cell1, TCell* Cell2, int& Compare);
    void CellChanged(int ACol, int ARow);

private:
    // Keeps the first shown row and the bar in step after Count rows were
    // inserted at or deleted from row R, and repaints what moved.
    void RowsMoved(int R, int Count, bool Insert);
    bool ValidCell(int ACol, int ARow) const;
    // True when row Ancestor is among the ancestors of ARow.
    bool Descends(int ARow, int Ancestor) const;
    // The cell store in step with the columns, after the engine followed the change.
    void ColumnsChangedNow(int Operation, int Count, int Index);

    // Column changes that came while a sort read the cell columns (a compare
    // handler added a column, say): the store follows them once the sort is done.
    struct TColumnChange {
        int Operation, Count, Index;
    };
    std::vector<TColumnChange> FColumnsChangedInSort;
    // Repaints a row whose selected flag changed.
    void RefreshSelected(int Index);

    std::unique_ptr<TCells> FCells;
};
