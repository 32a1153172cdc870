/*
 * Qt Test cases for the pixel editing grid TPixelGrid and its preview TSingleCharViewer. The grid
 * tests drive mouse events and check the cell each one maps to. They also check the size derived
 * from the cell counts and cell width, painted pixels, and the refusal strings from deletes. The
 * grid is attached to a viewer with SetCharViewer, and later tests check that grid edits reach the
 * viewer's Char and that deleting the viewer detaches it. The viewer tests derive its size from
 * dot size, gap, padding and border, compare a partial paint with a crop of the full paint, and
 * check painting without memory in a child process.
 */
#include "PixelGrid.h"
#include "../FullDisk.h"

#include <QtTest>

class tst_PixelGrid : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void mouseMapsToCells();
    void doubleClickCarriesDouble();
    void mouseOutsideTheGrid_data();
    void mouseOutsideTheGrid();
    void sizeFollowsCountsAndCellWidth();
    void paintsCellsGridAndBorder();
    void operationsRefreshThePreview();
    void deleteRefusalIsReturned();
    void viewerFreedBeforeTheGrid();
    void viewerGeometryAndColours();
    void viewerPaintsAnArea_data();
    void viewerPaintsAnArea();
    void viewerWithoutMemoryPaintsNothing_data();
    void viewerWithoutMemoryPaintsNothing();
    void viewerSettersRequestRepaintOnChange();
};

void tst_PixelGrid::defaults()
{
    TPixelGrid G;
    QCOMPARE(G.size(), QSize(160, 160));
    // The default 160 pixel width at cell width 20 gives 8 columns and 8 rows.
    QCOMPARE(G.CellWidth(), 20);
    QCOMPARE(G.GridColor(), 0x808080);
    QCOMPARE(G.BackgroundColor(), 0xFFFFFF);
    QCOMPARE(G.BorderColor(), 0);
    QVERIFY(G.GridVisible());
    QVERIFY(G.BorderVisible());
    QVERIFY(!G.Modified());
    QVERIFY(G.IsEmpty());
    QCOMPARE(G.DownCol, 0);
    QCOMPARE(G.DownRow, 0);
}

void tst_PixelGrid::mouseMapsToCells()
{
    TPixelGrid G;
    G.SetCellWidth(15);
    QStringList Events;
    // Each callback appends a line to Events, so the final list records the order in which the
    // grid called them.
    G.OnCellMouseDown = [&](TPixelGrid* S, Qt::MouseButton B, TShiftState Sh, int C, int R) {
        QCOMPARE(S, &G);
        Events << QString("down %1 %2 %3 ctrl=%4").arg(int(B)).arg(C).arg(R).arg((Sh & TShiftFlag::ssCtrl) ? "true" : "false");
    };
    G.OnCellMouseUp = [&](TPixelGrid*, Qt::MouseButton, TShiftState, int C, int R) {
        Events << QString("up %1 %2").arg(C).arg(R);
    };
    G.OnCellClick = [&](TPixelGrid*, int C, int R) { Events << QString("click %1 %2").arg(C).arg(R); };
    G.OnCellMouseMove = [&](TPixelGrid*, TShiftState Sh, int C, int R) {
        Events << QString("move %1 %2 shift=%3").arg(C).arg(R).arg((Sh & TShiftFlag::ssShift) ? "true" : "false");
    };

    // At cell width 15, (29, 30) maps to column 29 / 15 = 1 and row 30 / 15 = 2.
    // int(Qt::LeftButton) is 1.
    QTest::mousePress(&G, Qt::LeftButton, Qt::ControlModifier, QPoint(29, 30));
    QTest::mouseRelease(&G, Qt::LeftButton, Qt::NoModifier, QPoint(16, 44));
    // A second release with no press in between produces only "up", so a click is reported once
    // per press.
    QTest::mouseRelease(&G, Qt::LeftButton, Qt::NoModifier, QPoint(16, 44));
    QMouseEvent Move(QEvent::MouseMove, QPointF(50, 5), QPointF(50, 5), Qt::NoButton, Qt::NoButton,
                     Qt::ShiftModifier);
    QApplication::sendEvent(&G, &Move);
    // The right button prints as 2, and (1, 1) maps to cell (0, 0), which becomes DownCol and
    // DownRow.
    QTest::mousePress(&G, Qt::RightButton, Qt::NoModifier, QPoint(1, 1));
    // The release lands in column 40 / 15 = 2, which is not the pressed cell, so no click follows.
    QTest::mouseRelease(&G, Qt::RightButton, Qt::NoModifier, QPoint(40, 1));

    QCOMPARE(Events, QStringList({"down 1 1 2 ctrl=true", "up 1 2", "click 1 2", "up 1 2",
                                  "move 3 0 shift=true", "down 2 0 0 ctrl=false", "up 2 0"}));
    // a mouse-up on another cell resets nothing
    QCOMPARE(G.DownCol, 0);
    QCOMPARE(G.DownRow, 0);
}

void tst_PixelGrid::doubleClickCarriesDouble()
{
    TPixelGrid G;
    QList<TShiftState> Seen;
    G.OnCellMouseDown = [&](TPixelGrid*, Qt::MouseButton, TShiftState Sh, int, int) { Seen << Sh; };
    const QPointF At(5, 5);
    QMouseEvent Press(QEvent::MouseButtonPress, At, At, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent Double(QEvent::MouseButtonDblClick, At, At, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&G, &Press);
    QApplication::sendEvent(&G, &Double);
    // The press carries only ssLeft, and the double click adds ssDouble to the same button flag.
    QCOMPARE(Seen, (QList<TShiftState>{TShiftFlag::ssLeft, TShiftFlag::ssLeft | TShiftFlag::ssDouble}));
}

void tst_PixelGrid::mouseOutsideTheGrid_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("col");
    // C++ integer division truncates toward zero, so -5 / 15 gives column 0 even though the point
    // lies left of the grid.
    QTest::newRow("just left truncates to 0") << -5 << 0;
    // -20 / 15 = -1 is passed on as it is.
    QTest::newRow("a cell left") << -20 << -1;
    // 121 / 15 = 8, one past the last column index 7.
    QTest::newRow("right of the grid") << 8 * 15 + 1 << 8;
}

void tst_PixelGrid::mouseOutsideTheGrid()
{
    QFETCH(int, x);
    QFETCH(int, col);
    TPixelGrid G;
    G.SetCellWidth(15);
    int Seen = -99;
    G.OnCellMouseDown = [&](TPixelGrid*, Qt::MouseButton, TShiftState, int C, int) { Seen = C; };
    QTest::mousePress(&G, Qt::LeftButton, Qt::NoModifier, QPoint(x, 3));
    QCOMPARE(Seen, col);
}

void tst_PixelGrid::sizeFollowsCountsAndCellWidth()
{
    TPixelGrid G;
    G.SetCellWidth(15);
    TCharClass C(66, 5, 7);
    C.Fill(clClear);
    C.SetCellValue(2, 3, clInk);
    G.LoadFromChar(C);
    // 5 columns by 7 rows at cell width 15 give 75 x 105 pixels.
    QCOMPARE(G.size(), QSize(75, 105));
    QCOMPARE(G.GetCellValue(2, 3), clInk);
    G.SetHorizCellCount(5);
    QCOMPARE(G.GetCellValue(2, 3), clInk); // same count keeps the content
    G.SetCellWidth(10);
    QCOMPARE(G.size(), QSize(50, 70));
    QCOMPARE(G.GetCellValue(2, 3), clInk); // cell width keeps the content
    G.SetCellWidth(0);
    // A cell width of 0 is raised to 1.
    QCOMPARE(G.CellWidth(), 1);
    G.SetHorizCellCount(6);
    QVERIFY(G.IsEmpty()); // another count clears
    // The row count stays 7, and with width 1 the size equals the counts.
    QCOMPARE(G.size(), QSize(6, 7));
    G.InsertRowsTop(1);
    QCOMPARE(G.size(), QSize(6, 8));
}

void tst_PixelGrid::paintsCellsGridAndBorder()
{
    TPixelGrid G;
    G.SetCellWidth(10);
    G.SetDimensions(3, 2);
    // The value shows as qRgb(255, 0, 0), so the model keeps red in the low byte.
    G.SetCellValue(1, 1, 0x0000FF); // model red
    G.SetCellValue(2, 0, clInk);
    QImage Img = G.grab().toImage();
    QCOMPARE(Img.size(), QSize(30, 20));
    // Cell (1, 1) covers pixels 10 to 19 on both axes, so (15, 15) lies inside it.
    QCOMPARE(Img.pixel(15, 15), qRgb(255, 0, 0));
    QCOMPARE(Img.pixel(25, 5), qRgb(0, 0, 0));
    QCOMPARE(Img.pixel(5, 5), qRgb(255, 255, 255));
    QCOMPARE(Img.pixel(10, 5), qRgb(0x80, 0x80, 0x80)); // grid line at CellWidth * 1
    QCOMPARE(Img.pixel(5, 10), qRgb(0x80, 0x80, 0x80));
    QCOMPARE(Img.pixel(0, 5), qRgb(0, 0, 0)); // border
    // The border includes the last pixel (29, 19) of the 30 x 20 widget.
    QCOMPARE(Img.pixel(29, 19), qRgb(0, 0, 0));

    G.SetGridVisible(false);
    G.SetBorderVisible(false);
    Img = G.grab().toImage();
    // With grid and border hidden, both pixels show the white background.
    QCOMPARE(Img.pixel(10, 5), qRgb(255, 255, 255));
    QCOMPARE(Img.pixel(0, 5), qRgb(255, 255, 255));
}

void tst_PixelGrid::operationsRefreshThePreview()
{
    TPixelGrid G;
    TSingleCharViewer V;
    G.SetDimensions(4, 1);
    G.SetCellValue(0, 0, clInk);
    // Attaching the viewer copies the grid's current content into V.Char at once, without waiting
    // for an edit.
    G.SetCharViewer(&V);
    QCOMPARE(V.Char->Width, 4);
    QCOMPARE(V.Char->Cells, (std::vector<TColor>{clInk, clClear, clClear, clClear}));
    // The content shifts one column to the right, and the scroll marks the grid modified.
    G.ScrollHoriz(1, true);
    QVERIFY(G.Modified());
    QCOMPARE(V.Char->Cells, (std::vector<TColor>{clClear, clInk, clClear, clClear}));
    G.InsertColsRight(2);
    QCOMPARE(V.Char->Width, 6);
    G.SetCellValue(5, 0, 0x123456);
    QCOMPARE(V.Char->GetCellValue(5, 0), 0x123456);
    G.SetModified(false);
    G.Clear();
    // Clear empties the cells but leaves Modified as it was.
    QVERIFY(!G.Modified());
    QCOMPARE(V.Char->Cells, std::vector<TColor>(6, clClear));
}

void tst_PixelGrid::deleteRefusalIsReturned()
{
    TPixelGrid G;
    TSingleCharViewer V;
    G.SetDimensions(5, 2);
    G.SetCellValue(4, 1, clInk);
    G.SetCharViewer(&V);
    const int Shown = V.RepaintRequests;
    // At least one column must remain, so deleting all 5 is refused with this message and nothing
    // changes.
    QCOMPARE(G.DeleteLastCols(5), QString("Cannot delete more columns"));
    QCOMPARE(G.DeleteFirstRows(2), QString("Cannot delete more lines"));
    // An empty buffer leaves the grid at its 5 x 2 size.
    G.BufferFromBuffer({}, 3, 3);
    QCOMPARE(G.HorizCellCount(), 5);
    QVERIFY(!G.Modified());
    // Refused and empty operations request no repaint of the viewer.
    QCOMPARE(V.RepaintRequests, Shown); // nothing changed, nothing to show
    QCOMPARE(G.DeleteLastCols(4), QString());
    QCOMPARE(G.HorizCellCount(), 1);
    // One column remains, at the default cell width of 20.
    QCOMPARE(G.width(), 20);
    QVERIFY(G.Modified());
}

void tst_PixelGrid::viewerFreedBeforeTheGrid()
{
    TPixelGrid G;
    auto* V = new TSingleCharViewer;
    G.SetCharViewer(V);
    delete V;
    // Deleting the viewer clears the grid's pointer to it.
    QCOMPARE(G.CharViewer(), nullptr);
    G.SetCellValue(0, 0, clInk); // must not reach the freed preview
    G.Invert();
    // Invert turns the ink cell set just before back to clear.
    QCOMPARE(G.GetCellValue(0, 0), clClear);
}

void tst_PixelGrid::viewerGeometryAndColours()
{
    TSingleCharViewer V;
    QCOMPARE(V.size(), QSize(4, 4));
    QImage Img = V.PaintChar();
    QCOMPARE(Img.size(), QSize(4, 4));
    for (int X = 0; X < 4; ++X)
        for (int Y = 0; Y < 4; ++Y)
            QCOMPARE(Img.pixel(X, Y), qRgb(0, 0, 0)); // black frame round one black dot

    V.SetDotSize(3);
    V.SetPadding(1);
    V.SetBorderWidth(2);
    V.SetBackGroundColor(0x000000);
    V.SetActiveDotColor(0xFFFF33);
    V.SetInactiveDotColor(0x666600);
    V.SetBorderColor(0x000080);
    TCharClass C(0, 8, 8);
    C.Fill(clClear);
    C.SetCellValue(0, 0, 0x0000FF); // red counts as lit
    V.Char->SetWidth(8);
    V.Char->SetHeight(8);
    V.Char->Cells = C.Cells;
    V.CharChanged();
    // Eight dots of 3 with seven gaps of 1 make 31, plus padding 1 and border 2 on each side: 31 +
    // 2 + 4 = 37.
    QCOMPARE(V.size(), QSize(37, 37));
    Img = V.grab().toImage();
    QCOMPARE(Img.size(), QSize(37, 37));
    // The same low byte red order applies: 0xFFFF33 shows as qRgb(0x33, 0xFF, 0xFF).
    const QRgb Lit = qRgb(0x33, 0xFF, 0xFF), Unlit = qRgb(0x00, 0x66, 0x66);
    const QRgb Border = qRgb(0x80, 0, 0), Back = qRgb(0, 0, 0);
    QCOMPARE(Img.pixel(0, 0), Border);
    QCOMPARE(Img.pixel(1, 20), Border);
    QCOMPARE(Img.pixel(36, 36), Border);
    QCOMPARE(Img.pixel(2, 2), Back); // padding
    // The first dot starts after border 2 and padding 1 at pixel 3, and spans 3 to 5 at dot size
    // 3.
    QCOMPARE(Img.pixel(3, 3), Lit);
    QCOMPARE(Img.pixel(5, 5), Lit);
    QCOMPARE(Img.pixel(6, 3), Back); // gap
    // The dot pitch is 3 + 1, so the second dot starts at 7.
    QCOMPARE(Img.pixel(7, 3), Unlit); // second dot
    QCOMPARE(Img.pixel(33, 33), Unlit); // last dot ends at 3 + 7 * 4 + 2
    QCOMPARE(Img.pixel(34, 34), Back);
}

void tst_PixelGrid::viewerSettersRequestRepaintOnChange()
{
    TSingleCharViewer V;
    const int Before = V.RepaintRequests;
    V.SetDotSize(2);
    V.SetBorderWidth(1);
    V.SetPadding(0);
    V.SetActiveDotColor(0);
    V.SetInactiveDotColor(0xFFFFFF);
    V.SetBackGroundColor(0xFFFFFF);
    V.SetBorderColor(0);
    // Each setter got the value the viewer already had, so none requested a repaint.
    QCOMPARE(V.RepaintRequests, Before);
    V.SetDotSize(4);
    QCOMPARE(V.RepaintRequests, Before + 1);
    // A one dot character with border 1 and padding 0 at dot size 4 gives 1 + 4 + 1 = 6.
    QCOMPARE(V.size(), QSize(6, 6));
}

// A W x H character (a small one in a pattern) at DotSize, with padding 1 and a border of 2.
static void Checkered(TSingleCharViewer& V, int W, int H, int DotSize)
{
    V.SetDotSize(DotSize);
    V.SetPadding(1);
    V.SetBorderWidth(2);
    V.SetBorderColor(0x000080);
    V.Char->SetWidth(W);
    V.Char->SetHeight(H);
    // Cells are filled only when W * H < 100, so large characters skip the loop. I % 3 leaves
    // every third cell clear.
    for (size_t I = 0; I < V.Char->Cells.size() && W * H < 100; ++I)
        V.Char->Cells[I] = I % 3 ? clInk : clClear;
    V.CharChanged();
}

void tst_PixelGrid::viewerPaintsAnArea_data()
{
    QTest::addColumn<QRect>("Area");
    QTest::newRow("all") << QRect(0, 0, 25, 21);
    QTest::newRow("inside, mid-dot") << QRect(6, 5, 9, 7);
    QTest::newRow("border and gap") << QRect(0, 3, 8, 1);
    QTest::newRow("one pixel") << QRect(24, 20, 1, 1);
}

void tst_PixelGrid::viewerPaintsAnArea()
{
    QFETCH(QRect, Area);
    TSingleCharViewer V;
    Checkered(V, 5, 4, 3);
    // Width 2 * 2 + 2 * 1 + 5 * 3 + 4 gaps = 25, and height 6 + 12 + 3 gaps = 21.
    QCOMPARE(V.size(), QSize(25, 21));
    // A partial paint must match the same rectangle cut from the full paint, including areas that
    // begin mid-dot or cover only border and gap.
    QCOMPARE(V.PaintChar(Area), V.PaintChar().copy(Area));
}

void tst_PixelGrid::viewerWithoutMemoryPaintsNothing_data()
{
    QTest::addColumn<int>("Side"); // of the character, in cells
    QTest::addColumn<int>("DotSize");
#ifndef DW_SANITIZE // whose allocator ends the program where malloc fails
    // 1024 dots of 3 plus 1023 gaps and 6 pixels of frame give 4101 pixels per side, about 67 MB
    // at 4 bytes a pixel.
    QTest::newRow("address space capped") << 1024 << 3; // 67 MB, 16 MB left
#endif
    // Two dots of 2^29 pixels exceed the largest image width, with no memory cap needed.
    QTest::newRow("wider than an image may be") << 2 << (1 << 29);
}

// Run in a child, which must end normally with a null picture and no painter's complaint.
void tst_PixelGrid::viewerWithoutMemoryPaintsNothing()
{
    QFETCH(int, Side);
    QFETCH(int, DotSize);
    const QByteArray Got = InChild(false, -1, [&] {
        // The counter is static because qInstallMessageHandler takes a plain function pointer, so
        // the lambda cannot capture it.
        static int Warnings = 0;
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) { ++Warnings; });
        TSingleCharViewer V;
        Checkered(V, Side, Side, DotSize); // a widget larger than a widget may be: warned
        // Warnings from building the oversized widget are reset, so only warnings raised by
        // PaintChar are counted.
        Warnings = 0;
        // Only the 1024 cell row caps the address space. The other row fails on image size alone.
        if (Side > 2)
            CapAddressSpace(16 << 20);
        const bool Null = V.PaintChar().isNull();
        return QByteArray(Null ? "null" : "painted") + ", warnings: " + QByteArray::number(Warnings);
    });
    QCOMPARE(Got, QByteArray("null, warnings: 0"));
}

// QTEST_MAIN creates the application object and runs every private slot of tst_PixelGrid.
QTEST_MAIN(tst_PixelGrid)
#include "tst_PixelGrid.moc"
